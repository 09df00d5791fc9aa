// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "splashscreen.h"

#include "homescreen.h"

#include <loginservice.h>
#include <qrclass.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <commonservice.h>
#include <navigator.h>
#include <parentclass.h>
#include <providertree.h>

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kLogoHeight = 140;
constexpr int kSideMargin = 10;
} // namespace

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent)
    , m_logo(QStringLiteral(":/assets/images/logo.png"))
{
    setObjectName(QStringLiteral("splashScreen"));
}

void SplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_startsOnShow && !m_started) {
        m_started = true;
        getda();
    }
}

void SplashScreen::getda()
{
    startFallback();
    // The routing reads `phone` before the bootstrap may clear the store.
    loginOrHome();
    ParentClass::ParentData(); // not awaited
    // Once this step is over: the picker's lists follow the catalogue the
    // bootstrap refills.
    QTimer::singleShot(0, this, [] {
        if (CommonService *common = ProviderTree::of<CommonService>())
            common->setData();
    });
}

void SplashScreen::startFallback()
{
    AppTimer::singleShot(30000, this, [this] {
        if (!isStillShown())
            return;
        AppTimer::singleShot(3000, this, [] { replaceAllWith(loginScreen()); });
    });
}

void SplashScreen::loginOrHome()
{
    // Only the two preferences decide; the network plays no part.
    if (!AppSharedPref::getInfo(QStringLiteral("phone")).isEmpty()) {
        AppTimer::singleShot(2000, this, [] {
            if (!AppSharedPref::getInfo(QStringLiteral("username")).isEmpty())
                replaceAllWith(new HomeScreen);
            else
                replaceAllWith(loginScreen());
        });
    } else {
        AppTimer::singleShot(3000, this, [] { replaceAllWith(loginScreen()); });
    }
}

bool SplashScreen::isStillShown() const
{
    const Navigator *navigator = GlobalKey::navigatorKey();
    return navigator && navigator->contains(this);
}

void SplashScreen::replaceAllWith(QWidget *screen)
{
    if (Navigator *navigator = GlobalKey::navigatorKey())
        navigator->pushAndRemoveAll(screen);
    else
        delete screen;
}

// The login screen on the application's services.
QWidget *SplashScreen::loginScreen()
{
    auto *screen = new QrClass;
    screen->setService(ProviderTree::of<LoginService>());
    screen->setCommonService(ProviderTree::of<CommonService>());
    return screen;
}

void SplashScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scaledLogo = m_logo.isNull() ? QPixmap()
                                   : m_logo.scaledToHeight(kLogoHeight * devicePixelRatioF(),
                                                           Qt::SmoothTransformation);
    m_scaledLogo.setDevicePixelRatio(devicePixelRatioF());
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_scaledLogo.isNull())
        return;
    // A box as wide as the window less 10 on each side, 140 high; the logo
    // fills its height and is centred in it.
    const QRect box(kSideMargin, (height() - kLogoHeight) / 2, width() - 2 * kSideMargin, kLogoHeight);
    const QSizeF logical = m_scaledLogo.deviceIndependentSize();
    const QPointF at(box.left() + (box.width() - logical.width()) / 2, box.top());
    painter.setClipRect(box);
    painter.drawPixmap(at, m_scaledLogo);
}
