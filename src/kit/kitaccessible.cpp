// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitaccessible.h"

#include "clickbox.h"
#include "countrycodechip.h"
#include "kitappbar.h"
#include "kitbutton.h"
#include "kiticons.h"
#include "overlaydialog.h"
#include "taprow.h"
#include "toggleswitch.h"

#include <s.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Makes the kit's own controls readable and pressable for assistive technology through Qt's
// accessibility layer. The setters leave marks on widgets as dynamic properties; kitFactory picks
// an interface from those marks and the widget's class, and the interface reads the marks again on
// each query. Separately, an event filter on the application names text fields by their label or
// hint and calendars by the catalogue, and a keeper object renews a control's given name when the
// language changes. install() sets up the factory and the filter once, and the setters that leave
// marks call it themselves.
constexpr char kRole[] = "kitAccessibleRole";
// Being set at all makes the control a choice; the value only says whether it is the chosen one. A
// control marked false is therefore still a radio button.
constexpr char kChosen[] = "kitAccessibleChosen";
constexpr char kSecret[] = "kitAccessibleSecret";
// Remembers the name this code last gave a field. A current name equal to it may be replaced; a
// different one came from the screen and is kept.
constexpr char kHintName[] = "kitAccessibleHintName";
constexpr char kNameKeeper[] = "kitAccessibleNameKeeper";
constexpr char kLabel[] = "kitAccessibleLabel";

// A control drawn by the kit: its name, role and state, and a press that
// does what a click does.
class ControlAccessible : public QAccessibleWidget
{
public:
    // The role passed here is the fallback, used when no mark and no switch decides otherwise.
    ControlAccessible(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    // The order gives the precedence: a choice, then a switch, then the role set with setRole,
    // then the constructor's role. A role set on a control that also has the chosen mark is thus
    // not reported.
    QAccessible::Role role() const override
    {
        const QVariant own = widget()->property(kRole);
        if (widget()->property(kChosen).isValid())
            return QAccessible::RadioButton;
        if (dynamic_cast<const ToggleSwitch *>(widget()))
            return QAccessible::CheckBox;
        return own.isValid() ? QAccessible::Role(own.toInt()) : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text kind) const override
    {
        // The value of a secret entry is held back before the base class is asked, so a screen
        // reader cannot speak it.
        if (kind == QAccessible::Value && widget()->property(kSecret).toBool())
            return {};
        QString text = QAccessibleWidget::text(kind);
        // A name set on the widget wins; the texts it shows are a fallback, looked up at each
        // query and so in step with the display.
        if (kind == QAccessible::Name && text.isEmpty())
            text = KitAccessible::shownText(widget());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant chosen = widget()->property(kChosen);
        const auto *button = qobject_cast<const QAbstractButton *>(widget());
        // Follows the same precedence as role(), so that a control reported as a radio button
        // takes its check from the mark and not from the button's own state.
        if (chosen.isValid()) {
            state.checkable = true;
            state.checked = chosen.toBool();
        } else if (const auto *toggle = dynamic_cast<const ToggleSwitch *>(widget())) {
            state.checkable = true;
            state.checked = toggle->isOn();
        } else if (button && button->isCheckable()) {
            state.checkable = true;
            state.checked = button->isChecked();
        }
        if (button && button->isDown())
            state.pressed = true;
        // Tells the reader that this is a password field, to go with the empty value from text().
        if (widget()->property(kSecret).toBool()) {
            state.editable = true;
            state.passwordEdit = true;
        }
        return state;
    }

    // The press is added from the reported role, so marking a widget with setRole is enough to
    // offer it.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable())
            names.prepend(pressAction());
        return names;
    }

