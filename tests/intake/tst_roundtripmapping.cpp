// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// What one desktop uploads comes back the same to a fresh one: rows written
// as the books write them go up through the automatic upload chain, the
// stand-in serves them, and a second database takes them in through the
// sign-in download, the change feed or the full re-download. Every table
// compares column by column.
#include "intakefixture.h"

#include <apptimer.h>
#include <apputil.h>
#include <firebasedata.h>
#include <itemmodel.h>
#include <ledgerrows.h>
#include <loginservice.h>
#include <settle.h>
#include <uploadframe.h>
#include <uploadhold.h>
#include <uploadvalues.h>
#include <validation.h>

#include <QSignalSpy>

namespace {

using Tables = QHash<QString, QList<QVariantMap>>;

// The local tables the downloads fill, with the columns that are this
// database's own: row ids and the ids of parent rows.
const QList<QPair<QString, QStringList>> &tables()
{
    static const QList<QPair<QString, QStringList>> list = {
        {QStringLiteral("Business"), {}},
        {QStringLiteral("Clients"), {QStringLiteral("business_id")}},
        {QStringLiteral("Transactions"), {QStringLiteral("customer_id")}},
        {QStringLiteral("CashRegister"), {QStringLiteral("businessId")}},
        {QStringLiteral("Invoice"), {QStringLiteral("bId")}},
        {QStringLiteral("Items"), {QStringLiteral("bId")}},
        {QStringLiteral("ItemsDetail"), {QStringLiteral("itemId")}},
        {QStringLiteral("Staff"), {QStringLiteral("bId")}},
        {QStringLiteral("Attendance"), {QStringLiteral("bId"), QStringLiteral("staffId")}},
        {QStringLiteral("Salary"), {QStringLiteral("bId"), QStringLiteral("staffId")}},
        {QStringLiteral("TransactionImages"), {QStringLiteral("trxId")}},
    };
    return list;
}

const QString kStamp = QStringLiteral("2024-03-05 10:00:00");
const QString kDay = QStringLiteral("2024-03-05");

} // namespace

class tst_RoundTripMapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void cleanup()
    {
        UploadFrame::forgetOwedPasses();
        f.finish();
    }

    void comesBackTheSame_data();
    void comesBackTheSame();

private:
    // One desktop's day in every book, written through the books' own inserts.
    void writeDay();
    // A's upload, then B's intake by `road` into a fresh database: the rows of both.
    bool trip(const QString &road);
    static Tables snapshot();
    static QString plain(const QVariant &value);
    // As at start-up: the columns later versions added.
    static void upgrade()
    {
        SQLHelper::ChangeVersion();
        SQLHelper::checkAndAlterTables();
    }
    // B: a fresh database and profile on another device of the same account.
    void becomeSecondDesktop();
    // The differences of one table, ids and parent ids aside; rows by offline id.
    static QStringList differences(const QString &table, const QList<QVariantMap> &a,
                                   const QList<QVariantMap> &b, const QStringList &skip);

    IntakeFixture f;
    QHash<QString, QPair<Tables, Tables>> m_trips; // road -> (A's rows, B's rows)
    QString m_tokenB;
    QString m_laterEdited;  // a ledger entry edited after its upload
    QString m_laterDeleted; // a cash entry deleted after its upload
    QString m_error;
};

