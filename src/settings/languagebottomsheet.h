// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QList>

class KitButton;
class QLabel;

// "Select your language": six fixed rows, each language named in its own
// script; the one chosen in this run wears the accent border. A tap stores the
// language, sets the session's language values, switches the locale and
// closes; a tap beside the panel closes it without a change.
class LanguageBottomSheet : public OverlayDialog
{
    Q_OBJECT

public:
    explicit LanguageBottomSheet(QWidget *window);

    static constexpr int panelWidth = 400;

    // Opens the sheet over the window of `context`.
    static LanguageBottomSheet *show(QWidget *context);

    // The rows in the sheet's order, which is Session::languageMark's.
    const QList<KitButton *> &rows() const { return m_rows; }
    QLabel *title() const { return m_title; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeTerms(QWidget *parent);
    void retranslateUi();
    void choose(int row);

    QLabel *m_title = nullptr;
    QList<KitButton *> m_rows;
};
