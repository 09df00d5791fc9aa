// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "decoratedbox.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The amount box of an entry form, left to right in every language: the
// currency prefix, the amount field with its input filter, the backspace
// icon; under them the calculation row (history at the start, "=" and the
// result at the end) and "Invalid Amount".
class AmountBox : public DecoratedBox
{
    Q_OBJECT

public:
    explicit AmountBox(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

    // The field's text, the cursor at `cursor`; a text already shown keeps
    // the user's cursor.
    void setAmount(const QString &text, int cursor);
    void setSide(const QString &prefix, const QColor &side, qreal pixelSize);
    void setRow(bool visible, const QString &history, const QString &result);
    void setInvalid(bool invalid);

signals:
    void edited(const QString &text);
    void submitted(const QString &text);
    void backspaceClicked();

private:
    QPushButton *m_prefix = nullptr;
    QLineEdit *m_field = nullptr;
    QToolButton *m_backspace = nullptr;
    QWidget *m_row = nullptr;
    QLabel *m_history = nullptr;
    QLabel *m_result = nullptr;
    QLabel *m_invalid = nullptr;
};
