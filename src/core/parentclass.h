// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// The shared utility class. One class of static operations whose families are
// defined in the library that owns them, one .cpp per area:
//   core: parentclass_dates.cpp, parentclass_logs.cpp, parentclass_access.cpp
//   kit:  parentclass_kit.cpp (dialogs, font sizes)
class ParentClass
{
public:
    ParentClass() = delete;

    // Dates, offline ids and initials (parentclass_dates.cpp).
    static QString current_date_time();
    static QString current_second();
    static QString newOfflineId();
    static QString formateDate(const QString &text);
    static QString dateFormat(const QString &sourcePattern, const QString &targetPattern,
                              const QString &text);
    static QString dateFormat_month_eng(const QString &sourcePattern,
                                        const QString &targetPattern, const QString &text);
    static QString dateFormat_month_engs(const QString &text);
    static QString charAt(const QString &text);
    static QString readTimestamp(qint64 microsecondsSinceEpoch);

    // Failure logs to the service (parentclass_logs.cpp). Started, never awaited.
    static QCoro::Task<> api_logs(QString endpoint, QString failureText);
    static QCoro::Task<> sendServerError(QString label, QString failureText);

    // Access rights (parentclass_access.cpp).
    static QCoro::Task<QString> getAccess();
    static QCoro::Task<> getAccessFromFirebase();
    static bool canWrite(const QString &access); // add, edit, save, mark
    static bool canDelete(const QString &access);

    // UI kit family (kit: parentclass_kit.cpp).
    static void showToast(); // the "Access Denied" dialog
    static int changeSize(int size);
    static int loadfourtentenSize();
};