void tst_RoundTripMapping::writeDay()
{
    const QString biz = ParentClass::newOfflineId();
    const qint64 business = SQLHelper::insertBusiness(77, QStringLiteral("Al-Noor General Store"),
                                                      QStringLiteral("male"), biz, kStamp,
                                                      QStringLiteral("Pakistan Rupee-₨"), biz);
    const QString b = QString::number(business);
    SQLHelper::updateBusinessPhone(b, QStringLiteral("03001234567"), kStamp);

    const QString partyKey = ParentClass::newOfflineId();
    const QString partyPath = biz + QStringLiteral("/Clients/") + partyKey;
    const QString phone = Validation::dialledPhone(QStringLiteral("+92"), QStringLiteral("03214567890"));
    const QString party = QString::number(SQLHelper::insertClient(b, 0, QStringLiteral("Ahmed Raza"), partyPath, kStamp,
                                                                  phone, partyKey));
    const QString bankKey = ParentClass::newOfflineId();
    SQLHelper::insertBank(b, QStringLiteral("Meezan Bank"), biz + QStringLiteral("/Clients/") + bankKey, kStamp,
                          QStringLiteral("0101-2345678-01"), QStringLiteral("Shop account"), bankKey);

    QString entryPath;
    const auto entry = [&](const QString &gave, const QString &got, const QString &notes) {
        const QString key = ParentClass::newOfflineId();
        entryPath = partyPath + QStringLiteral("/Transactions/") + key;
        return SQLHelper::insertTransaction(party, gave, got, notes, kStamp, entryPath, QString(), kStamp, key);
    };
    const qint64 gave = entry(QStringLiteral("4500"), QStringLiteral("0"), QStringLiteral("Monthly ration_bill_1001"));
    const QString gavePath = entryPath;
    m_laterEdited = QString::number(gave);
    entry(QStringLiteral("0"), QStringLiteral("1250.5"), QStringLiteral("Cash received"));
    const qint64 gone = entry(QStringLiteral("300"), QStringLiteral("0"), QStringLiteral("Wrong entry"));
    SQLHelper::updateTrx(QString::number(gave), QStringLiteral("4600"), QStringLiteral("0"),
                         QStringLiteral("Monthly ration_bill_1001"), kStamp, kStamp, QString());
    SQLHelper::deleteTransactionStatus(QString::number(gone), kStamp);
    SQLHelper::recacheCustomerBalance(party, kStamp);

    const QString cashKey = ParentClass::newOfflineId();
    SQLHelper::insertCashEntry(b, kStamp, 18500, 0, QStringLiteral("Counter sales"),
                               biz + QStringLiteral("/CashRegister/") + cashKey, kStamp, QString(), cashKey);
    const QString cashOutKey = ParentClass::newOfflineId();
    m_laterDeleted = QString::number(SQLHelper::insertCashEntry(
        b, kStamp, 0, 2500.75, QStringLiteral("Electricity_bill_77"),
        biz + QStringLiteral("/CashRegister/") + cashOutKey, kStamp, QString(), cashOutKey));

    const QString billKey = ParentClass::newOfflineId();
    SQLHelper::insertInvoice(b, party, 1001, 12450, QStringLiteral("5 bags basmati"), kStamp,
                             biz + QStringLiteral("/Invoices/") + billKey, kStamp, QString(), billKey);

    const QString itemKey = ParentClass::newOfflineId();
    const qint64 item = SQLHelper::insertItem(business, QStringLiteral("Basmati Rice 5kg"), QStringLiteral("bag"), 1850,
                                              2100, biz + QStringLiteral("/Inventory/") + itemKey, kStamp, itemKey);
    QString movePath;
    const auto move = [&](const QString &in, const QString &out, const QString &rate, const QString &amount,
                          const QString &subamount, const QString &details, const QString &source) {
        const QString key = ParentClass::newOfflineId();
        movePath = biz + QStringLiteral("/Inventory/") + itemKey + QStringLiteral("/Stock/") + key;
        return SQLHelper::insertStock(QString::number(item), in, out, rate, amount, subamount, details, kStamp,
                                      movePath, kStamp, QString(), source, key);
    };
    move(QStringLiteral("50.0"), QStringLiteral("0"), QStringLiteral("1850.0"), QStringLiteral("0"),
         QStringLiteral("92500.0"), QStringLiteral("From Karachi Wholesale"), QStringLiteral("Stock"));
    const qint64 sold = move(QStringLiteral("0"), QStringLiteral("5.0"), QStringLiteral("2100.0"),
                             QStringLiteral("10500.0"), QStringLiteral("0"), QStringLiteral("Bill_bill_1001"),
                             QStringLiteral("Invoice"));
    // The bill's line, as the bill book writes it: its path ends in the
    // bill's offline id, its own offline id is a fresh one.
    ItemModel line;
    line.id = QString::number(item);
    line.fbId = biz + QStringLiteral("/Inventory/") + itemKey;
    line.pickedQty = 3;
    line.unitPrice = 2100;
    SQLHelper::writeItemLines({line}, false, billKey, biz + QStringLiteral("/Invoices/") + billKey, true,
                              QStringLiteral("Invoice"), QStringLiteral("5 bags basmati_bill_1001"), kStamp, kStamp);
    SQLHelper::recountItem(QString::number(item), kStamp);

    const QString staffKey = ParentClass::newOfflineId();
    const qint64 staff = SQLHelper::insertStaff(b, QStringLiteral("Usman Ali"), QStringLiteral("03331234567"),
                                                QStringLiteral("32000"), QStringLiteral("9"), kDay, kStamp,
                                                QStringLiteral("Monthly"), biz + QStringLiteral("/StaffBook/") + staffKey,
                                                kStamp, staffKey, QString());
    const QString s = QString::number(staff);
    const QString staffPath = biz + QStringLiteral("/StaffBook/") + staffKey;
    const QString markKey = ParentClass::newOfflineId();
    SQLHelper::insertStaffAttandance(b, QStringLiteral("1066.67"), QStringLiteral("9"), s, kDay,
                                     staffPath + QStringLiteral("/Attendance/") + markKey, QStringLiteral("p"),
                                     QStringLiteral("1066.67"), markKey);
    const QString payKey = ParentClass::newOfflineId();
    SQLHelper::insertSalary(b, QStringLiteral("5000"), QStringLiteral("Advance for Eid"), kDay, kStamp, s,
                            staffPath + QStringLiteral("/Salary/") + payKey, payKey);

    // A photo of the ledger entry and one of the stock move, files in the photo folder.
    const QString folder = AppUtil::createFolderInAppDocDir();
    const auto photo = [&](qint64 owner, const QString &ownerPath, const QString &name) {
        const QString file = folder + name;
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray("\xff\xd8\xff\xe0 photo ", 11) + name.toUtf8());
        const QString key = ParentClass::newOfflineId();
        SQLHelper::insertTransactionImages(owner, file, ownerPath + QStringLiteral("/Images/") + key, kStamp, key);
    };
    photo(gave, gavePath, QStringLiteral("1765900000001.jpg"));
    photo(sold, movePath, QStringLiteral("1765900000002.jpg"));
}