    // Other actions, and a press on something that is not pressable, go to the base class. Buttons
    // are clicked directly; the remaining controls get a Space key press and release.
    void doAction(const QString &action) override
    {
        if (action != pressAction() || !pressable()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A disabled control ignores the press, as it would a click.
        if (!widget()->isEnabled())
            return;
        if (auto *button = qobject_cast<QAbstractButton *>(widget())) {
            button->click();
            return;
        }
        // The control's own key: what Space does, a press does.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        // sendEvent delivers before it returns, so events on the stack are fine here. Both halves
        // are sent because a control may act on either.
        QCoreApplication::sendEvent(widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(widget(), &release);
    }

private:
    // Asks role() and not the constructor's value, so the marks count: an entry made secret has
    // the role EditableText and offers no press.
    bool pressable() const
    {
        const QAccessible::Role shown = role();
        return shown == QAccessible::Button || shown == QAccessible::RadioButton
               || shown == QAccessible::PageTab || shown == QAccessible::CheckBox;
    }
};

// A dialog of the kit, over its window: named by its title.
class DialogAccessible : public QAccessibleWidget
{
public:
    explicit DialogAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Dialog)
    {
    }

    // Looks for a name in steps and stops at the first that is not empty: the accessible name, the
    // window title, the title of an app bar inside, then the first visible label with text.
    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !text.isEmpty())
            return text;
        text = widget()->windowTitle();
        if (text.isEmpty())
            if (auto *bar = widget()->findChild<KitAppBar *>())
                text = bar->title();
        // isVisibleTo leaves out labels hidden inside the dialog, yet works while the dialog
        // itself is not shown.
        if (text.isEmpty())
            for (const QLabel *label : widget()->findChildren<QLabel *>())
                if (label->isVisibleTo(widget()) && !label->text().isEmpty())
                    return label->text();
        return text;
    }
};

// Picks the interface for a widget, or returns null so that Qt goes on to its other factories. The
// order of the checks matters: dialogs come first, then marked widgets, then the kit's classes,
// and last the ordinary buttons that lack a readable text.
QAccessibleInterface *kitFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // An unset property converts to 0, which is not the Dialog role, so unmarked widgets fall
    // through.
    if (qobject_cast<OverlayDialog *>(widget) || widget->property(kRole).toInt() == QAccessible::Dialog)
        return new DialogAccessible(widget);
    // Any one of the three marks is enough. Button is just the fallback here, as role() reads the
    // marks itself.
    if (widget->property(kRole).isValid() || widget->property(kChosen).isValid()
        || widget->property(kSecret).isValid())
        return new ControlAccessible(widget, QAccessible::Button);
    if (qobject_cast<KitButton *>(widget) || qobject_cast<CountryCodeChip *>(widget) || dynamic_cast<TapRow *>(widget) || dynamic_cast<ClickBox *>(widget))
        return new ControlAccessible(widget, QAccessible::Button);
    // A button whose text sits in its labels (a row of the More section, a
    // header that opens a profile), or a switch beside its label.
    if (auto *button = qobject_cast<QAbstractButton *>(widget);
        button && !qobject_cast<QToolButton *>(widget) && button->text().isEmpty())
        return new ControlAccessible(widget, button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button);
    // A kit icon beside a text that narrow panes take away: named by its
    // action whenever the text is gone.
    if (auto *push = qobject_cast<QPushButton *>(widget); push && !KitIcons::nameOf(push->icon()).isEmpty())
        return new ControlAccessible(widget, push->isCheckable() ? QAccessible::CheckBox : QAccessible::Button);
    // A tool button that shows a kit icon alone: named by its action.
    if (auto *tool = qobject_cast<QToolButton *>(widget); tool && tool->text().isEmpty()
        && tool->accessibleName().isEmpty() && !KitIcons::nameOf(tool->icon()).isEmpty())
        return new ControlAccessible(widget, QAccessible::Button);
    return nullptr;
}

// Sets a control's name again on each language change.
class NameKeeper : public QObject
{
public:
    // `text` is called at once and again at each language change, so it must not be empty, and
    // whatever it captures must live as long as the control.
    NameKeeper(QWidget *control, std::function<QString()> text)
        : QObject(control)
        , m_control(control)
        , m_text(std::move(text))
    {
        setObjectName(QLatin1String(kNameKeeper));
        control->installEventFilter(this);
        control->setAccessibleName(m_text());
    }

protected:
    // The filter runs before the control handles the event, so `text` should read the catalogue
    // and not something the control rewrites in answer to the same event. Returning false lets the
    // event go on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            m_control->setAccessibleName(m_text());
        return false;
    }

private:
    QWidget *m_control;
    std::function<QString()> m_text;
};

// The flag set in `state` says which state changed, not its new value; the reader asks state() for
// that. It is therefore true for an unchecked control as well.
void changed(QWidget *widget)
{
    QAccessible::State state;
    state.checked = true;
    QAccessibleStateChangeEvent event(widget, state);
    QAccessible::updateAccessibility(&event);
}

