// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "layoutcheck.h"

#include <elidinglabel.h>
#include <kitbutton.h>
#include <paintrecorder.h>
#include <textlink.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Rounding of font metrics against integer geometry.
constexpr int kSlack = 1;

// A widget counts only when it and all its ancestors are visible and neither side of its size is
// zero, so a hidden page or a pane collapsed to 0 px by a splitter yields no faults.
bool shown(const QWidget *widget)
{
    return widget->isVisible() && !widget->size().isEmpty();
}

// Each line of the text is measured by itself and the widest one counts, because the line break
// would otherwise be measured as part of one long line.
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

// Every fault line starts with the description of the widget, so equal faults of widgets described
// alike become equal strings, which removeDuplicates later folds into one.
QString fault(const QWidget *widget, const QString &what)
{
    return LayoutCheck::describe(widget) + QStringLiteral(": ") + what;
}

// An ellipsis alone tells the user nothing, tooltip or not.
bool cutToNothing(const QString &shown, const QString &text)
{
    // Text that is painted whole is never a cut, even when it consists of an ellipsis and nothing
    // else.
    if (shown == text)
        return false;
    QString left = shown;
    left.remove(QChar(0x2026));
    return left.trimmed().isEmpty();
}

// What is left of an elided text without its ellipsis.
QString keptOf(const QString &shown)
{
    QString kept = shown;
    kept.remove(QChar(0x2026));
    return kept.trimmed();
}

// A value: an amount, a count, a date, a time; a text that is mostly
// digits, not a label or a path with a number in it.
bool isValue(const QString &text)
{
    // A quarter of the characters that are not spaces must be digits. "12 Jan 2025" has 6 digits
    // in 9 characters, and 24 >= 9 makes it a value; "Invoice 7" has 1 in 8, and 4 < 8 leaves it a
    // label.
    const qsizetype digits = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    const qsizetype shown = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
    return digits > 0 && digits * 4 >= shown;
}

// A value (an amount, a count, a date: a text with a digit) shows whole; a
// label elided to a letter or two tells the user nothing.
void checkKept(const QWidget *widget, const QString &shown, const QString &text, QStringList &out)
{
    if (shown == text)
        return;
    // The full text decides whether this is a value, since the cut one may have lost its digits. A
    // value may lose nothing at all, while another text passes as long as three characters remain
    // beside the ellipsis.
    if (isValue(text))
        out << fault(widget, QStringLiteral("the value \"%1\" is cut to \"%2\"").arg(text, shown));
    else if (keptOf(shown).size() < 3)
        out << fault(widget, QStringLiteral("\"%1\" is cut to \"%2\"").arg(text, shown));
}

// Compares the width the text needs with the width the label leaves for it. An eliding label is
// judged by the text it shows now, any other label by its whole text, measured as rich or plain
// text.
void checkLabel(const QLabel *label, QStringList &out)
{
    const QString text = label->text();
    // A label that wraps grows downwards instead of cutting its lines, and one without text, such
    // as a picture, has nothing to measure.
    if (text.isEmpty() || label->wordWrap())
        return;
    const QFontMetrics metrics(label->font());
    // The label's margin lies inside its contents rectangle on both sides, so it is taken off
    // twice.
    int room = label->contentsRect().width() - 2 * label->margin();
    int indent = label->indent();
    // QLabel indents by half the width of an "x" when it has a frame and no indent was set. With
    // an "x" of 8 px the indent is 4 px for a margin of 0; a margin of 6 gives -2, which the qMax
    // below turns into 0 so that the room never grows.
    if (indent < 0 && label->frameWidth() > 0)
        indent = metrics.horizontalAdvance(u'x') / 2 - label->margin();
    room -= qMax(0, indent);
    if (const auto *eliding = qobject_cast<const ElidingLabel *>(label)) {
        const QString shownText = eliding->shownText();
        // Eliding is allowed as long as the tooltip holds exactly the full text; a tooltip that
        // says something else still counts as a fault.
        if (shownText != text && label->toolTip() != text)
            out << fault(label, QStringLiteral("elided to \"%1\" without its text as tooltip").arg(shownText));
        if (cutToNothing(shownText, text))
            out << fault(label, QStringLiteral("\"%1\" elided to nothing").arg(text));
        checkKept(label, shownText, text, out);
        // Even the elided text can be too wide, when the room is smaller than what eliding leaves.
        if (lineWidth(metrics, shownText) > room + kSlack)
            out << fault(label, QStringLiteral("\"%1\" needs %2 px, has %3").arg(shownText).arg(lineWidth(metrics, shownText)).arg(room));
        return;
    }
    int need = 0;
    // Under AutoText QLabel picks the format from the text itself, so the same Qt test is used
    // here; measuring markup as plain text would count the tags.
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // The document's default margin would be added to its ideal width and report labels that
        // fit.
        document.setDocumentMargin(0);
        document.setHtml(text);
        need = int(std::ceil(document.idealWidth()));
    } else {
        need = lineWidth(metrics, text);
    }
    if (need > room + kSlack)
        out << fault(label, QStringLiteral("needs %1 px, has %2").arg(need).arg(room));
}

