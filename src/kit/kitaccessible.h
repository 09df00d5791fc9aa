// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// What a screen reader learns of the kit's controls. The kit's buttons, tap
// rows and click boxes are buttons whose name is their own text, else the
// texts their labels show, in order; the dialogs are dialogs named by their
// title. A widget of a screen that acts as a control says so once with
// setRole(); a choice among others (Cash or Bank, the sidebar's entries)
// says which is chosen with setChosen().
class KitAccessible
{
public:
    KitAccessible() = delete;

    // Puts the kit's accessibility answers in place; the kit's controls call
    // it as they are made.
    static void install();

    // `widget` is a control of that role; a button or a choice is pressed as
    // its own Space key presses it.
    static void setRole(QWidget *widget, QAccessible::Role role);
    // The control is one of a choice: a radio button, checked when chosen.
    static void setChosen(QWidget *control, bool chosen);
    // A secret entry: an editable text whose value is never told.
    static void setSecret(QWidget *entry);
    // The name of a control that shows no text of its own (an icon), kept
    // in the language shown: `text` is read again on every language change.
    static void setName(QWidget *control, std::function<QString()> text);
    // `label` stands beside `field` and names it: the label's buddy, so the
    // tree relates the two and names the field by the label's text (the
    // field's hint stays its description).
    static void labelField(QLabel *label, QWidget *field);
    // The name of the action a kit icon stands for ("pdf", "close", ...).
    static QString iconActionName(const QString &icon);
    // The name a control without its own text takes from what it shows.
    static QString shownText(const QWidget *control);
};
