// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "showcustomalert.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ShowCustomAlert::ShowCustomAlert(QWidget *window, const QString &title, const QString &content,
                                 std::function<void()> okAction)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("customAlert"));
    const int windowWidth = window ? window->width() : 600;
    QFrame *card = this->card();
    card->setStyleSheet(QStringLiteral("QFrame#overlayCard { background: white; border-radius: %1px; }")
                            .arg(qMax(2, windowWidth * 2 / 100)));

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 8);
    auto *titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("customAlertTitle"));
    titleLabel->setStyleSheet(QStringLiteral("color: #1565C0; font-weight: bold; font-size: 18px; "
                                             "font-family: 'Open Sans'; background: transparent;"));
    layout->addWidget(titleLabel);
    auto *rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #BDBDBD;"));
    layout->addWidget(rule);
    auto *contentLabel = new QLabel(content, card);
    contentLabel->setObjectName(QStringLiteral("customAlertContent"));
    contentLabel->setWordWrap(true);
    contentLabel->setStyleSheet(QStringLiteral("font-size: 14px; font-family: 'Open Sans'; "
                                               "background: transparent; color: black;"));
    layout->addWidget(contentLabel);

    auto *ok = new QPushButton(QStringLiteral("ok"), card);
    ok->setObjectName(QStringLiteral("customAlertOk"));
    ok->setFlat(true);
    ok->setStyleSheet(QStringLiteral("QPushButton { color: black; border: none; padding: 8px 12px; "
                                     "font-size: 14px; background: transparent; }"));
    connect(ok, &QPushButton::clicked, this, [this, okAction = std::move(okAction)] {
        accept();
        if (okAction)
            okAction();
    });
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(ok);
    layout->addLayout(actions);
}

QRect ShowCustomAlert::cardGeometry() const
{
    const int margin = width() * 4 / 100;
    const int cardWidth = width() - 2 * margin;
    const int height = card()->heightForWidth(cardWidth) > 0 ? card()->heightForWidth(cardWidth)
                                                             : card()->sizeHint().height();
    return QRect(margin, (this->height() - height) / 2, cardWidth, height);
}