// The label that names the field (KitAccessible::labelField), if any.
const QLabel *labelOf(const QWidget *field)
{
    const auto *label = qobject_cast<const QLabel *>(field->property(kLabel).value<QObject *>());
    // The property alone is not enough: once the label is made the buddy of another field, it no
    // longer names this one.
    return label && label->buddy() == field ? label : nullptr;
}

// A date picker's calendar and its table of days, which the screens leave
// unnamed, are the catalogue's "Date".
void nameCalendar(QCalendarWidget *calendar)
{
    const QString name = S::of().date();
    QList<QWidget *> parts{calendar};
    if (auto *days = calendar->findChild<QAbstractItemView *>())
        parts << days;
    for (QWidget *part : parts) {
        const QVariant given = part->property(kHintName);
        // A part is renamed if it has no name or still has the one given here, so the name follows
        // the language while a screen's own name stays.
        if (part->accessibleName().isEmpty() || part->accessibleName() == given.toString()) {
            part->setAccessibleName(name);
            part->setProperty(kHintName, name);
        }
    }
}

// A text field that no label names is named by its hint, in the language
// shown: the name is made again when the field shows, takes the focus or the
// language changes, unless the screen named the field itself.
class FieldNamer : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed on the application, this sees the events of all its objects, so it leaves early
    // for other event types. It returns false on every path, as it watches and must not swallow
    // anything.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::FocusIn && type != QEvent::LanguageChange)
            return false;
        if (auto *calendar = qobject_cast<QCalendarWidget *>(watched)) {
            nameCalendar(calendar);
            return false;
        }
        QString hint;
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            hint = line->placeholderText();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
            hint = plain->placeholderText();
        else
            return false;
        auto *field = static_cast<QWidget *>(watched);
        const QVariant given = field->property(kHintName);
        // On the first visit nothing has been remembered, so a name that is already there counts
        // as the screen's own.
        if (!field->accessibleName().isEmpty() && field->accessibleName() != given.toString())
            return false; // the screen's own name
        if (const QLabel *label = labelOf(field)) {
            // Beside the field in its own parent the label names it as the
            // tree reads a buddy; elsewhere the name is the label's text, read
            // once the language change has reached the label too.
            const bool sibling = label->parentWidget() == field->parentWidget();
            // The work may run later from a timer, so it holds the field through a QPointer and
            // looks the label up again instead of keeping the one found above.
            const auto name = [field = QPointer<QWidget>(field), sibling] {
                const QLabel *named = field ? labelOf(field) : nullptr;
                if (!named)
                    return;
                const QString text = sibling ? QString() : named->text();
                if (field->accessibleName() != text) {
                    field->setAccessibleName(text);
                    field->setProperty(kHintName, text);
                }
            };
            // The zero timer fires once control is back in the event loop. The field is its
            // context, so the call is dropped if the field is deleted before that.
            if (type == QEvent::LanguageChange)
                QTimer::singleShot(0, field, name);
            else
                name();
            return false;
        }
        // An empty hint leaves the current name alone.
        if (!hint.isEmpty() && hint != field->accessibleName()) {
            field->setAccessibleName(hint);
            field->setProperty(kHintName, hint);
        }
        return false;
    }
};

} // namespace

QString KitAccessible::iconActionName(const QString &icon)
{
    // The catalogue's text where it has one for the action; else the
    // platform's usual English name.
    static const QHash<QString, std::function<QString()>> names = {
        {QStringLiteral("pdf"), [] { return S::of().pdf(); }},
        {QStringLiteral("filter"), [] { return S::of().filter_by(); }},
        {QStringLiteral("search"), [] { return S::of().search(); }},
        {QStringLiteral("close"), [] { return S::of().cancel(); }},
        {QStringLiteral("settings"), [] { return S::of().settings(); }},
        {QStringLiteral("download"), [] { return S::of().download(); }},
        {QStringLiteral("delete"), [] { return S::of().delete_(); }},
        {QStringLiteral("edit"), [] { return S::of().edit(); }},
        {QStringLiteral("phone"), [] { return S::of().call(); }},
        {QStringLiteral("calendar"), [] { return S::of().date(); }},
        {QStringLiteral("backspace"), [] { return QStringLiteral("Backspace"); }},
        {QStringLiteral("back"), [] { return QStringLiteral("Back"); }},
        {QStringLiteral("forward"), [] { return QStringLiteral("Next"); }},
        {QStringLiteral("arrow_forward"), [] { return QStringLiteral("Next"); }},
        {QStringLiteral("arrow_down"), [] { return QStringLiteral("More options"); }},
        {QStringLiteral("add"), [] { return QStringLiteral("Add"); }},
        {QStringLiteral("check"), [] { return QStringLiteral("Done"); }},
        {QStringLiteral("camera"), [] { return QStringLiteral("Add photo"); }},
        {QStringLiteral("message"), [] { return QStringLiteral("Message"); }},
        {QStringLiteral("clock"), [] { return QStringLiteral("Time"); }},
        {QStringLiteral("person_add"), [] { return QStringLiteral("Add contact"); }},
        {QStringLiteral("info"), [] { return QStringLiteral("Information"); }},
        {QStringLiteral("help"), [] { return QStringLiteral("Help"); }},
    };
    // The table holds functions and not texts, so each lookup reads the language of the moment
    // although the table is built once. An unknown icon gives an empty string, which shownText
    // takes as a sign to try the next source.
    const auto found = names.constFind(icon);
    return found == names.cend() ? QString() : (*found)();
}

