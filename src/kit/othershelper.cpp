// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "othershelper.h"

#include "threedotspinner.h"

#include <QVBoxLayout>

// Makes the three-dot spinner, alone or centred on a page of its own.
ThreeDotSpinner *OthersHelper::showLoading(const QColor &color, QWidget *parent)
{
    return new ThreeDotSpinner(color, 16, 1400, parent);
}

QWidget *OthersHelper::loadingPage(const QColor &color, const QString &spinnerName, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    // The page is the parent, so the spinner is deleted with it.
    ThreeDotSpinner *spinner = showLoading(color, page);
    spinner->setObjectName(spinnerName);
    // The alignment keeps the spinner at its own size instead of stretching it over the page.
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}
