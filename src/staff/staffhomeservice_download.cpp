// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The staff home's side of the first download: the steps are StaffDownload's;
// the service follows its spinner, runs its opening step again when the book
// is stored and offers Retry when a download ends badly.
#include "staffhomeservice.h"

#include "staffdownload.h"

#include <uibridge.h>

StaffDownload *StaffHomeService::download()
{
    if (auto *existing = findChild<StaffDownload *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto *download = new StaffDownload(this);
    download->showErrorSheet = [this] {
        emit networkSheetRequested(UiBridge::windowContext(), std::nullopt);
    };
    connect(download, &StaffDownload::changed, this, [this, download] {
        loading = download->loading;
        notifyListeners();
    });
    connect(download, &StaffDownload::finished, this, [this] {
        onCreate(); // not awaited
    });
    return download;
}

QCoro::Task<> StaffHomeService::getStaffPaginatedByBusinessId()
{
    // Empties its member list and position, then asks for the first page
    // (or waits for the download of this business that runs already).
    download()->start();
    co_return;
}