// A column's value as the books read it: no value (NULL, "null", "", a
// number 0) is one, numbers compare as numbers ("2.0" is 2), and an address
// whose every part is empty is none.
QString tst_RoundTripMapping::plain(const QVariant &value)
{
    const QString text = TextForm::nullToEmpty(TextForm::ofSql(value));
    bool number = false;
    const double figure = text.toDouble(&number);
    if (number)
        return figure == 0 ? QString() : QString::number(figure, 'g', 15);
    if (!text.startsWith(QLatin1Char('{')))
        return text;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().toString().isEmpty())
            return text;
    }
    return QString();
}

Tables tst_RoundTripMapping::snapshot()
{
    Tables out;
    for (const auto &[table, skip] : tables())
        out.insert(table, IntakeFixture::rows(table));
    return out;
}

void tst_RoundTripMapping::becomeSecondDesktop()
{
    SQLHelper::closeForTesting();
    f.env.renew();
    upgrade();
    Session::reset();
    ParentClass::disposeSocket();
    AllData::catchUpRunning = false;
    AllData::businessIdList.clear();
    AllData::clientIdList = {};
    AllData::businessIndex = 0;
    f.service.pointPreferencesAtMe();
    Session::phone = QString::fromLatin1(IntakeFixture::kPhone);
    Session::userId = 77;
    Session::loginToken = m_tokenB;
    Session::isMigrated = true;
    Session::multiDevice = true;
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), m_tokenB);
    AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
    AppSharedPref::saveInfo(QStringLiteral("deviceId"), QStringLiteral("dev-56-78"));
    AppSharedPref::savebollInfo(QStringLiteral("isMigrated"), true);
    AppSharedPref::savebollInfo(QStringLiteral("sync"), true);
}

