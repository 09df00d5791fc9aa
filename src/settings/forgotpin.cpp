// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "forgotpin.h"

#include "forgotservice.h"
#include "lockscreen.h"

#include <s.h>

#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <navigator.h>

#include <apptimer.h>
#include <parentclass.h>
#include <session.h>
#include <usertext.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Takes the six-character code of a PIN reset and offers a new one after a countdown. Edits go to
// the service, a full code starts its check, and the service's verified signal replaces this page
// by the screen for a new PIN. The countdown is a chain of single shots, each arming the next; a
// generation number tells the current chain from older ones. m_resend decides whether the
// countdown or the two resend buttons show. The first showing starts the chain, and each request
// for a code starts it afresh.
constexpr int kCountdownSeconds = 30;
constexpr int kTickMs = 1000;
// Serves both as the field's limit and as the length that starts the check, so the two cannot
// drift apart.
constexpr int kCodeLength = 6;
} // namespace

ForgotPin::ForgotPin(QWidget *parent)
    : QWidget(parent)
    , m_service(new ForgotService(this))
{
    setObjectName(QStringLiteral("forgotPin"));
    KitStyle::screen(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(setupAppBar());

    auto *body = new QVBoxLayout;
    body->setContentsMargins(15, 15, 15, 15);
    body->setSpacing(15);
    body->addWidget(setupCard());

    auto *fieldBox = CommonHelper::outlinedBox(QStringLiteral("otpFieldBox"), this);
    auto *fieldRow = new QHBoxLayout(fieldBox);
    fieldRow->setContentsMargins(15, 0, 15, 0);
    m_field = new QLineEdit(fieldBox);
    m_field->setObjectName(QStringLiteral("otpField"));
    KitStyle::field(m_field, 15);
    m_field->setFont(CommonHelper::font(15, QFont::Bold));
    m_field->setMaxLength(kCodeLength);
    // A hint only: whatever is typed stays in the field.
    m_field->setInputMethodHints(Qt::ImhPreferNumbers);
    fieldRow->addWidget(m_field);
    body->addWidget(fieldBox);

    m_countdown = CommonHelper::CommonTextleft(QString(), this);
    m_countdown->setObjectName(QStringLiteral("countdown"));
    body->addWidget(m_countdown);
    body->addStretch(1);
    body->addWidget(setupButtons());
    column->addLayout(body, 1);

    UserText::connect(m_field, this, [this](const QString &text) { codeEdited(text); });
    // Connected before create(), so a change notice sent from there would already reach
    // showService().
    connect(m_service, &ForgotService::changed, this, &ForgotPin::showService);
    connect(m_service, &ForgotService::verified, this, &ForgotPin::replaceByNewPin);
    m_service->create();
    // Fills the title, the card, the field and the countdown row, so it must come after all of
    // them are built.
    retranslateUi();
    applyDirection();
    // Focus given to the page lands in the code field.
    setFocusProxy(m_field);
}

QWidget *ForgotPin::setupAppBar()
{
    auto *bar = CommonHelper::gradiantContainer(this);
    bar->setObjectName(QStringLiteral("forgotPinBar"));
    bar->setFixedHeight(60);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 15, 0);
    row->setSpacing(10);
    // The arrow is drawn, but the screen offers no way back.
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("backArrow"));
    KitStyle::iconButton(m_back);
    m_back->setIconSize(QSize(24, 24));
    // Keeps the arrow out of the Tab order, since it has no action.
    m_back->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_back);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("forgotPinTitle"));
    m_title->setWordWrap(true);
    // Two lines of 26 make 52, which fits the bar's fixed height of 60.
    m_title->setMaximumHeight(2 * 26);
    KitStyle::tint(m_title, ColorClass::color(ColorClass::white));
    row->addWidget(m_title, 1);
    return bar;
}

QWidget *ForgotPin::setupCard()
{
    auto *card = CommonHelper::box(CommonHelper::boxDecoration(), this);
    card->setObjectName(QStringLiteral("sentToCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(15, 15, 15, 15);
    m_sentTo = CommonHelper::CommonTextleft(QString(), card);
    m_sentTo->setObjectName(QStringLiteral("codeSentTo"));
    row->addWidget(m_sentTo);
    return card;
}

QWidget *ForgotPin::setupButtons()
{
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("resendButtons"));
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);
    // Both buttons share requestCode() and differ only in the kind passed on to the service.
    m_call = CommonHelper::buttonCall([this] { requestCode(QStringLiteral("voice")); }, m_buttons);
    m_sms = CommonHelper::buttonMsg([this] { requestCode(QStringLiteral("resend")); }, m_buttons);
    row->addWidget(m_call, 1);
    row->addWidget(m_sms, 1);
    m_buttons->setVisible(false);
    return m_buttons;
}