// Finds the room for the text by the kind of button, then applies the same rules as for a label.
// Kinds that can elide replace shownText; for the others it stays the full text, so only the width
// comparison at the end can fail.
void checkButton(const QAbstractButton *button, QStringList &out)
{
    const QString text = plainButtonText(button);
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(button->font());
    // An icon costs its width plus a gap of 4 px: a 16 px icon takes 20 px from the text's room.
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width();
    QString shownText = text;
    int room = 0;
    if (const auto *kit = qobject_cast<const KitButton *>(button)) {
        shownText = kit->shownText();
        // The shadow is drawn within the widget's own rectangle, so its margins are not room for
        // text.
        room = button->rect().marginsRemoved(kit->decoration().shadowMargins()).width()
               - (iconWidth ? iconWidth + 4 : 0);
    } else if (const auto *link = qobject_cast<const TextLink *>(button)) {
        shownText = link->shownText();
        room = button->width() - (iconWidth ? iconWidth + 4 : 0);
    } else if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        QStyleOptionButton option;
        // The option is filled by hand because the style works out the contents rectangle from it;
        // a flat button may get other margins than a raised one.
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width()
               - (iconWidth ? iconWidth + 4 : 0);
    } else if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        // The text of an icon-only tool button is never painted, so it cannot be cut.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        room = tool->width() - (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? iconWidth + 4 : 0);
    } else {
        // Check boxes and radio buttons: their own hint is what they need.
        if (button->sizeHint().width() > button->width() + kSlack)
            out << fault(button, QStringLiteral("needs %1 px, has %2").arg(button->sizeHint().width()).arg(button->width()));
        return;
    }
    // From here on room and shownText are set for every kind that has not returned above.
    if (shownText != text && button->toolTip() != text)
        out << fault(button, QStringLiteral("elided to \"%1\" without its text as tooltip").arg(shownText));
    if (cutToNothing(shownText, text))
        out << fault(button, QStringLiteral("\"%1\" elided to nothing").arg(text));
    checkKept(button, shownText, text, out);
    const int need = lineWidth(metrics, shownText);
    if (need > room + kSlack)
        out << fault(button, QStringLiteral("\"%1\" needs %2 px, has %3").arg(shownText).arg(need).arg(room));
}

// Where QLineEdit paints its text: the contents less the text margins and
// its own margin of 2 px at either side.
int lineEditRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // A field without a frame must pass a line width of 0, or the style would take off a border
    // that is not drawn.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    int room = contents.width() - 2 * 2;
    // An action's icon at either end takes its room from the text.
    for (const QWidget *icon : edit->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (icon->isVisibleTo(edit))
            room -= icon->width();
    return room;
}

// A hint the field cuts (QLineEdit elides it) reads whole in its tooltip.
void checkHint(const QLineEdit *edit, QStringList &out)
{
    const QString hint = edit->placeholderText();
    // The placeholder is painted only while the field is empty, so a field with text has no hint
    // to check.
    if (!edit->text().isEmpty() || hint.isEmpty())
        return;
    const int need = edit->fontMetrics().horizontalAdvance(hint);
    const int room = lineEditRoom(edit);
    if (need > room + kSlack && edit->toolTip() != hint)
        out << fault(edit, QStringLiteral("the hint \"%1\" needs %2 px, has %3, and is not its tooltip")
                               .arg(hint).arg(need).arg(room));
}

// The widgets a layout places, through its nested layouts.
void placedWidgets(const QLayout *layout, QList<QWidget *> &out)
{
    // An item is a widget, a nested layout or a spacer; spacers match neither branch and are left
    // out.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            out << widget;
        else if (const QLayout *inner = item->layout())
            placedWidgets(inner, out);
    }
}

