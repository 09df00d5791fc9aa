// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "qrclass.h"

#include <logsafety.h>
#include <remoteconfig.h>

#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSvgWidget>
#include <QUrl>
#include <QVBoxLayout>

QrClass::QrClass(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#loginScreen { background: white; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(14);

    auto *logo = new QSvgWidget(QStringLiteral(":/assets/svg/logoName.svg"), this);
    logo->setFixedSize(270, 64);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(18);

    auto *title = new QLabel(QStringLiteral("Log in"), this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #101828; font-family: 'Open Sans'; font-size: 22px; "
                                        "font-weight: 700;"));
    layout->addWidget(title);

    auto *note = new QLabel(QStringLiteral("Signing in with a QR code or a phone number is not built yet."),
                            this);
    note->setObjectName(QStringLiteral("notBuiltYet"));
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #667085; font-family: 'Open Sans'; font-size: 14px;"));
    layout->addWidget(note);

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("loginNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: #101828; font-family: 'Open Sans'; font-size: 16px; "
                                           "font-weight: 700;"));
    m_notice->hide();
    layout->addWidget(m_notice);

    m_linkButton = new QPushButton(this);
    m_linkButton->setObjectName(QStringLiteral("loginLinkButton"));
    m_linkButton->setCursor(Qt::PointingHandCursor);
    m_linkButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #E74425; border: none; border-radius: 10px; "
        "font-family: 'Open Sans'; font-size: 14px; font-weight: 700; padding: 10px 22px; }"));
    m_linkButton->hide();
    connect(m_linkButton, &QPushButton::clicked, this, &QrClass::openLink);
    layout->addWidget(m_linkButton, 0, Qt::AlignHCenter);

    checkupdate(); // not awaited
}

QCoro::Task<> QrClass::checkupdate()
{
    const QPointer<QrClass> self(this);
    const RemoteConfig::Result result = co_await RemoteConfig::read(RemoteConfig::Reader::Login);
    if (!self)
        co_return; // the values are stored; nobody shows them
    if (result.linkText)
        m_noticeTitle = *result.linkText;
    if (result.alertText)
        m_linkLabel = *result.alertText;
    if (result.webLink)
        m_link = *result.webLink;
    showNotice();
}

void QrClass::showNotice()
{
    m_notice->setText(m_noticeTitle);
    m_notice->setVisible(!m_noticeTitle.isEmpty());
    m_linkButton->setText(m_linkLabel);
    m_linkButton->setVisible(!m_linkLabel.isEmpty() && RemoteConfig::isOpenableLink(m_link));
    emit noticeChanged();
}

void QrClass::openLink()
{
    if (!RemoteConfig::isOpenableLink(m_link) || !QDesktopServices::openUrl(QUrl(m_link.trimmed())))
        qDebug().noquote() << "Could not launch " + LogSafety::stripQuery(m_link);
}
