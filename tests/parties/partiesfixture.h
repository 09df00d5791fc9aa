// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <accessdenieddialog.h>
#include <appsharedpref.h>
#include <commonservice.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <kitpresenter.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <QWidget>
#include <QtTest>

// Types `text` into `widget` a character at a time, any script (QTest's
// key clicks take Latin-1 only).
inline void typeText(QWidget *widget, const QString &text)
{
    // The key code is 0 and the character travels in the event's text, so no key has to exist for
    // it. sendEvent() delivers before it returns, which lets the events live on the stack.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// One signed-in account with one business ("Shop", record path "biz") in a
// fresh database, the messages recorded, and a window the "Access Denied"
// dialog opens over.
class PartiesFixture
{
public:
    PartiesFixture()
    {
        m_window.resize(480, 760);
        KitPresenter::install(&m_window);
        // Set after KitPresenter::install(), so the recorder is the presenter in force. It is
        // passed by address, so the fixture must stay in place while messages can arrive.
        UiBridge::setPresenter(&messages);
    }

    // Called before each test. The order matters: the old database is closed first, and the
    // business goes in only after the environment has been renewed.
    void renew()
    {
        SQLHelper::closeForTesting();
        m_env.renew();
        Session::reset();
        Session::phone = QStringLiteral("923001112223");
        // Reported as offline, so saves are tested on their local rows.
        HelperFunctions::setConnectivityOverride(false);
        CommonService::dialCodeGlobal = QStringLiteral("+92");
        FirebaseData::startedSteps.clear();
        // Read and write without the "d" that deleting needs.
        AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
        messages.messages.clear();
        closeAccessDialogs();
        // The new row's id is kept as text, the form in which Session holds it and parties() binds
        // it.
        businessId = QString::number(SQLHelper::insertBusiness(
            1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"),
            QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("Pakistan Rupee-₨"),
            QStringLiteral("biz")));
        Session::businessId = businessId;
    }

    void finish()
    {
        closeAccessDialogs();
        SQLHelper::closeForTesting();
    }

    int accessDialogs() const { return int(m_window.findChildren<AccessDeniedDialog *>().size()); }
    void closeAccessDialogs()
    {
        // Deletes at once and not through the event loop, so accessDialogs() reads 0 straight
        // afterwards.
        qDeleteAll(m_window.findChildren<AccessDeniedDialog *>());
    }

    // Values fill the ? marks in order. A failing statement is logged and gives false, so callers
    // should check the result.
    static bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(SQLHelper::db());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
        qWarning() << "test statement failed:" << sql << query.lastError().text();
        return false;
    }

    // Every live party of the business, oldest first, with the columns the saves write.
    QList<QVariantMap> parties() const
    {
        QList<QVariantMap> rows;
        QSqlQuery query(SQLHelper::db());
        // isDeleted may be NULL in a row that was never deleted, so NULL counts as live just like
        // 0.
        query.prepare(QStringLiteral(
            "SELECT id, name, phone, type, notification, fb_id, offlineId, isSynced, isEdited "
            "FROM Clients WHERE business_id = ? AND (isDeleted IS NULL OR isDeleted = 0) ORDER BY id"));
        query.addBindValue(businessId);
        // If this fails, next() finds no row and the caller gets an empty list.
        query.exec();
        while (query.next()) {
            QVariantMap row;
            // These names must match the SELECT list above; a name missing there would give an
            // invalid value.
            for (const char *name : {"id", "name", "phone", "type", "notification", "fb_id",
                                     "offlineId", "isSynced", "isEdited"})
                row.insert(QLatin1String(name), query.value(QLatin1String(name)));
            rows.append(row);
        }
        return rows;
    }

    RecordingPresenter messages;
    QString businessId;

private:
    TestEnv m_env;
    QWidget m_window;
};