// Checks one child against its parent's rectangle, in the parent's coordinates. Of a scroll area's
// content only the horizontal extent is judged.
void checkPlacement(const QWidget *widget, QStringList &out)
{
    const QWidget *parent = widget->parentWidget();
    // A window's geometry is in screen coordinates and has no bounds in its parent.
    if (!parent || widget->isWindow())
        return;
    const QRect box = widget->geometry();
    // The content widget's parent is the viewport, and the viewport's parent is the scroll area,
    // so the area is two steps up.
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
    // Widgets placed by hand may overlap on purpose, so only those that a layout manages are
    // compared.
    if (!parent->layout())
        return;
    QList<QWidget *> placed;
    placedWidgets(parent->layout(), placed);
    // Hidden widgets keep their old geometry, as the pages of a stack do, and would seem to lie
    // over the shown one.
    placed.removeIf([](const QWidget *w) { return !shown(w); });
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j) {
            // Nested layouts add no widget of their own, so all these geometries share the
            // parent's coordinates. The overlap must exceed the slack both ways: two boxes sharing
            // a 1 px column pass.
            const QRect common = placed.at(i)->geometry() & placed.at(j)->geometry();
            if (common.width() > kSlack && common.height() > kSlack)
                out << fault(placed.at(i), QStringLiteral("lies over ") + LayoutCheck::describe(placed.at(j)));
        }
}

// Goes down the widget tree depth first: the text of the widget, its scroll bar, its laid-out
// children against each other, then each child against this widget before going into it. The
// placement of the starting widget itself is not checked.
void walk(QWidget *widget, QStringList &out)
{
    if (!shown(widget))
        return;
    if (auto *label = qobject_cast<QLabel *>(widget))
        checkLabel(label, out);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        checkButton(button, out);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        checkHint(edit, out);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
        if (area->horizontalScrollBar()->isVisible())
            out << fault(area, QStringLiteral("shows a horizontal scroll bar"));
    }
    checkSiblings(widget, out);
    // This comes after the widget's own checks, so a field's hint and a list's scroll bar are
    // still judged although their inner parts are not.
    if (hasInnerParts(widget))
        return;
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Dialogs and menus can be children in the object tree while standing as windows of their
        // own, and scroll bars are placed by their area.
        if (child->isWindow() || !shown(child) || qobject_cast<QScrollBar *>(child))
            continue;
        checkPlacement(child, out);
        walk(child, out);
    }
}

// Item views paint their rows without widgets, so the viewport is rendered into a recorder and the
// text runs it collected are judged instead: elided texts, runs past the sides, and runs that
// cross each other.
void checkPainted(QAbstractItemView *view, QStringList &out)
{
    QWidget *viewport = view->viewport();
    PaintRecorder recorder(viewport->size());
    // The empty flags leave out child widgets, so an open editor's text is not recorded as lying
    // over its cell.
    viewport->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
    const QList<PaintRecorder::Run> &runs = recorder.runs;
    const QRectF room = QRectF(viewport->rect()).adjusted(-kSlack, -1000, kSlack, 1000);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const PaintRecorder::Run &run = runs.at(i);
        // The isolate marks round a run take no room.
        if (run.box.width() <= 0 || run.text.trimmed().isEmpty())
            continue;
        if (run.text.contains(QChar(0x2026))) {
            // The recorder knows only the painted text, so the value test works on what is left:
            // "1,2…" keeps "1,2", two digits in three characters, and is reported as a cut value.
            const QString kept = keptOf(run.text);
            if (isValue(kept))
                out << fault(view, QStringLiteral("paints the value \"%1\" elided").arg(run.text));
            else if (kept.size() < 3)
                out << fault(view, QStringLiteral("paints a text elided to \"%1\"").arg(run.text));
        }
        if (run.box.left() < room.left() || run.box.right() > room.right())
            out << fault(view, QStringLiteral("paints \"%1\" at x %2..%3, past its width %4")
                                   .arg(run.text).arg(run.box.left()).arg(run.box.right()).arg(viewport->width()));
        // Starting after i compares each pair once and no run with itself.
        for (qsizetype j = i + 1; j < runs.size(); ++j) {
            if (runs.at(j).box.width() <= 0)
                continue;
            const QRectF common = run.box & runs.at(j).box;
            // Lines of one paragraph touch; texts that run into each other cross.
            if (common.width() > 2 && common.height() > 4)
                out << fault(view, QStringLiteral("paints \"%1\" over \"%2\"").arg(run.text, runs.at(j).text));
        }
    }
}

