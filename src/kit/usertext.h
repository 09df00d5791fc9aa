// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QObject;

// A field's text as the user gives it, whatever the road: typed, pasted, or
// set whole through the accessibility interface, as screen readers, on-screen
// keyboards and dictation do (that road emits no textEdited). The program's
// own writes go through show(), which the form does not hear back.
class UserText
{
public:
    UserText() = delete;

    // `taken` runs with the field's text on each change the user makes.
    static void connect(QLineEdit *field, QObject *context, std::function<void(const QString &)> taken);
    // Writes `text` as the program's own, when it differs from what the
    // field holds; the cursor goes after it.
    static void show(QLineEdit *field, const QString &text);
};
