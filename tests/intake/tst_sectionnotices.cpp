// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Which of the customers section's parts hear of a change: an entry another
// device made, arriving by each road against the stand-in, reloads the open
// ledger and the party list once each; a change of the business report
// reloads neither.
#include "intakefixture.h"

#include <businessreportservice.h>
#include <homeclassservice.h>
#include <ledgerlistmodel.h>
#include <partylistmodel.h>

#include <apptimer.h>

#include <s.h>

#include <QSignalSpy>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

const QString kTime = QStringLiteral("2024-05-01 09:00:00");
const QString kFeed = QStringLiteral("/v2/users/fetchData/77");

QJsonObject partyRecord()
{
    return {{"id", 21},          {"offline_id", "OFFP21"}, {"business_id", 11},
            {"device_id", "dev-other"}, {"name", "Ali"}, {"phone", ""}, {"country_code", ""},
            {"phone2", ""},      {"type", 0},  {"cnic", ""},   {"amount", ""}, {"subamount", ""},
            {"paydate", ""},     {"notifications", ""}, {"sPath", ""}, {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

QJsonObject entryRecord()
{
    return {{"id", 501},         {"offline_id", "OFFT501"}, {"fb_key", ""},
            {"client_id", 21},   {"device_id", "dev-other"}, {"amount", "50"},
            {"subamount", "0"},  {"notes", ""}, {"bill", ""}, {"date", "2024-05-02 10:00:00"},
            {"sms", 0},          {"ref", ""},   {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

// The account as the service holds it for the re-download: this business,
// its party and the other device's entry.
QJsonObject accountSeed()
{
    return {{"businesses", QJsonArray{QJsonObject{{"id", 11}, {"name", "Shop"}}}},
            {"clients", QJsonObject{{"11", QJsonArray{partyRecord()}}}},
            {"transactions", QJsonObject{{"11", QJsonArray{entryRecord()}}}}};
}

} // namespace

class tst_SectionNotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        S::load(QStringLiteral("en"));
        QVERIFY(f.start());
    }
    void init();
    void cleanup();

    void whoHears_data();
    void whoHears();

private:
    // The change by `road`; false when it did not end.
    bool play(const QString &road);

    IntakeFixture f;
    std::unique_ptr<HomeClassService> m_service;
};

void tst_SectionNotices::init()
{
    AppTimer::setManual(true);
    QVERIFY(f.renew(accountSeed()));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("Rs"));
    const qint64 business = IntakeFixture::insert(
        QStringLiteral("Business"), {{"user_id", 77}, {"name", "Shop"}, {"serverId", 11}, {"fb_id", "OFFB11"},
                                     {"offlineId", "OFFB11"}, {"isSynced", 1}, {"isDeleted", 0}, {"trxDone", 1},
                                     {"created_at", kTime}, {"updated_at", kTime}});
    IntakeFixture::insert(QStringLiteral("Clients"),
                          {{"business_id", business}, {"name", "Ali"}, {"serverId", 21},
                           {"fb_id", "OFFB11/Clients/OFFP21"}, {"offlineId", "OFFP21"}, {"isSynced", 1},
                           {"isDeleted", 0}, {"created_at", kTime}, {"updated_at", kTime}});
    Session::businessId = QString::number(business);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Shop"));

    // The section as it starts: the list's load opens the first party's ledger.
    m_service = std::make_unique<HomeClassService>();
    m_service->startSection(nullptr);
    QVERIFY(QTest::qWaitFor([this] { return !m_service->ledgerPartyId.isEmpty(); }));
    QCOMPARE(m_service->ledger.entryCount, qint64(0));
}

void tst_SectionNotices::cleanup()
{
    m_service.reset();
    f.finish();
    AppTimer::setManual(false);
}

bool tst_SectionNotices::play(const QString &road)
{
    if (road == QLatin1String("business report")) {
        m_service->showBusinessReport();
        AppTimer::advance(300);
        m_service->businessReport().search(QStringLiteral("Ali"));
        m_service->closeBusinessReport();
        return true;
    }
    if (road == QLatin1String("live event")) {
        QCoro::waitFor(ParentClass::startSocket());
        AppTimer::advance(3000);
        // The receiver's "init" emits: it listens.
        if (!QTest::qWaitFor([this] { return f.service.socketEvents().size() == 2; }, Settle::kTimeoutMs))
            return false;
        return f.service.playChange(QStringLiteral("Transaction"), QJsonArray{entryRecord()})
               && QTest::qWaitFor([this] { return m_service->ledger.entryCount == 1; }, Settle::kTimeoutMs);
    }
    if (road == QLatin1String("change feed"))
        return f.service.playChange(QStringLiteral("Transaction"), QJsonArray{entryRecord()})
               && IntakeFixture::readFeed();
    // The re-download in the background, as a start after days away runs it.
    AllData::getBusinessClientsByUser(AllData::Mode::Background); // not awaited
    return QTest::qWaitFor([] { return !AllData::catchUpRunning; }, Settle::kTimeoutMs) && Settle::networkIdle();
}

void tst_SectionNotices::whoHears_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("ledger");    // the open ledger's reloads
    QTest::addColumn<int>("partyList"); // the party list's
    QTest::addColumn<qint64>("entries");
    QTest::addColumn<bool>("report"); // the business report told its pane
    QTest::newRow("business report change") << "business report" << 0 << 0 << qint64(0) << true;
    QTest::newRow("live event") << "live event" << 1 << 1 << qint64(1) << false;
    QTest::newRow("change feed") << "change feed" << 1 << 1 << qint64(1) << false;
    QTest::newRow("re-download") << "re-download" << 1 << 1 << qint64(1) << false;
}

void tst_SectionNotices::whoHears()
{
    QFETCH(QString, road);
    // A reload empties a list and fills it again: the fills count.
    int ledger = 0;
    int partyList = 0;
    QObject counting;
    for (auto [model, count] : {std::pair<QAbstractItemModel *, int *>{m_service->ledgerListModel(), &ledger},
                                std::pair<QAbstractItemModel *, int *>{m_service->partyListModel(), &partyList}}) {
        connect(model, &QAbstractItemModel::modelReset, &counting, [model, count] {
            if (model->rowCount() > 0)
                ++*count;
        });
    }
    QSignalSpy report(&m_service->businessReport(), &BusinessReportService::changed);
    QVERIFY(play(road));
    QVERIFY(Settle::busDelivered());
    QTEST(m_service->ledger.entryCount, "entries");
    QTEST(ledger, "ledger");
    QTEST(partyList, "partyList");
    QTEST(report.count() > 0, "report");
}

QTEST_MAIN(tst_SectionNotices)
#include "tst_sectionnotices.moc"
