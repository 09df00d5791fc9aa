// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitservicedialogs.h"

#include "kitkeys.h"
#include "kitpresenter.h"
#include "kitstyle.h"
#include "overlaydialog.h"

#include <parentclass.h>
#include <servicedialogs.h>

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A context that is null or no widget falls back to the presenter's root window, which can itself
// be null.
QWidget *windowOf(QObject *context)
{
    if (auto *widget = qobject_cast<QWidget *>(context))
        return widget->window();
    return KitPresenter::rootWindow();
}

// The answer comes through a callback, not a return value. With no window to draw in, it is called
// with false before confirm() returns.
void confirm(QObject *context, const QString &title, const QString &cancelText,
             const QString &okText, std::function<void(bool)> answer)
{
    QWidget *window = windowOf(context);
    if (!window) {
        answer(false);
        return;
    }
    auto *dialog = new OverlayDialog(window);
    dialog->setObjectName(QStringLiteral("serviceConfirm"));
    // Nothing here keeps the dialog for reuse; closing it frees it together with its card and
    // buttons.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = dialog->card();
    card->setFixedWidth(360);
    KitStyle::card(card, 16);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 12);
    auto *heading = new QLabel(title, card);
    KitStyle::caption(heading, KitStyle::Caption::Body, ParentClass::changeSize(16), QFont::Bold);
    layout->addWidget(heading);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *cancel = new QPushButton(cancelText, card);
    cancel->setObjectName(QStringLiteral("serviceConfirmCancel"));
    KitStyle::textButton(cancel, ParentClass::changeSize(15));
    auto *ok = new QPushButton(okText, card);
    ok->setObjectName(QStringLiteral("serviceConfirmOk"));
    KitKeys::setDefaultButton(dialog, ok);
    KitStyle::textButton(ok, ParentClass::changeSize(15));
    actions->addWidget(cancel);
    actions->addWidget(ok);
    layout->addLayout(actions);
    // Both buttons only end the dialog. The answer is given in one place, from finished().
    QObject::connect(cancel, &QPushButton::clicked, dialog, &OverlayDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &OverlayDialog::accept);
    // The callback is captured by value, since the signal can come after confirm() has returned
    // and its parameters are gone. A result other than Accepted counts as a refusal.
    QObject::connect(dialog, &OverlayDialog::finished, dialog,
                     [answer](int result) { answer(result == OverlayDialog::Accepted); });
    dialog->showOver();
}

} // namespace

void KitServiceDialogs::install()
{
    ServiceDialogs::setOpenFile([](QObject *context, const QString &group, const QStringList &extensions) {
        QStringList patterns;
        for (const QString &extension : extensions)
            patterns.append(QStringLiteral("*.") + extension);
        // Builds the filter form QFileDialog reads: the group "Images" with "png" and "jpg" gives
        // "Images (*.png *.jpg)". The extensions therefore come without their dot.
        const QString filter = group + QStringLiteral(" (") + patterns.join(u' ') + u')';
        // Blocks until the user has chosen; cancelling gives an empty string.
        return QFileDialog::getOpenFileName(windowOf(context), QString(), QString(), filter);
    });
    ServiceDialogs::setConfirm(confirm);
}