void KitAccessible::install()
{
    // The static initialiser runs once, whatever the number of calls. It also runs just once if
    // there is no application yet, and then the filter is left out for good, so the first call
    // must come after the application is created.
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(new FieldNamer(app));
        return true;
    }();
    Q_UNUSED(installed);
}

// Set the role before the widget's interface is first asked for: Qt keeps the interface it has
// made, so a later mark cannot swap in another kind.
void KitAccessible::setRole(QWidget *widget, QAccessible::Role role)
{
    install();
    widget->setProperty(kRole, int(role));
}

void KitAccessible::setChosen(QWidget *control, bool chosen)
{
    install();
    const QVariant before = control->property(kChosen);
    // The new value is stored before the change is announced, because a reader may ask for the
    // state while it handles the event.
    control->setProperty(kChosen, chosen);
    // The first call only marks the control and is silent. After that just real changes are
    // announced: false, true, true sends one event.
    if (before.isValid() && before.toBool() != chosen)
        changed(control);
}

void KitAccessible::setSecret(QWidget *entry)
{
    install();
    // The role is set along with the secret mark because the factory's fallback would otherwise
    // present the entry as a button.
    entry->setProperty(kRole, int(QAccessible::EditableText));
    entry->setProperty(kSecret, true);
}

// Sets both halves that labelOf checks, the buddy and the property. The property lets the field
// find its label, as a buddy link leads only from label to field.
void KitAccessible::labelField(QLabel *label, QWidget *field)
{
    install();
    label->setBuddy(field);
    // Stored as a plain QObject pointer, the same type labelOf reads back; with another type the
    // lookup would return null.
    field->setProperty(kLabel, QVariant::fromValue<QObject *>(label));
}

void KitAccessible::setName(QWidget *control, std::function<QString()> text)
{
    // An earlier keeper has to go, or it would bring the old name back at the next language
    // change. Only direct children are searched, so the keepers of controls nested inside this one
    // stay. Deleting null is harmless when there is none.
    delete control->findChild<QObject *>(QLatin1String(kNameKeeper), Qt::FindDirectChildrenOnly);
    new NameKeeper(control, std::move(text));
}

// Tries the sources from the most to the least specific: the dial code of a country chip, a
// button's text, the action of its icon, the labels inside, the labels beside it, and last the
// tooltip.
QString KitAccessible::shownText(const QWidget *control)
{
    if (const auto *chip = qobject_cast<const CountryCodeChip *>(control))
        return QStringLiteral("Country code ") + chip->shownDialCode();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        if (!button->text().isEmpty())
            return button->text();
        if (const QString named = iconActionName(KitIcons::nameOf(button->icon())); !named.isEmpty())
            return named;
    }
    QStringList parts;
    // A text that starts with '<' is taken for rich text and skipped, so that its tags are not
    // read out.
    for (const QLabel *label : control->findChildren<QLabel *>())
        if (label->isVisibleTo(control) && !label->text().isEmpty() && !label->text().startsWith(u'<'))
            parts << label->text();
    // A switch or a box alone: the label of the row it sits in.
    if (parts.isEmpty() && control->parentWidget())
        for (const QLabel *label : control->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->isVisibleTo(control->parentWidget()) && !label->text().isEmpty())
                parts << label->text();
    if (parts.isEmpty())
        return control->toolTip();
    // A row with the labels "Cash" and "250" reads "Cash, 250".
    return parts.join(QStringLiteral(", "));
}