bool tst_RoundTripMapping::trip(const QString &road)
{
    if (m_trips.contains(road))
        return true;
    m_error.clear();
    if (!f.renew()) {
        m_error = QStringLiteral("the stand-in did not reset");
        return false;
    }
    upgrade();
    // Both desktops signed in before A's day: each has its own token and feed.
    const QString tokenA = f.service.deviceToken(QString::fromLatin1(IntakeFixture::kDeviceId));
    m_tokenB = f.service.deviceToken(QStringLiteral("dev-56-78"));
    if (tokenA.isEmpty() || m_tokenB.isEmpty()) {
        m_error = QStringLiteral("the stand-in handed out no device token");
        return false;
    }
    Session::loginToken = tokenA;
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), tokenA);
    UploadFrame::autoTimeoutMs = 600 * 1000;
    UploadFrame::photoTimeoutMs = 600 * 1000;
    writeDay();
    QSignalSpy chainEnded(&UploadEvents::instance(), &UploadEvents::chainEnded);
    FirebaseData::businessAPI(true); // as at a start
    if (!chainEnded.wait(Settle::kTimeoutMs)) {
        m_error = QStringLiteral("the upload chain did not end");
        return false;
    }
    // Later the same day: an uploaded entry edited, an uploaded cash entry
    // deleted, and the chain sends both again.
    SQLHelper::updateTrx(m_laterEdited, QStringLiteral("4700"), QStringLiteral("0"),
                         QStringLiteral("Monthly ration and tea_bill_1001"), kStamp, kStamp, QString());
    SQLHelper::deleteCashEntry(m_laterDeleted, kStamp);
    chainEnded.clear();
    FirebaseData::businessAPI(true);
    if (!chainEnded.wait(Settle::kTimeoutMs)) {
        m_error = QStringLiteral("the second upload chain did not end");
        return false;
    }
    const Tables a = snapshot();

    becomeSecondDesktop();
    bool ended = false;
    if (road == QLatin1String("sign-in")) {
        LoginService login;
        login.loginNumber = QString::fromLatin1(IntakeFixture::kPhone);
        QSignalSpy finished(&login, &LoginService::loginFinished);
        login.getBusinessClientsByUser();
        ended = finished.wait(Settle::kTimeoutMs) && Settle::networkIdle();
    } else {
        if (road == QLatin1String("change feed"))
            AllData::getMultiDevieData();
        else
            AllData::getBusinessClientsByUser(AllData::Mode::Foreground);
        // The feed's flag covers its request; its kept answer merges in slices after.
        ended = QTest::qWaitFor([] { return !AllData::catchUpRunning && !AllData::mergingKeptAnswers(); },
                                Settle::kTimeoutMs)
                && Settle::networkIdle();
    }
    if (!ended) {
        m_error = road + QStringLiteral(" did not end");
        return false;
    }
    m_trips.insert(road, {a, snapshot()});
    return true;
}

