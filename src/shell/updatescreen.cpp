// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "updatescreen.h"
#include "shelllog.h"

#include "windowmanager.h"

#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitstyle.h>

#include <appsharedpref.h>
#include <logsafety.h>
#include <parentclass.h>
#include <remoteconfig.h>

#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Covers the widget with a veil and shows a fixed square card with a message, an optional button
// that opens a link, and a close control. The message comes in through the constructor, but the
// two flags are read from the stored preferences once, on the first show or on the first close,
// whichever comes first. The update flag decides whether the button is visible. The priority flag
// decides whether closing ends the process or only closes the widget.
constexpr int kCard = 500;
} // namespace

UpdateScreen::UpdateScreen(const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
{
    setObjectName(QStringLiteral("updateScreen"));

    auto *card = new DecoratedBox(CommonHelper::boxDecoration(), this);
    m_card = card;
    m_card->setObjectName(QStringLiteral("updateCard"));
    m_card->setFixedSize(kCard, kCard);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addStretch();
    auto *warning = new QSvgWidget(QStringLiteral(":/assets/svg/ic_warning.svg"), m_card);
    warning->setObjectName(QStringLiteral("updateWarning"));
    warning->setFixedSize(80, 80);
    column->addWidget(warning, 0, Qt::AlignHCenter);
    column->addSpacing(20);

    m_text = new QLabel(m_message, m_card);
    m_text->setObjectName(QStringLiteral("updateMessage"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    // Markup in the message is shown as typed and not rendered.
    m_text->setTextFormat(Qt::PlainText);
    KitStyle::caption(m_text, KitStyle::Caption::Body, ParentClass::changeSize(16), QFont::Bold);
    column->addWidget(m_text);
    column->addSpacing(30);

    m_updateButton = new QPushButton(QStringLiteral("Update"), m_card);
    m_updateButton->setObjectName(QStringLiteral("updateButton"));
    m_updateButton->setFixedSize(100, 40);
    KitStyle::filledButton(m_updateButton, 14, 10);
    // Stays hidden until readState() finds the update flag set.
    m_updateButton->hide();
    connect(m_updateButton, &QPushButton::clicked, this, &UpdateScreen::openUpdateLink);
    column->addWidget(m_updateButton, 0, Qt::AlignHCenter);
    column->addStretch();

    m_close = new QToolButton(m_card);
    m_close->setObjectName(QStringLiteral("updateClose"));
    m_close->setIcon(QIcon(QStringLiteral(":/assets/svg/ic_close.svg")));
    m_close->setIconSize(QSize(25, 25));
    m_close->setFixedSize(25, 25);
    m_close->setAutoRaise(true);
    m_close->setAccessibleName(QStringLiteral("Close"));
    KitStyle::iconButton(m_close);
    // The corner is the card's right one in both directions.
    const QRect box = card->boxRect();
    // QRect::right() is left + width - 1, so the + 1 restores the true edge. A box 500 wide at x 0
    // has right() 499, and the button lands at 499 + 1 - 20 - 25 = 455, which leaves 20 free
    // beside it.
    m_close->move(box.right() + 1 - 20 - 25, box.top() + 20);
    connect(m_close, &QToolButton::clicked, this, &UpdateScreen::closeNotice);
}

// Until this has run, offersUpdate() and isPriority() answer false, whatever is stored.
void UpdateScreen::readState()
{
    m_stateRead = true;
    m_update = AppSharedPref::getboll(QStringLiteral("update"));
    m_priority = AppSharedPref::getboll(QStringLiteral("priority"));
    m_updateButton->setVisible(m_update);
}

void UpdateScreen::showEvent(QShowEvent *event)
{
    if (!m_stateRead)
        readState();
    QWidget::showEvent(event);
}

void UpdateScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::heavyVeil());
}

void UpdateScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A parent narrower than the card gives a negative offset, so both sides are cut equally: a
    // width of 400 puts the card at -50.
    m_card->move((width() - kCard) / 2, (height() - kCard) / 2);
}

void UpdateScreen::openUpdateLink()
{
    // Read at the click, so a link stored after the screen opened is the one used.
    const QString link = AppSharedPref::getInfo(QStringLiteral("updateLink"));
    // Only a web address leaves the application; the link comes from the network.
    if (!RemoteConfig::isOpenableLink(link) || !QDesktopServices::openUrl(QUrl(link.trimmed())))
        qCDebug(lcShell).noquote()
            << QStringLiteral("Could not launch ") + LogSafety::stripQuery(link);
}

void UpdateScreen::closeNotice()
{
    // A close before the first show would otherwise find m_priority at its default false and skip
    // the exit.
    if (!m_stateRead)
        readState();
    if (m_priority) {
        WindowManager::endProcess(0);
        // endProcess() can come back, since exit() only asks the event loop to stop; the return
        // keeps close() from running too.
        return;
    }
    close(); // the navigator takes the page off
}
