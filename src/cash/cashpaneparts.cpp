// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashpaneparts.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <searchbox.h>
#include <kitlistdelegate.h>
#include <threedotspinner.h>

#include <QPainter>
#include <QStyle>
#include <QTextOption>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Makes and updates small widgets for the cash panes: bars, icon buttons, a spinner page and a
// search box, plus left-to-right text for painted rows. The makers set object names and take
// colours from the kit's style, and they leave wiring up signals to the caller. The two setters
// compare first and touch a label only when its text or colour differs, so a pane can call them on
// every refresh.
void CashPaneParts::setText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// The last colour is remembered in a property on the label itself. A label tinted elsewhere keeps
// the old value there, so a later call with that old colour would change nothing.
void CashPaneParts::setTint(QLabel *label, const QColor &colour)
{
    static const char *const kTint = "cashTint";
    const QVariant shown = label->property(kTint);
    // A label not tinted yet has no such property, and isValid() keeps that apart from a stored
    // colour.
    if (shown.isValid() && shown.value<QColor>() == colour)
        return;
    label->setProperty(kTint, colour);
    KitStyle::tint(label, colour);
}

QFrame *CashPaneParts::bar(const QString &name, int height, QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(name);
    // Dark or light is decided when the bar is made; this function does not look again later.
    KitStyle::card(bar, 0, ColorClass::color(CommonHelper::isDark() ? ColorClass::appbarDark
                                                                     : ColorClass::appbarLight));
    bar->setFixedHeight(height);
    return bar;
}

QToolButton *CashPaneParts::iconButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    KitStyle::iconButton(button);
    button->setIcon(KitIcons::icon(icon, KitStyle::accent(), 22));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget *CashPaneParts::spinnerPage(const QString &spinnerName, QWidget *parent)
{
    return OthersHelper::loadingPage(KitStyle::accent(), spinnerName, parent);
}

CashPaneParts::SearchBox CashPaneParts::searchBox(const QString &fieldName, const QString &clearName,
                                                  int height, QWidget *parent)
{
    // The leading :: is needed, because the plain name here means CashPaneParts' own SearchBox,
    // the return type.
    return ::SearchBox::withClear(fieldName, clearName, height, 14, parent);
}

void CashPaneParts::drawLeftToRight(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QRect &logical, Qt::Alignment alignment,
                                    const QString &text)
{
    KitListDelegate::drawLeftToRight(painter, option, logical, alignment, text);
}
