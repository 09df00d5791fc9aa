// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "logoutdialog.h"

#include "more.h"
#include "moreservice.h"

#include <colorclass.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Asks before a logout, and also holds the two methods of More that lead to the question.
// logoutRow awaits the service's checks, showLogout passes on to open, and open puts the dialog
// over the context's window. Cancel closes the dialog, while confirm just starts the service's
// logout. The dialog doesn't own the service and closes when the widget it was opened for is
// destroyed.
constexpr int kCardWidth = 400;
constexpr int kBadge = 64;

} // namespace

LogoutDialog::LogoutDialog(QWidget *window, MoreService *service)
    : OverlayDialog(window)
    , m_service(service)
{
    setObjectName(QStringLiteral("logoutDialog"));
    QFrame *card = this->card();
    KitStyle::card(card, 20);
    card->setFixedWidth(kCardWidth);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(14);

    const QColor white = ColorClass::color(ColorClass::white);
    auto *badge = new QLabel(card);
    badge->setObjectName(QStringLiteral("logoutBadge"));
    KitStyle::disc(badge, kBadge, KitStyle::accent(), white);
    // The glyph takes half the disc, 64 / 2 = 32, and is drawn for the window's pixel ratio, or
    // for 1.0 without a window.
    badge->setPixmap(KitIcons::pixmap(QStringLiteral("logout"), white, kBadge / 2,
                                      window ? window->devicePixelRatioF() : 1.0));
    badge->setAlignment(Qt::AlignCenter);
    layout->addWidget(badge, 0, Qt::AlignHCenter);

    const S &s = S::of();
    auto *question = new QLabel(s.are_u_sure_you_want_to_logout(), card);
    question->setObjectName(QStringLiteral("logoutQuestion"));
    KitStyle::caption(question, KitStyle::Caption::Title, ParentClass::changeSize(18), QFont::Bold);
    auto *erases = new QLabel(
        s.this_will_erase_all_data_from_this_device_and_take_you_back_to_the_login_screen(), card);
    erases->setObjectName(QStringLiteral("logoutWarning"));
    KitStyle::caption(erases, KitStyle::Caption::Body, ParentClass::changeSize(15));
    for (QLabel *line : {question, erases}) {
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        layout->addWidget(line);
    }

    auto *cancel = new QPushButton(s.cancel(), card);
    cancel->setObjectName(QStringLiteral("logoutCancel"));
    auto *confirm = new QPushButton(s.log_out(), card);
    confirm->setObjectName(QStringLiteral("logoutConfirm"));
    for (QPushButton *button : {cancel, confirm})
        KitStyle::textButton(button, ParentClass::changeSize(16));
    KitKeys::setDefaultButton(this, confirm);
    connect(cancel, &QPushButton::clicked, this, &LogoutDialog::reject);
    // The dialog stays: the logout replaces every screen when it ends, and
    // without a connection nothing happens at all.
    connect(confirm, &QPushButton::clicked, this, [this] {
        // The QPointer turns null if the service is destroyed while the dialog is open; a tap then
        // does nothing.
        if (m_service)
            m_service->logout(); // not awaited
    });
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addLayout(actions);
}

LogoutDialog *LogoutDialog::open(QWidget *context, MoreService *service)
{
    // Without a context there is no window to cover and no lifetime to follow, so the caller gets
    // null.
    if (!context)
        return nullptr;
    auto *dialog = new LogoutDialog(context->window(), service);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is built on the window, not on `context`, so it needs this link to go when the
    // context goes.
    connect(context, &QObject::destroyed, dialog, &LogoutDialog::reject);
    dialog->showOver();
    return dialog;
}

QCoro::Task<> More::logoutRow()
{
    // The screen may be destroyed while the checks run, so the guard is tested before `this` or
    // m_service is used again.
    const QPointer<More> self(this);
    const bool allowed = co_await m_service->logoutChecks();
    if (!self || !allowed)
        co_return;
    showLogout(this, m_service);
}

void More::showLogout(QWidget *context, MoreService *service)
{
    LogoutDialog::open(context, service);
}
