// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "layoutcheck.h"

#include <elidinglabel.h>
#include <kitbutton.h>
#include <textlink.h>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>

namespace {

// Rounding of font metrics against integer geometry.
constexpr int kSlack = 1;

bool shown(const QWidget *widget)
{
    return widget->isVisible() && !widget->size().isEmpty();
}

int lineWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString plainButtonText(const QAbstractButton *button)
{
    QString text = button->text();
    // A mnemonic's "&" is not painted.
    if (qobject_cast<const QPushButton *>(button) || qobject_cast<const QToolButton *>(button))
        text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    return text;
}

// Widgets whose children are their own business: a view's editors and
// viewport, a field's and a combo box's inner parts.
bool hasInnerParts(const QWidget *widget)
{
    return qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget);
}

QString fault(const QWidget *widget, const QString &what)
{
    return LayoutCheck::describe(widget) + QStringLiteral(": ") + what;
}

// An ellipsis alone tells the user nothing, tooltip or not.
bool cutToNothing(const QString &shown, const QString &text)
{
    if (shown == text)
        return false;
    QString left = shown;
    left.remove(QChar(0x2026));
    return left.trimmed().isEmpty();
}

void checkLabel(const QLabel *label, QStringList &out)
{
    const QString text = label->text();
    if (text.isEmpty() || label->wordWrap())
        return;
    const QFontMetrics metrics(label->font());
    int room = label->contentsRect().width() - 2 * label->margin();
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = metrics.horizontalAdvance(u'x') / 2 - label->margin();
    room -= qMax(0, indent);
    if (const auto *eliding = qobject_cast<const ElidingLabel *>(label)) {
        const QString shownText = eliding->shownText();
        if (shownText != text && label->toolTip() != text)
            out << fault(label, QStringLiteral("elided to \"%1\" without its text as tooltip").arg(shownText));
        if (cutToNothing(shownText, text))
            out << fault(label, QStringLiteral("\"%1\" elided to nothing").arg(text));
        if (lineWidth(metrics, shownText) > room + kSlack)
            out << fault(label, QStringLiteral("\"%1\" needs %2 px, has %3").arg(shownText).arg(lineWidth(metrics, shownText)).arg(room));
        return;
    }
    int need = 0;
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        need = int(std::ceil(document.idealWidth()));
    } else {
        need = lineWidth(metrics, text);
    }
    if (need > room + kSlack)
        out << fault(label, QStringLiteral("needs %1 px, has %2").arg(need).arg(room));
}

void checkButton(const QAbstractButton *button, QStringList &out)
{
    const QString text = plainButtonText(button);
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(button->font());
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width();
    QString shownText = text;
    int room = 0;
    if (const auto *kit = qobject_cast<const KitButton *>(button)) {
        shownText = kit->shownText();
        room = button->rect().marginsRemoved(kit->decoration().shadowMargins()).width()
               - (iconWidth ? iconWidth + 4 : 0);
    } else if (const auto *link = qobject_cast<const TextLink *>(button)) {
        shownText = link->shownText();
        room = button->width() - (iconWidth ? iconWidth + 4 : 0);
    } else if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width()
               - (iconWidth ? iconWidth + 4 : 0);
    } else if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        room = tool->width() - (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? iconWidth + 4 : 0);
    } else {
        // Check boxes and radio buttons: their own hint is what they need.
        if (button->sizeHint().width() > button->width() + kSlack)
            out << fault(button, QStringLiteral("needs %1 px, has %2").arg(button->sizeHint().width()).arg(button->width()));
        return;
    }
    if (shownText != text && button->toolTip() != text)
        out << fault(button, QStringLiteral("elided to \"%1\" without its text as tooltip").arg(shownText));
    if (cutToNothing(shownText, text))
        out << fault(button, QStringLiteral("\"%1\" elided to nothing").arg(text));
    const int need = lineWidth(metrics, shownText);
    if (need > room + kSlack)
        out << fault(button, QStringLiteral("\"%1\" needs %2 px, has %3").arg(shownText).arg(need).arg(room));
}

