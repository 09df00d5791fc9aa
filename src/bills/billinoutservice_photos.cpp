// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The editor's photos: picked, removed, shown.
#include "billinoutservice.h"

QCoro::Task<> BillInOutService::getImages() { co_return; }
QCoro::Task<> BillInOutService::showSavedImages() { co_return; }
void BillInOutService::picOneDeleteDialog(QPointer<QObject>) {}
void BillInOutService::picTwoDeleteDialog(QPointer<QObject>) {}
void BillInOutService::picThreeDeleteDialog(QPointer<QObject>) {}
QCoro::Task<> BillInOutService::picOnedlt() { co_return; }
QCoro::Task<> BillInOutService::picTwodlt() { co_return; }
QCoro::Task<> BillInOutService::picThreedlt() { co_return; }
QCoro::Task<> BillInOutService::donwnload1(ImageModel) { co_return; }
QCoro::Task<> BillInOutService::donwnload2(ImageModel) { co_return; }
QCoro::Task<> BillInOutService::donwnload3(ImageModel) { co_return; }
