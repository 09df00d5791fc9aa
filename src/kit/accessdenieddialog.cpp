// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "accessdenieddialog.h"

#include <parentclass.h>
#include <s.h>
#include <session.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AccessDeniedDialog::AccessDeniedDialog(QWidget *window)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("accessDeniedDialog"));
    QFrame *card = this->card();
    card->setFixedWidth(400);
    const bool dark = Session::isDark;
    const QString ink = dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000");
    card->setStyleSheet(QStringLiteral("QFrame#overlayCard { background: %1; border-radius: 20px; }")
                            .arg(dark ? QStringLiteral("#151515") : QStringLiteral("#FFFFFF")));

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("Access Denied"), card);
    title->setObjectName(QStringLiteral("accessDeniedTitle"));
    title->setStyleSheet(QStringLiteral("color: %1; font-family: 'Open Sans'; font-weight: bold; "
                                        "font-size: %2px; background: transparent;")
                             .arg(ink)
                             .arg(ParentClass::changeSize(16)));
    layout->addWidget(title);

    auto *text = new QLabel(QStringLiteral("Contact to the account admin for access"), card);
    text->setObjectName(QStringLiteral("accessDeniedText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-family: 'Open Sans'; font-size: %2px; "
                                       "background: transparent;")
                            .arg(ink)
                            .arg(ParentClass::changeSize(14)));
    layout->addWidget(text);

    auto *ok = new QPushButton(S::of().ok(), card);
    ok->setObjectName(QStringLiteral("accessDeniedOk"));
    ok->setFlat(true);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(QStringLiteral("QPushButton { color: #E74425; font-family: 'Open Sans'; "
                                     "font-size: %1px; border: none; padding: 8px 12px; "
                                     "background: transparent; }")
                          .arg(ParentClass::changeSize(16)));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(ok);
    layout->addLayout(actions);
}

AccessDeniedDialog *AccessDeniedDialog::open(QWidget *window)
{
    auto *dialog = new AccessDeniedDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    return dialog;
}