// The widgets a layout places, through its nested layouts.
void placedWidgets(const QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            out << widget;
        else if (const QLayout *inner = item->layout())
            placedWidgets(inner, out);
    }
}

void checkPlacement(const QWidget *widget, QStringList &out)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow())
        return;
    const QRect box = widget->geometry();
    const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
    if (area && area->viewport() == parent) {
        // Scrolled up and down by design; never sideways.
        if (box.left() < -kSlack || box.right() > parent->width() - 1 + kSlack)
            out << fault(widget, QStringLiteral("spans x %1..%2 in a viewport %3 px wide")
                                     .arg(box.left()).arg(box.right()).arg(parent->width()));
        return;
    }
    if (!parent->rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(box))
        out << fault(widget, QStringLiteral("at %1,%2 %3x%4 reaches past its parent %5 (%6x%7)")
                                 .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                 .arg(LayoutCheck::describe(parent)).arg(parent->width()).arg(parent->height()));
}

void checkSiblings(const QWidget *parent, QStringList &out)
{
    if (!parent->layout())
        return;
    QList<QWidget *> placed;
    placedWidgets(parent->layout(), placed);
    placed.removeIf([](const QWidget *w) { return !shown(w); });
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j) {
            const QRect common = placed.at(i)->geometry() & placed.at(j)->geometry();
            if (common.width() > kSlack && common.height() > kSlack)
                out << fault(placed.at(i), QStringLiteral("lies over ") + LayoutCheck::describe(placed.at(j)));
        }
}

void walk(QWidget *widget, QStringList &out)
{
    if (!shown(widget))
        return;
    if (auto *label = qobject_cast<QLabel *>(widget))
        checkLabel(label, out);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        checkButton(button, out);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
        if (area->horizontalScrollBar()->isVisible())
            out << fault(area, QStringLiteral("shows a horizontal scroll bar"));
    }
    checkSiblings(widget, out);
    if (hasInnerParts(widget))
        return;
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !shown(child) || qobject_cast<QScrollBar *>(child))
            continue;
        checkPlacement(child, out);
        walk(child, out);
    }
}

} // namespace

namespace LayoutCheck {

QStringList faults(QWidget *root)
{
    QStringList out;
    if (root)
        walk(root, out);
    out.removeDuplicates();
    return out;
}

QString cutText(const QWidget *widget)
{
    if (!shown(widget))
        return fault(widget, QStringLiteral("is not shown"));
    if (const auto *eliding = qobject_cast<const ElidingLabel *>(widget)) {
        if (eliding->isElided())
            return fault(widget, QStringLiteral("shows only \"%1\" of \"%2\" (%3 px of %4)")
                                     .arg(eliding->shownText(), eliding->text())
                                     .arg(eliding->contentsRect().width())
                                     .arg(eliding->fontMetrics().horizontalAdvance(eliding->text())));
        return {};
    }
    if (const auto *kit = qobject_cast<const KitButton *>(widget)) {
        if (kit->shownText() != kit->text())
            return fault(widget, QStringLiteral("shows only \"%1\"").arg(kit->shownText()));
        return {};
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        // Where QLineEdit paints its text: the contents less the text margins
        // and its own margin of 2 px at either side.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        const int room = contents.width() - 2 * 2;
        const QString text = edit->text().isEmpty() ? edit->placeholderText() : edit->displayText();
        const int need = edit->fontMetrics().horizontalAdvance(text);
        if (need > room + kSlack)
            return fault(widget, QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room));
        return {};
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        QStringList out;
        checkLabel(label, out);
        return out.join(u'\n');
    }
    return {};
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    QString name = widget->objectName();
    if (name.isEmpty()) {
        for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
            if (!up->objectName().isEmpty() && !up->objectName().startsWith(QLatin1String("qt_"))) {
                name = QStringLiteral("in ") + up->objectName();
                break;
            }
    }
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    QString line = QString::fromLatin1(widget->metaObject()->className());
    if (!name.isEmpty())
        line += QStringLiteral(" %1").arg(name);
    if (!text.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(text.left(60));
    return line;
}

} // namespace LayoutCheck
