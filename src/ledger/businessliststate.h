// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <pagewalker.h>

#include <QJsonArray>
#include <QList>
#include <QString>

// The business list, the switch and the entry download.
struct BusinessListState
{
    // The businesses of the device other than the current one, each with its
    // party count in `count`.
    QList<CommonModel> businessList;
    QString currentName;
    qint64 currentCount = 0;
    // The delete confirmation's field.
    QString confirmText;

    // The business a click or a deletion chose; the download works on it.
    CommonModel selectedBusiness;
    // One download at a time: while set, clicks on businesses are ignored.
    bool downloading = false;
    // The body every page of the download posts: [{"client_id": [ids]}].
    QJsonArray downloadBody;
    // The page the last renewal repeated; a second 401 on it ends the download.
    QString renewedPage;
    bool renewed = false;
    PageWalker pages;
};
