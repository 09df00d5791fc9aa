// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "usertext.h"

#include <QLineEdit>

namespace {
// Tells the program's writes to a line edit from the user's by a dynamic property on the field,
// which show() raises and the handler made by connect() reads.
constexpr char kOwnWrite[] = "userTextOwnWrite";
}

void UserText::connect(QLineEdit *field, QObject *context, std::function<void(const QString &)> taken)
{
    QObject::connect(field, &QLineEdit::textChanged, context, [field, taken = std::move(taken)](const QString &text) {
        if (!field->property(kOwnWrite).toBool())
            taken(text);
    });
}

void UserText::show(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        return;
    // setText() emits textChanged before it returns, so the mark must be up around it.
    field->setProperty(kOwnWrite, true);
    field->setText(text);
    field->setProperty(kOwnWrite, false);
    field->setCursorPosition(int(text.size()));
}
