// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The bill details' photos: shown, fetched from the service, downloaded.
#include "billbookdetailsservice.h"
#include "billslog.h"

QCoro::Task<> BillBookDetailsService::showSavedImages() { notifyListeners(); co_return; }
QCoro::Task<> BillBookDetailsService::getTrxImagesById(QString) { co_return; }
void BillBookDetailsService::slotAction(QString) {}
QCoro::Task<> BillBookDetailsService::donwnload1(ImageModel) { co_return; }
QCoro::Task<> BillBookDetailsService::donwnload2(ImageModel) { co_return; }
QCoro::Task<> BillBookDetailsService::donwnload3(ImageModel) { co_return; }
void BillBookDetailsService::downloed1(QString, QString, QString, QString) {}
void BillBookDetailsService::downloed2(QString, QString, QString, QString) {}
void BillBookDetailsService::downloed(QString, QString, QString, QString) {}
void BillBookDetailsService::hideprogress(QString) {}