void ForgotPin::retranslateUi()
{
    const S &texts = S::of();
    m_title->setText(texts.otp_verification());
    m_title->setFont(CommonHelper::font(ParentClass::changeSize(18), QFont::Bold));
    // The phone number is joined on here, outside the translated text, so a language change builds
    // the whole line again.
    m_sentTo->setText(texts.code_sent_to() + QLatin1Char(' ') + Session::phone);
    m_field->setPlaceholderText(texts.EnterSix());
    showCountdown();
}

void ForgotPin::showCountdown()
{
    m_countdown->setText(S::of().resend_otp_in() + QLatin1Char(' ') + QString::number(m_secondsLeft));
    // The countdown and the buttons are shown in turn: both follow m_resend, with opposite signs.
    m_countdown->setVisible(!m_resend);
    m_buttons->setVisible(m_resend);
}

// The screen's start side in its direction, whatever the script of a text:
// an English text on a right-to-left screen starts at the right too.
void ForgotPin::applyDirection()
{
    // In a right-to-left layout the leading side resolves to the right. AlignAbsolute then keeps
    // the widgets from mirroring it a second time, back to the left.
    const Qt::Alignment start = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading)
                                | Qt::AlignAbsolute | Qt::AlignVCenter;
    m_title->setAlignment(start);
    m_sentTo->setAlignment(start);
    m_field->setAlignment(start);
    // The arrow points to where "back" is in the reading direction.
    m_back->setIcon(QIcon(KitIcons::arrow(KitIcons::Arrow::Back, ColorClass::color(ColorClass::white),
                                          24, layoutDirection(), devicePixelRatioF())));
}

void ForgotPin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once; only the first showing starts the countdown, so a later
    // one does not disturb it.
    if (m_started)
        return;
    m_started = true;
    m_resend = false;
    startTimer();
    m_field->setFocus();
    showCountdown();
}

void ForgotPin::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        applyDirection();
    QWidget::changeEvent(event);
}

void ForgotPin::startTimer()
{
    // Ends the old chain first. With two chains alive the count would drop by two each second.
    stopTimer();
    scheduleTick();
}

void ForgotPin::scheduleTick()
{
    // The shot carries the generation it was armed in, which tick() compares with the current one.
    const quint64 generation = m_timerGeneration;
    AppTimer::singleShot(kTickMs, this, [this, generation] { tick(generation); });
}

void ForgotPin::stopTimer()
{
    // A pending shot is not cancelled but outdated: armed in generation 1, it still fires after
    // the step to 2, and tick() drops it.
    ++m_timerGeneration;
}

// 30, 29, ... 0: the 0 stays for one tick, and the buttons come at the 31st.
void ForgotPin::tick(quint64 generation)
{
    if (generation != m_timerGeneration)
        return;
    if (m_secondsLeft == 0) {
        m_resend = true;
        stopTimer();
    } else {
        // Each tick arms just one more, so the chain ends by itself once the count has reached 0
        // and the buttons are shown.
        --m_secondsLeft;
        scheduleTick();
    }
    showCountdown();
}

void ForgotPin::requestCode(const QString &kind)
{
    // The count restarts and the buttons hide before the request goes out, without waiting for its
    // answer, so a second tap cannot follow at once.
    m_secondsLeft = kCountdownSeconds;
    startTimer();
    m_resend = false;
    showCountdown();
    m_service->OTPs(kind, this); // not awaited
}

void ForgotPin::codeEdited(const QString &text)
{
    // Stored before the check starts, because getLink() is given only the page and not the text.
    m_service->setOtp(text);
    // Only the length counts here, not whether the characters are digits; five characters start
    // nothing, the sixth does.
    if (text.size() == kCodeLength)
        m_service->getLink(this); // not awaited
}

void ForgotPin::showService()
{
    // The way back from codeEdited(): at each change notice the field takes the text the service
    // holds.
    UserText::show(m_field, m_service->otpController);
}

void ForgotPin::replaceByNewPin()
{
    // pushReplacement() swaps out the top page, so nothing happens if another page lies over this
    // one.
    if (Navigator *navigator = GlobalKey::navigatorKey(); navigator && navigator->top() == this)
        navigator->pushReplacement(new LockScreen(QStringLiteral("forgotPin")));
}