// What `widget` and what is around it look like: a focus frame may be drawn
// by the box round a field. A field's caret is covered, it blinks.
QImage lookOf(QWidget *widget)
{
    QWidget *host = widget->parentWidget() ? widget->parentWidget() : widget;
    // The 16 px border takes in a frame drawn around the control, and the clipping keeps the grab
    // within the parent. A widget without a parent is grabbed alone.
    const QRect around = host == widget ? widget->rect() : widget->geometry().adjusted(-16, -16, 16, 16) & host->rect();
    QImage image = host->grab(around).toImage();
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)) {
        QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-3, -3, 3, 3);
        // A plain text edit gives its caret in viewport coordinates, so the viewport's offset
        // inside the edit is added first.
        if (const auto *edit = qobject_cast<QPlainTextEdit *>(widget))
            caret.translate(edit->viewport()->pos());
        // Moves the caret from the widget into the grabbed image. For a field at x 40 the grab
        // starts at 24, so a caret at x 8 is painted over at 8 + 40 - 24 = 24.
        caret.translate(widget->mapTo(host, QPoint(0, 0)) - around.topLeft());
        QPainter painter(&image);
        painter.fillRect(caret, Qt::magenta);
    }
    return image;
}

// A widget with a focus proxy passes the focus on and is left out. An empty visible region means
// it is scrolled away or fully covered, where no focus sign could be seen.
bool takesTab(const QWidget *widget)
{
    return !widget->focusProxy() && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible()
           && widget->isEnabled() && !widget->visibleRegion().isEmpty();
}

} // namespace

namespace LayoutCheck {

// Searches beneath root, so a view passed as root is not itself examined. Views that are hidden or
// scrolled out of sight are skipped.
QStringList paintedFaults(QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>())
        if (shown(view) && !view->visibleRegion().isEmpty())
            checkPainted(view, out);
    out.removeDuplicates();
    return out;
}

// Takes a picture of each control at rest and another with the focus, and reports the control when
// the two are equal. This moves the real keyboard focus, so handlers for focus changes run along
// the way.
QStringList unseenFocus(QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    QWidget *was = QApplication::focusWidget();
    QList<QWidget *> controls;
    // findChildren also reaches into dialogs owned by root's widgets, whose controls belong to
    // another window's Tab order.
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (takesTab(widget) && widget->window() == root->window())
            controls << widget;
    for (QWidget *control : controls) {
        // Focusing an earlier control may have hidden or disabled this one since the list was
        // made.
        if (!takesTab(control))
            continue;
        // Rest on the window first: nothing near the control holds the focus.
        root->window()->setFocus(Qt::OtherFocusReason);
        if (QApplication::focusWidget() && QApplication::focusWidget() != root->window())
            QApplication::focusWidget()->clearFocus();
        const QImage resting = lookOf(control);
        // The Tab reason matters, as a style or widget may draw its focus sign only when the focus
        // came from the keyboard.
        control->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != control)
            continue; // it hands the focus on: the one taking it is checked itself
        // Tabbing into a line edit selects its text; that highlight would pass for a focus sign,
        // and an empty field would not have it.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->deselect();
        if (lookOf(control) == resting)
            out << fault(control, QStringLiteral("shows no sign of the keyboard focus"));
    }
    // Gives the focus back to where it was, so a scenario can go on typing after the check.
    if (was)
        was->setFocus(Qt::OtherFocusReason);
    return out;
}

// Runs the whole walk from root; a null root gives an empty list, the same answer as a window
// without faults.
QStringList faults(QWidget *root)
{
    QStringList out;
    if (root)
        walk(root, out);
    out.removeDuplicates();
    return out;
}

// Stricter than faults for eliding labels and kit buttons: there a tooltip with the full text is
// no excuse. Of other widgets, line edits and plain labels are measured, and the rest give an
// empty answer.
QString cutText(const QWidget *widget)
{
    if (!shown(widget))
        return fault(widget, QStringLiteral("is not shown"));
    // Must come before the QLabel case below, since an ElidingLabel is a QLabel too and checkLabel
    // would accept its tooltip.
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
        const int room = lineEditRoom(edit);
        // displayText is what is painted, which differs from text() in a password field.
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
        // Names starting with "qt_" are those Qt gives its own inner widgets, such as a scroll
        // area's viewport, and would not help to find the place.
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
    // The text is capped at 60 characters to keep a fault readable. A nameless label inside
    // "cashPane" reads: QLabel in cashPane "Total".
    if (!text.isEmpty())
        line += QStringLiteral(" \"%1\"").arg(text.left(60));
    return line;
}

} // namespace LayoutCheck
