// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "closeconfirmdialog.h"

#include "windowmanager.h"

#include <session.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CloseConfirmDialog::CloseConfirmDialog(QWidget *window)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("closeConfirmDialog"));
    QFrame *card = this->card();
    card->setFixedWidth(420);
    const bool dark = Session::isDark;
    card->setStyleSheet(QStringLiteral("QFrame#overlayCard { background: %1; border-radius: 16px; }")
                            .arg(dark ? QStringLiteral("#222222") : QStringLiteral("#FFFFFF")));

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(18);

    auto *title = new QLabel(QStringLiteral("Are you sure you want to close this window?"), card);
    title->setObjectName(QStringLiteral("closeConfirmTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-family: 'Open Sans'; font-size: 16px; "
                                        "font-weight: 700; background: transparent;")
                             .arg(dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#101828")));
    layout->addWidget(title);

    auto button = [card](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, card);
        b->setObjectName(name);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral(
            "QPushButton { color: #E74425; font-family: 'Open Sans'; font-size: 14px; "
            "font-weight: 600; border: none; padding: 8px 14px; background: transparent; }"
            "QPushButton:hover { background: #FFF1EC; border-radius: 6px; }"));
        return b;
    };
    QPushButton *no = button(QStringLiteral("No"), QStringLiteral("closeNo"));
    QPushButton *yes = button(QStringLiteral("Yes"), QStringLiteral("closeYes"));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes, &QPushButton::clicked, this, [this] {
        accept();
        WindowManager::endProcess(0);
    });
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(no);
    actions->addWidget(yes);
    layout->addLayout(actions);
}

CloseConfirmDialog *CloseConfirmDialog::open(QWidget *window)
{
    auto *dialog = new CloseConfirmDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    return dialog;
}
