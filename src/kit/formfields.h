// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class KitButton;
class QLabel;
class QPlainTextEdit;
class QWidget;

// The inside of an icon and text box; a text size of 0 is 14 in the
// language's scale.
struct FormBoxLook
{
    int margin = 10;
    int spacing = 6;
    qreal textSize = 0;
};

// Small pieces of the entry forms' cards.
class FormFields
{
public:
    FormFields() = delete;

    // A multi-line field without a frame on its card, growing with its text
    // from `minLines` lines.
    static QPlainTextEdit *growingText(const QString &name, const QFont &font, int minLines, QWidget *parent);
    // An icon inside a button; clicks go through to the button.
    static QLabel *iconLabel(QWidget *parent);
    // The kit icon `name` tinted into an icon label.
    static void setIcon(QLabel *label, const QString &name, const QColor &color, int size);
    // An icon and a text in an outlined box that reacts to a tap (the forms'
    // date, time, photo and party rows); the text label is named `name` + "Text".
    static KitButton *iconTextBox(const QString &name, QLabel **icon, QLabel **text,
                                  const QColor &textColor, QWidget *parent, const FormBoxLook &look = {});
};
