// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitpresenter.h"

#include "accessdenieddialog.h"

#include <helperfunctions.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
KitPresenter *s_presenter = nullptr;
}

void KitPresenter::install(QWidget *root)
{
    if (!s_presenter) {
        s_presenter = new KitPresenter();
        UiBridge::setPresenter(s_presenter);
    }
    s_presenter->m_root = root;
}

QWidget *KitPresenter::rootWindow()
{
    if (s_presenter && s_presenter->m_root)
        return s_presenter->m_root;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible() && w->isWindow())
            return w;
    return nullptr;
}

void KitPresenter::showAlert(QObject *context, const QString &title, const QString &content)
{
    HelperFunctions::showAlert(context, title, {}, {}, content);
}

void KitPresenter::showProgress()
{
    QWidget *root = rootWindow();
    if (!root || m_progress)
        return;
    auto *veil = new QWidget(root);
    veil->setObjectName(QStringLiteral("progressIndicator"));
    veil->setAttribute(Qt::WA_DeleteOnClose);
    veil->setStyleSheet(QStringLiteral("background: rgba(0,0,0,80);"));
    auto *layout = new QVBoxLayout(veil);
    auto *label = new QLabel(QStringLiteral("…"), veil);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 24px; background: transparent;"));
    layout->addWidget(label);
    veil->setGeometry(root->rect());
    veil->show();
    veil->raise();
    m_progress = veil;
}

void KitPresenter::hideProgress()
{
    if (m_progress)
        m_progress->close();
}

void KitPresenter::showSnackBar(const QString &text)
{
    QWidget *root = rootWindow();
    if (!root)
        return;
    auto *bar = new QLabel(text, root);
    bar->setObjectName(QStringLiteral("snackBar"));
    bar->setAttribute(Qt::WA_DeleteOnClose);
    bar->setStyleSheet(QStringLiteral("background: black; color: white; padding: 14px;"));
    bar->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    const int height = bar->sizeHint().height();
    bar->setGeometry(0, root->height() - height, root->width(), height);
    bar->show();
    bar->raise();
    QTimer::singleShot(4000, bar, &QWidget::close);
}

void KitPresenter::showAccessDenied()
{
    AccessDeniedDialog::open(rootWindow());
}
