// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "decoratedbox.h"

class QLineEdit;
class QToolButton;

// The search box of the pick dialogs: the outlined box with a search icon and
// a frameless one-line field, showing the field's focus.
class SearchBox : public DecoratedBox
{
    Q_OBJECT

public:
    explicit SearchBox(const QString &fieldName, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

    // The list panes' smaller search box: the icon, the field of `fontSize`,
    // and a clear button after the field.
    struct WithClear
    {
        DecoratedBox *box = nullptr;
        QLineEdit *field = nullptr;
        QToolButton *clear = nullptr;
    };
    static WithClear withClear(const QString &fieldName, const QString &clearName, int height,
                               int fontSize, QWidget *parent);

private:
    QLineEdit *m_field = nullptr;
};
