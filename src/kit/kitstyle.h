// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>

class KitButton;
class QAbstractButton;
class QAbstractScrollArea;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRectF;
class QWidget;

// The recurring looks of the screens, in one place: colours by role for the
// theme in use, cards, captions, fields, text buttons, rules and the keyboard
// focus frame. A screen asks for a look by its role and never names a colour,
// a font or a style sheet itself. Dark or light is CommonHelper::isDark().
class KitStyle
{
public:
    KitStyle() = delete;

    // Colours by role, for the theme in use.
    static QColor ink();      // body text
    static QColor titleInk(); // titles on cards
    static QColor mutedInk(); // hints and secondary lines
    static QColor accent();   // text buttons and links
    static QColor cardFill(); // cards and dialogs
    static QColor sheetFill(); // sheets rising from the bottom
    static QColor surface();  // the background of a whole screen
    static QColor pageFill(); // a page-like card: the login screen, the country list
    static QColor stroke();   // rules and outlines
    static QColor hover();    // under the pointer on a light control
    static QColor veil();     // dims the window behind a dialog
    static QColor heavyVeil(); // behind notices and the login progress
    static QColor focus();    // the keyboard focus frame
    static QColor iconInk();  // one-colour icons beside fields
    // The rows of painted lists.
    static QColor rowInk();
    static QColor rowHover();
    static QColor rowRule();

    // A dialog's card, a sheet or a plain card: rounded, filled.
    static void card(QFrame *card, int radius, const QColor &fill = cardFill());
    // The background of a whole screen, drawn by `screen` itself.
    static void screen(QWidget *screen, const QColor &fill = surface());

    enum class Caption { Title, Body, Muted };
    // A label's font and colour for its role; `pixelSize` as given.
    static void caption(QLabel *label, Caption role, qreal pixelSize, int weight = -1);
    // Any label on a coloured ground: transparent, in `color`.
    static void tint(QLabel *label, const QColor &color);
    // A small rounded chip: white text on a left-to-right blend of two colours.
    static void chip(QLabel *label, const QColor &from, const QColor &to);
    // A round badge of `diameter`: `ink` letters on `fill`.
    static void disc(QLabel *label, int diameter, const QColor &fill, const QColor &ink);
    // A rounded outline in `color`, the labels inside it in the same colour.
    static void outline(QFrame *box, const QColor &color, int radius);

    // A flat button with an accent text (or `ink`): the actions of dialogs.
    static void textButton(QPushButton *button, qreal pixelSize = 14, int weight = 600,
                           const QColor &ink = accent());
    // The same look on a kit button, whose text elides where its row is short.
    static void textButton(KitButton *button, qreal pixelSize = 14, int weight = 600,
                           const QColor &ink = accent());
    // A filled accent button with white text.
    static void filledButton(QPushButton *button, qreal pixelSize = 14, int radius = 10);
    // A borderless tool button over a card: an icon and nothing else.
    static void iconButton(QAbstractButton *button);
    // A text field inside an outlined box: no frame of its own, the box shows
    // the focus (DecoratedBox::setShowsFocus).
    static void field(QLineEdit *field, qreal pixelSize = 15);
    // A thin rule between parts of a card.
    static void rule(QFrame *line);
    // A list on a card: no background of its own, a thin scroll bar.
    static void list(QAbstractScrollArea *list);

    // The focus frame of controls that paint themselves, inside `box`.
    static void paintFocusFrame(QPainter *painter, const QRectF &box, qreal radius);
};
