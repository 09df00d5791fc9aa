// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffformpane.h"

#include "createstaffservice.h"

#include <backrequest.h>
#include <reportfilters.h>

#include <appclock.h>
#include <backrule.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <formfields.h>
#include <kitbutton.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <navigator.h>
#include <parentclass.h>
#include <savedmark.h>
#include <uibridge.h>

#include <s.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// The service and the success mark are children of the pane, so Qt deletes them with it. The mark
// sits in no layout: resizeEvent gives it the size of the pane, and showSuccess lifts it over
// whatever the derived pane has added by then.
StaffFormPane::StaffFormPane(const QString &objectName, const QString &successText, QWidget *parent)
    : QWidget(parent)
    , m_service(new CreateStaffService(this))
{
    setObjectName(objectName);
    BackRequest::install(this, [this] { requestBack(); });
    KitStyle::screen(this, KitStyle::cardFill());
    m_success = new SavedMark(80, this);
    m_success->setObjectName(objectName + QStringLiteral("Success"));
    m_success->setText(successText);
    m_success->hide();
}

bool StaffFormPane::backRequested()
{
    return BackRule::allowsExit(lastBackPress);
}

// A usable close button goes first and leaves the press-again rule and lastBackPress untouched.
// With the button absent, hidden or disabled the rule decides, and the page is popped only if it
// agrees and a navigator exists.
void StaffFormPane::requestBack()
{
    // A side pane with a close control: Escape closes the pane, the topmost.
    if (QAbstractButton *close = KitKeys::closeButton(this); close && close->isVisible() && close->isEnabled()) {
        close->click();
        return;
    }
    if (!backRequested())
        return;
    if (Navigator *navigator = GlobalKey::navigatorKey())
        navigator->pop();
}

void StaffFormPane::pickDate()
{
    UiBridge::releaseFocus();
    // Read once, so that the last day allowed and the day the picker starts at agree even if
    // midnight passes in between.
    const QDate today = AppClock::today();
    // Held weakly, because the picker's answer may come after the pane and its service are gone.
    // An answer without a day leaves the chosen date as it was.
    QPointer<CreateStaffService> service(m_service);
    ReportFilters::pickDate(this, {QString(), CreateStaffService::kFirstDay, today, today},
                            [service](std::optional<QDate> day) {
                                if (service && day)
                                    service->chooseDateStart(*day);
                            });
}

QVBoxLayout *StaffFormPane::addBody(QVBoxLayout *outer, const QString &name, int spacing)
{
    auto *scroll = new QScrollArea(this);
    // Lets the body follow the width of the pane; otherwise it would keep its own size and the
    // fields would not stretch.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(scroll);
    auto *body = new QWidget;
    body->setObjectName(name);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(spacing);
    // Called once the body has its layout, as QScrollArea expects. The scroll area takes ownership
    // of the body, which was made without a parent.
    scroll->setWidget(body);
    // The stretch gives the body the height left over by widgets added without one, such as the
    // save bar, which so stays at the bottom.
    outer->addWidget(scroll, 1);
    return layout;
}

void StaffFormPane::addSaveBar(QVBoxLayout *outer, const QString &name, std::function<void()> save)
{
    auto *bottom = new QWidget(this);
    auto *layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(20, 8, 20, 16);
    KitButton *button = CommonHelper::buttonRed(S::of().save(), std::move(save), bottom);
    button->setObjectName(name);
    KitKeys::setDefaultButton(this, button);
    layout->addWidget(button);
    outer->addWidget(bottom);
}

QLabel *StaffFormPane::caption(const QString &text, const QString &name, QWidget *parent)
{
    QLabel *label = CommonHelper::CommonTextbold(text, KitStyle::titleInk(), 14, parent);
    label->setObjectName(name);
    // Leading, not left: the caption moves to the right side in a right-to-left pane.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// Qt mirrors a plain AlignRight in a right-to-left widget back to the left, hence AlignAbsolute.
// The answer holds for the direction at the time of the call; a box already aligned does not
// follow a later change.
Qt::Alignment StaffFormPane::startOfBox() const
{
    // Latin names, figures and dates would otherwise keep to the left in a
    // right-to-left pane, away from the box's icon.
    return (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft)
           | Qt::AlignVCenter;
}

QLineEdit *StaffFormPane::addField(QVBoxLayout *layout, QWidget *parent, const QString &name,
                                   const QString &icon, const QString &hint, int maxLength)
{
    DecoratedBox *box = CommonHelper::outlinedBox(name + QStringLiteral("Box"), parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    // Without an icon no label is made, so the text begins right at the box's margin of 12 instead
    // of after an empty gap.
    if (!icon.isEmpty()) {
        QLabel *mark = FormFields::iconLabel(box);
        FormFields::setIcon(mark, icon, KitStyle::iconInk(), 20);
        row->addWidget(mark);
    }
    auto *field = new QLineEdit(box);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    // QLineEdit cuts longer text to this length, also when it is set by code.
    field->setMaxLength(maxLength);
    KitStyle::field(field, ParentClass::changeSize(15));
    field->setAlignment(startOfBox());
    row->addWidget(field, 1);
    layout->addWidget(box);
    return field;
}

// `text` must not be null: the box's text label is handed back through it and is aligned here. The
// hint serves as the tooltip only; the caller fills the label.
KitButton *StaffFormPane::dateBox(const QString &name, const QString &hint, QLabel **text,
                                  QWidget *parent)
{
    QLabel *icon = nullptr;
    KitButton *box = FormFields::iconTextBox(name, &icon, text, KitStyle::ink(), parent);
    FormFields::setIcon(icon, QStringLiteral("calendar"), KitStyle::iconInk(), 20);
    box->setMinimumHeight(50);
    (*text)->setAlignment(startOfBox());
    box->setToolTip(hint);
    connect(box, &QAbstractButton::clicked, this, &StaffFormPane::pickDate);
    return box;
}

// The hint steers on-screen keyboards and is no validator: letters from a hardware keyboard or the
// clipboard still get in, so the text has to be parsed with that in mind.
void StaffFormPane::numberFields(std::initializer_list<QLineEdit *> fields)
{
    for (QLineEdit *field : fields)
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

// setText moves the cursor to the end and emits textChanged. When the service hands back the "12"
// just typed, the texts are equal and the cursor stays where the user left it.
void StaffFormPane::showText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

void StaffFormPane::showSuccess(bool shown)
{
    m_success->setVisible(shown);
    // Siblings created after the mark are stacked above it, so being visible is not enough to
    // cover them.
    if (shown)
        m_success->raise();
}

void StaffFormPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Done while the mark is hidden too, so that it already fits when it is shown.
    m_success->setGeometry(rect());
}