QStringList tst_RoundTripMapping::differences(const QString &table, const QList<QVariantMap> &a,
                                              const QList<QVariantMap> &b, const QStringList &skip)
{
    QStringList out;
    if (a.size() != b.size())
        out.append(QStringLiteral("%1: %2 rows on A, %3 on B").arg(table).arg(a.size()).arg(b.size()));
    for (const QVariantMap &row : a) {
        const QString offlineId = TextForm::ofSql(row.value(QStringLiteral("offlineId")));
        const auto other = std::find_if(b.cbegin(), b.cend(), [&](const QVariantMap &r) {
            return TextForm::ofSql(r.value(QStringLiteral("offlineId"))) == offlineId;
        });
        if (other == b.cend()) {
            out.append(QStringLiteral("%1 %2: not on B").arg(table, offlineId));
            continue;
        }
        for (auto col = row.cbegin(); col != row.cend(); ++col) {
            if (col.key() == QLatin1String("id") || skip.contains(col.key()))
                continue;
            QString mine = plain(col.value());
            QString theirs = plain(other->value(col.key()));
            // A bill's number reads from its details' suffix or its own column alike.
            if (table == QLatin1String("Invoice") && col.key() == QLatin1String("details")) {
                mine = LedgerRows::splitNotes(mine).details;
                theirs = LedgerRows::splitNotes(theirs).details;
            }
            // The service keeps a party's balance cache as its figures; the
            // currency symbol before them is each device's own.
            if (table == QLatin1String("Clients")
                && (col.key() == QLatin1String("amount") || col.key() == QLatin1String("subamount"))) {
                mine = plain(UploadValues::cleanBalance(mine));
                theirs = plain(UploadValues::cleanBalance(theirs));
            }
            if (mine != theirs)
                out.append(QStringLiteral("%1 %2 %3: A \"%4\", B \"%5\"").arg(table, offlineId, col.key(), mine, theirs));
        }
    }
    return out;
}

void tst_RoundTripMapping::comesBackTheSame_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("skip");
    // Columns no road carries: the service stamps the times of what it keeps;
    // the edit mark, the server time and the photo count are this device's
    // own bookkeeping (a count is -1 until the book counts it).
    const QStringList own = {QStringLiteral("created_at"), QStringLiteral("updated_at"), QStringLiteral("isEdited"),
                             QStringLiteral("serverTime"), QStringLiteral("ImageCount")};
    // What the upload does not carry: a bill's party, the moment a salary
    // was entered (the service keeps the payment date as it), a photo's file
    // on this computer.
    const QHash<QString, QStringList> notCarried = {
        {QStringLiteral("Invoice"), {QStringLiteral("cId")}},
        {QStringLiteral("Salary"), {QStringLiteral("entryDate")}},
        {QStringLiteral("TransactionImages"), {QStringLiteral("local_path")}},
    };
    // The sign-in takes the businesses, the parties and the ledger; the
    // other books come with their own downloads, so their marks stay 0. The
    // full re-download leaves out the staff book and the photos.
    const QStringList signIn = {QStringLiteral("Business"), QStringLiteral("Clients"), QStringLiteral("Transactions")};
    const QStringList notRedownloaded = {QStringLiteral("Staff"), QStringLiteral("Attendance"), QStringLiteral("Salary"),
                                         QStringLiteral("TransactionImages")};
    const QStringList bookMarks = {QStringLiteral("trxDone"), QStringLiteral("cashDone"), QStringLiteral("billDone"),
                                   QStringLiteral("itemDone"), QStringLiteral("staffDone")};
    for (const QString &road : {QStringLiteral("sign-in"), QStringLiteral("change feed"),
                               QStringLiteral("full re-download")}) {
        for (const auto &[table, parents] : tables()) {
            const bool atSignIn = road == QLatin1String("sign-in");
            if ((atSignIn && !signIn.contains(table))
                || (road == QLatin1String("full re-download") && notRedownloaded.contains(table)))
                continue;
            QStringList skip = parents + own + notCarried.value(table);
            if (atSignIn && table == QLatin1String("Business"))
                skip += bookMarks;
            QTest::newRow(qPrintable(road + QLatin1Char(' ') + table)) << road << table << skip;
        }
    }
}

void tst_RoundTripMapping::comesBackTheSame()
{
    QFETCH(QString, road);
    QFETCH(QString, table);
    QFETCH(QStringList, skip);
    QVERIFY2(trip(road), qPrintable(m_error));
    const auto &[a, b] = m_trips.value(road);
    QVERIFY2(!a.value(table).isEmpty(), qPrintable(table + QStringLiteral(": nothing written on A")));
    const QStringList diff = differences(table, a.value(table), b.value(table), skip);
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_RoundTripMapping)
#include "tst_roundtripmapping.moc"
