// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "decoratedbox.h"

class QLineEdit;

// The search box of the pick dialogs: the outlined box with a search icon and
// a frameless one-line field, showing the field's focus.
class SearchBox : public DecoratedBox
{
    Q_OBJECT

public:
    explicit SearchBox(const QString &fieldName, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

private:
    QLineEdit *m_field = nullptr;
};
