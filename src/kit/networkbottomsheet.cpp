// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "networkbottomsheet.h"

#include "apptoast.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "kitbutton.h"
#include "kiticons.h"
#include "kitpresenter.h"
#include "kitstyle.h"
#include "loadingoverlay.h"

#include <apptimer.h>
#include <helperfunctions.h>
#include <openingstepservice.h>
#include <parentclass.h>
#include <s.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

// Tells the user that the connection is missing or that something failed, and lets them try again.
// The Retry button runs retry(), which awaits the network check, shows the progress indicator and
// hands the result to finishRetry() through a timer. m_trying covers that whole path, so one
// attempt runs at a time. The value given at construction is not changed afterwards and picks the
// icon and the texts. The service is held by QPointer because it can be destroyed while the sheet
// is open.
NetworkBottomSheet::NetworkBottomSheet(QWidget *context, QObject *service,
                                       std::optional<QString> value)
    : OverlayDialog(context ? context->window() : KitPresenter::rootWindow())
    , m_service(service)
    , m_value(std::move(value))
{
    setObjectName(QStringLiteral("networkBottomSheet"));
    QFrame *card = this->card();
    // The fixed width also sets the maximum width, which cardGeometry() takes as the card's width;
    // only the height follows the content.
    card->setFixedWidth(400);
    KitStyle::card(card, 20, KitStyle::sheetFill());

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 24, 10, 20);
    layout->setSpacing(10);

    auto *icon = new QLabel(card);
    icon->setObjectName(QStringLiteral("networkSheetIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(KitIcons::pixmap(reportsMissingConnection() ? QStringLiteral("wifi_off")
                                                                : QStringLiteral("warning"),
                                     ColorClass::color(ColorClass::red), 45, devicePixelRatioF()));
    layout->addWidget(icon);

    // Black on the light card; on the dark card black would not read.
    const QColor ink = KitStyle::ink();
    m_title = CommonHelper::CommonTextboldcenter(QString(), ink, 16, card);
    m_title->setObjectName(QStringLiteral("networkSheetTitle"));
    // Word wrap makes the card's height depend on its width, so a longer translation makes the
    // card taller.
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    m_text = CommonHelper::CommonTextleftCenter(QString(), ink, 16, card);
    m_text->setObjectName(QStringLiteral("networkSheetText"));
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    layout->addSpacing(6);

    // The task retry() returns is dropped here; the coroutine still runs to its end by itself.
    m_retry = CommonHelper::buttonRed(QStringLiteral("Retry"), [this] { retry(); }, card);
    m_retry->setObjectName(QStringLiteral("networkSheetRetry"));
    layout->addWidget(m_retry);

    // Comes last because it writes into both labels, which were made without text.
    retranslateUi();
}

NetworkBottomSheet *NetworkBottomSheet::open(QWidget *context, QObject *service,
                                             std::optional<QString> value)
{
    auto *sheet = new NetworkBottomSheet(context, service, std::move(value));
    // Read by done(), which then deletes the sheet, so the returned pointer is valid only until
    // the sheet closes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->showOver();
    return sheet;
}

void NetworkBottomSheet::openOver(QObject *context, QObject *service, std::optional<QString> value)
{
    auto *widget = qobject_cast<QWidget *>(context);
    if (!widget)
        widget = qobject_cast<QWidget *>(UiBridge::windowContext());
    // With neither a widget nor a window to stand over, no sheet is made.
    if (widget)
        open(widget, service, std::move(value));
}

void NetworkBottomSheet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OverlayDialog::changeEvent(event);
}

void NetworkBottomSheet::retranslateUi()
{
    if (reportsMissingConnection()) {
        m_title->setText(S::of().no_internet_connection());
        m_text->setText(S::of().please_check_your_internet_settings_and_try_again());
    } else {
        m_title->setText(S::of().error());
        m_text->setText(QStringLiteral("Something went wrong"));
    }
}

QCoro::Task<> NetworkBottomSheet::retry()
{
    // A second click is dropped both during the check and during the delay after it.
    if (m_trying)
        co_return;
    m_trying = true;
    // The sheet can be deleted while the coroutine is suspended, so no member may be touched after
    // the await before this pointer is tested.
    const QPointer<NetworkBottomSheet> self(this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    LoadingOverlay::show(QStringLiteral("Please Wait!"));
    // On the application's clock; a sheet closed meanwhile still takes the indicator down.
    AppTimer::singleShot(retryDelayMilliseconds, qApp, [self, online] {
        LoadingOverlay::dismiss();
        if (self)
            self->finishRetry(online);
    });
}

void NetworkBottomSheet::finishRetry(bool online)
{
    // Cleared before the branch, so that the sheet staying open offline can retry again.
    m_trying = false;
    if (!online) {
        AppToast::showToast(QStringLiteral("Retry"));
        return;
    }
    // Copied to a local because accept() runs connected slots and may schedule the sheet's
    // deletion. If the service is gone, or is no OpeningStepService, the cast gives null and
    // nothing restarts.
    const QPointer<QObject> service = m_service;
    accept();
    if (auto *step = dynamic_cast<OpeningStepService *>(service.data()))
        step->runOpeningStep();
}
