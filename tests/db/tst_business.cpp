// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QtTest>

namespace {

const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
const QString kLater = QStringLiteral("2024-03-05 10:30:00");

// Goes through getBusinessDetails, which still returns a business marked as deleted;
// deleteMarksOnly depends on that. An unknown id gives an empty map.
QVariantMap businessRow(const QString &id)
{
    const auto rows = SQLHelper::getBusinessDetails(id);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString column(const QString &id, const QString &name)
{
    return SqlExec::text(businessRow(id), name);
}

// The fbId is passed twice, so fb_id and offlineId start out equal. The new row id comes back as
// text because the calls under test take it that way.
QString addBusiness(const QString &fbId, const QString &name = QStringLiteral("Shop"),
                    const QString &createdAt = kCreated)
{
    return QString::number(SQLHelper::insertBusiness(7, name, QStringLiteral("male"), fbId,
                                                     createdAt, QStringLiteral("Pakistan Rupee-₨"),
                                                     fbId));
}

QString addParty(const QString &business, const QString &offline,
                 const QString &updatedAt = kCreated)
{
    return QString::number(SQLHelper::insertClient(business, 0, QStringLiteral("Ali"),
                                                   QStringLiteral("x/Clients/") + offline,
                                                   updatedAt, QStringLiteral("92-300"), offline));
}

} // namespace

// Drives the business calls of SQLHelper in an environment renewed for each test and reads the
// rows back to see which columns a call moved. Profile edits set the new value, the time and the
// upload flags together. A delete only marks the row, so the business and its parties stay
// readable and some look-ups still return it. The five Done flags say whether a kind of data is on
// the device: 1 means no download is needed, 0 that one is.
class tst_Business : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void insertStoresANewUnsyncedBusiness();
    void listsWithPartyCounts();
    void profileEdits_data();
    void profileEdits();
    void ownerNameLogoAndCurrency();
    void deleteMarksOnly();
    void downloadFlags_data();
    void downloadFlags();
    void downloadFlagNamesAreChecked();
    void lookUps();
    void oldestAndActiveBusiness();
    void businessImages();

private:
    TestEnv m_env;
};

void tst_Business::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    // Session::businessId is static and would carry over from listsWithPartyCounts, which sets it,
    // into the tests after it.
    Session::businessId.clear();
}

void tst_Business::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

void tst_Business::insertStoresANewUnsyncedBusiness()
{
    const QString id = addBusiness(QStringLiteral("b1"));
    QCOMPARE(id, QStringLiteral("1"));
    const QVariantMap row = businessRow(id);
    QCOMPARE(SqlExec::text(row, "user_id"), QStringLiteral("7"));
    QCOMPARE(SqlExec::text(row, "owner_name"), QString());
    QCOMPARE(SqlExec::text(row, "gender"), QStringLiteral("male"));
    QCOMPARE(SqlExec::text(row, "fb_id"), QStringLiteral("b1"));
    QCOMPARE(SqlExec::text(row, "offlineId"), QStringLiteral("b1"));
    QCOMPARE(SqlExec::text(row, "currency"), QStringLiteral("Pakistan Rupee-₨"));
    QCOMPARE(SqlExec::text(row, "serverTime"), QString());
    QCOMPARE(SqlExec::text(row, "created_at"), kCreated);
    QCOMPARE(SqlExec::text(row, "updated_at"), kCreated);
    QCOMPARE(SqlExec::text(row, "isDeleted"), QStringLiteral("0"));
    // The insert leaves isSynced without a value, so it reads "null", where a later edit or delete
    // writes 0.
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("null"));
    // A business made on the device has nothing to fetch, so its flags start at 1.
    for (const char *flag : {"trxDone", "cashDone", "billDone", "itemDone", "staffDone"})
        QCOMPARE(SqlExec::text(row, flag), QStringLiteral("1"));
}

void tst_Business::listsWithPartyCounts()
{
    const QString first = addBusiness(QStringLiteral("b1"), QStringLiteral("First"));
    const QString second = addBusiness(QStringLiteral("b2"), QStringLiteral("Second"));
    const QString gone = addBusiness(QStringLiteral("b3"), QStringLiteral("Gone"));
    SQLHelper::deleteBusiness(gone, kLater);
    addParty(first, "p1");
    addParty(first, "p2");
    // This party is added and deleted at once, so First has three party rows but must be counted
    // with 2.
    SQLHelper::deleteClient(addParty(first, "p3"), kLater);
    addParty(gone, "p4");
    SqlExec::change(QStringLiteral("UPDATE Business SET currency = NULL WHERE id = ?"), {second});

    QList<CommonModel> all = SQLHelper::getAllBusiness();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).id, first);
    QCOMPARE(all.at(0).name, QStringLiteral("First"));
    QCOMPARE(all.at(0).currency, QStringLiteral("Pakistan Rupee-₨"));
    QCOMPARE(all.at(0).count, 2);
    QCOMPARE(all.at(1).currency, QString());
    QCOMPARE(all.at(1).count, 0);
    QCOMPARE(SQLHelper::getPartiesCount(first), 2);
    QCOMPARE(SQLHelper::getPartiesCount(QStringLiteral("99")), 0);

    // The selected business is left out of this list, so with First selected only Second remains.
    Session::businessId = first;
    const QList<CommonModel> others = SQLHelper::getAllBusinessWithSelected();
    QCOMPARE(others.size(), 1);
    QCOMPARE(others.first().id, second);

    const QList<CommonModel> named = SQLHelper::getAllBusinessAfterFB();
    QCOMPARE(named.size(), 2);
    QCOMPARE(named.at(1).name, QStringLiteral("Second"));
    QCOMPARE(named.at(1).count, 0);
    QCOMPARE(SQLHelper::getFirstBusiness().size(), 2);

    // Deleted businesses with their ledger on the device are still listed here.
    SqlExec::change(QStringLiteral("UPDATE Business SET trxDone = 0 WHERE id = ?"), {second});
    // Second drops out because its trxDone is now 0; First and the deleted Gone still have 1,
    // which makes two rows with Gone as the later one.
    const QList<QVariantMap> downloaded = SQLHelper::getFirstBusinessNew();
    QCOMPARE(downloaded.size(), 2);
    QCOMPARE(SqlExec::text(downloaded.at(1), "id"), gone);
}

void tst_Business::profileEdits_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("name") << "name";
    QTest::newRow("phone") << "phone";
    QTest::newRow("email") << "email";
    QTest::newRow("type") << "type";
    QTest::newRow("category") << "category";
    QTest::newRow("address") << "address";
}

void tst_Business::profileEdits()
{
    // The local name hides the helper function of the same name, hence ::column below.
    QFETCH(QString, column);
    const QString id = addBusiness(QStringLiteral("b1"));
    // Both flags start opposite to what an edit writes, so the checks below cannot pass unless the
    // call changed them.
    SqlExec::change(QStringLiteral("UPDATE Business SET isSynced = 1, isEdited = 0"), {});
    const QString value = QStringLiteral("new ") + column;

    int changed = -1;
    if (column == "name")
        changed = SQLHelper::updateBusinessName(id, value, kLater);
    else if (column == "phone")
        changed = SQLHelper::updateBusinessPhone(id, value, kLater);
    else if (column == "email")
        changed = SQLHelper::updateBusinessEmail(id, value, kLater);
    else if (column == "type")
        changed = SQLHelper::updateBusinessType(id, value, kLater);
    else if (column == "category")
        changed = SQLHelper::updateBusinessCategory(id, value, kLater);
    else
        changed = SQLHelper::updateBusinessAddress(id, value, QStringLiteral("Lahore"), kLater);

    QCOMPARE(changed, 1);
    QCOMPARE(::column(id, column), value);
    QCOMPARE(::column(id, "updated_at"), kLater);
    QCOMPARE(::column(id, "isSynced"), QStringLiteral("0"));
    QCOMPARE(::column(id, "isEdited"), QStringLiteral("1"));
    // A profile edit must leave other columns alone; updateOwnerName, by contrast, clears gender.
    QCOMPARE(::column(id, "gender"), QStringLiteral("male"));
    if (column == "address")
        QCOMPARE(::column(id, "city"), QStringLiteral("Lahore"));
}

void tst_Business::ownerNameLogoAndCurrency()
{
    const QString id = addBusiness(QStringLiteral("b1"));
    // Given a value so that the clearing by updateBusinessImage can be seen: setting a new local
    // logo drops the stored link of the old one.
    SqlExec::change(QStringLiteral("UPDATE Business SET storage_path = 'https://x/logo.png'"), {});

    QCOMPARE(SQLHelper::updateOwnerName(id, QStringLiteral("Sana"), kLater), 1);
    QCOMPARE(column(id, "owner_name"), QStringLiteral("Sana"));
    QCOMPARE(column(id, "gender"), QString());

    // updateOwnerName was given the later time. Putting updated_at back shows that the logo and
    // currency calls, which take no time, leave it alone.
    SqlExec::change(QStringLiteral("UPDATE Business SET updated_at = ?"), {kCreated});
    QCOMPARE(SQLHelper::updateBusinessImage(id, QStringLiteral("/tmp/logo.png")), 1);
    QCOMPARE(column(id, "local_path"), QStringLiteral("/tmp/logo.png"));
    QCOMPARE(column(id, "storage_path"), QString());
    QCOMPARE(SQLHelper::updateBusinessCurrency(id, QStringLiteral("United States Dollar-$")), 1);
    QCOMPARE(column(id, "currency"), QStringLiteral("United States Dollar-$"));
    QCOMPARE(column(id, "updated_at"), kCreated);
    QCOMPARE(column(id, "isEdited"), QStringLiteral("1"));

    QCOMPARE(SQLHelper::updateBusinessCurrency(QStringLiteral("42"), QStringLiteral("x-$")), 0);
}

void tst_Business::deleteMarksOnly()
{
    const QString id = addBusiness(QStringLiteral("b1"));
    const QString party = addParty(id, "p1");
    QCOMPARE(SQLHelper::deleteBusiness(id, kLater), 1);
    QCOMPARE(column(id, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(column(id, "isSynced"), QStringLiteral("0"));
    QCOMPARE(column(id, "isEdited"), QStringLiteral("0"));
    QCOMPARE(column(id, "updated_at"), kLater);
    // Deleting a business does not delete its parties; their rows remain.
    QCOMPARE(SQLHelper::getClientData(party).size(), 1);
    QVERIFY(SQLHelper::getAllBusiness().isEmpty());
}

void tst_Business::downloadFlags_data()
{
    QTest::addColumn<QString>("flag");
    for (const char *flag : {"trxDone", "cashDone", "billDone", "itemDone", "staffDone"})
        QTest::newRow(flag) << flag;
}

void tst_Business::downloadFlags()
{
    QFETCH(QString, flag);
    const QString id = addBusiness(QStringLiteral("b1"));
    QCOMPARE(SQLHelper::getDataDownloadStatus(flag, id), true);
    SqlExec::change(QStringLiteral("UPDATE Business SET trxDone = 0, cashDone = 0, billDone = 0, "
                                   "itemDone = 0, staffDone = 0"),
                    {});
    QCOMPARE(SQLHelper::getDataDownloadStatus(flag, id), false);
    QCOMPARE(SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), flag, id), 1);
    QCOMPARE(SQLHelper::getDataDownloadStatus(flag, id), true);
    QCOMPARE(column(id, flag), QStringLiteral("1"));
    // Only the named flag moved.
    const int stillZero = SqlExec::maps(QStringLiteral("SELECT (trxDone = 0) + (cashDone = 0) + "
                                                       "(billDone = 0) + (itemDone = 0) + "
                                                       "(staffDone = 0) AS n FROM Business"))
                              .first()
                              .value("n")
                              .toInt();
    // Each comparison is 1 or 0 in SQLite, so the sum counts the flags still at 0: five were
    // cleared and one was set again, which leaves 4.
    QCOMPARE(stillZero, 4);
    // A business that is not there never asks for a download.
    QCOMPARE(SQLHelper::getDataDownloadStatus(flag, QStringLiteral("99")), true);
}

void tst_Business::downloadFlagNamesAreChecked()
{
    const QString id = addBusiness(QStringLiteral("b1"));
    // Each ignoreMessage covers one warning and also fails the test if that warning does not come,
    // so it has to be repeated before each refused call.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a download flag"));
    // isDeleted is a real column but no download flag, so the call must refuse with -1 and leave
    // the row alone.
    QCOMPARE(SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"),
                                                 QStringLiteral("isDeleted"), id),
             -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a download flag"));
    // trxDone is a flag, but Clients is not accepted as its table.
    QCOMPARE(SQLHelper::updateDataDownloadStatus(QStringLiteral("Clients"),
                                                 QStringLiteral("trxDone"), id),
             -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a download flag"));
    // The whole text has to be a flag name; starting with one is not enough.
    QCOMPARE(SQLHelper::updateDataDownloadStatus(
                 QStringLiteral("Business"), QStringLiteral("trxDone = 1, isDeleted"), id),
             -1);
    QCOMPARE(column(id, "isDeleted"), QStringLiteral("0"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a download flag"));
    // A read with a refused name answers true, the same as for finished data, so it does not ask
    // for a download.
    QCOMPARE(SQLHelper::getDataDownloadStatus(QStringLiteral("isDeleted"), id), true);
}

void tst_Business::lookUps()
{
    const QString id = addBusiness(QStringLiteral("b1"));
    QCOMPARE(SQLHelper::getBusinessFbId(id), QStringLiteral("b1"));
    // An unknown business gives an empty text, while an existing one without an fb_id gives "null"
    // below, so the two can be told apart.
    QCOMPARE(SQLHelper::getBusinessFbId(QStringLiteral("99")), QString());
    QCOMPARE(SQLHelper::getBusinessPhone(id), QString());
    SQLHelper::updateBusinessPhone(id, QStringLiteral("92-3001234567"), kLater);
    QCOMPARE(SQLHelper::getBusinessPhone(id), QStringLiteral("92-3001234567"));
    QCOMPARE(SQLHelper::getBusinessPhone(QStringLiteral("99")), QString());
    SqlExec::change(QStringLiteral("UPDATE Business SET fb_id = NULL"), {});
    QCOMPARE(SQLHelper::getBusinessFbId(id), QStringLiteral("null"));
    QVERIFY(SQLHelper::getBusinessDetails(QStringLiteral("99")).isEmpty());
}

void tst_Business::oldestAndActiveBusiness()
{
    QVERIFY(SQLHelper::getOldestBusiness().isEmpty());
    QVERIFY(SQLHelper::getActiveBusiness().isEmpty());

    const QString later = addBusiness(QStringLiteral("b1"), "Later", "2024-02-01 00:00:00");
    // The older business is added second, so picking the lowest id would give the wrong one.
    const QString oldest = addBusiness(QStringLiteral("b2"), "Oldest", "2023-06-01 00:00:00");
    // Deletion does not take a business out of either look-up: it is still the oldest, and further
    // down it becomes the active one.
    SQLHelper::deleteBusiness(oldest, kLater);
    // The party times decide which business is active: 9 February for Later beats 1 January for
    // Oldest, so Later comes first.
    addParty(oldest, "p1", QStringLiteral("2024-01-01 00:00:00"));
    addParty(later, "p2", QStringLiteral("2024-02-09 00:00:00"));
    SqlExec::change(QStringLiteral("UPDATE Business SET serverId = 55 WHERE id = ?"), {later});

    const QList<CommonModel> first = SQLHelper::getOldestBusiness();
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.first().createdAt, QStringLiteral("2023-06-01 00:00:00"));
    QCOMPARE(first.first().updatedAt.toString(), kLater);

    const QList<CommonModel> active = SQLHelper::getActiveBusiness();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.first().id, later);
    QCOMPARE(active.first().fbKey, QStringLiteral("b1"));
    // The fallback "absent" separates a serverId that was not filled in from one filled in with
    // "null", as the business without a server id gives below.
    QCOMPARE(active.first().serverId.value_or("absent"), QStringLiteral("55"));

    // Moving the party of the deleted business to 2025 makes it the newest, so the active business
    // switches.
    SqlExec::change(QStringLiteral("UPDATE Clients SET updated_at = '2025-01-01 00:00:00' "
                                   "WHERE business_id = ?"),
                    {oldest});
    const QList<CommonModel> switched = SQLHelper::getActiveBusiness();
    QCOMPARE(switched.first().id, oldest);
    QCOMPARE(switched.first().serverId.value_or("absent"), QStringLiteral("null"));
}

void tst_Business::businessImages()
{
    // The photos share trxId 1 and the same times, so only the path and local_path can decide
    // which are found.
    auto addPhoto = [](const QString &path, const QString &local) {
        SqlExec::insert(QStringLiteral("INSERT INTO TransactionImages (trxId, fb_id, local_path, "
                                       "created_at, updated_at) VALUES (1, ?, ?, ?, ?)"),
                        {path, local, kCreated, kCreated});
    };
    const QString entry = QStringLiteral("b_1/Clients/c/Transactions/t");
    addPhoto(entry + "/Images/1", "/tmp/1.jpg");
    addPhoto(entry + "/Images/2", "/tmp/2.jpg");
    // A photo with "deleted" as its local_path must be left out of the result.
    addPhoto(entry + "/Images/3", "deleted");
    addPhoto("b_1/CashRegister/k/Images/4", "");
    // "_" and "%" are plain characters of the path, not wildcards.
    addPhoto("bx1/Clients/c/Transactions/t/Images/5", "/tmp/5.jpg");
    // The slash at the end of the prefix matters: this path begins with "b_1" but not with "b_1/".
    addPhoto("b_10/Clients/c/Transactions/t/Images/6", "/tmp/6.jpg");
    addPhoto("b%/Clients/c/Transactions/t/Images/7", "/tmp/7.jpg");
    // Holds the prefix, but not at the start.
    addPhoto("other/b_1/Images/8", "/tmp/8.jpg");

    QStringList paths = SQLHelper::getBusinessImages(QStringLiteral("b_1/"));
    paths.sort();
    QCOMPARE(paths, (QStringList{"b_1/CashRegister/k/Images/4", entry + "/Images/1",
                                 entry + "/Images/2"}));
    // As a wildcard, "b%" would match the six photos under b that are not marked deleted; taken as
    // plain text it matches only photo 7.
    QCOMPARE(SQLHelper::getBusinessImages(QStringLiteral("b%")).size(), 1);
    // An empty prefix would fit any path, yet the result must be empty rather than all photos.
    QVERIFY(SQLHelper::getBusinessImages(QString()).isEmpty());
}

QTEST_GUILESS_MAIN(tst_Business)
#include "tst_business.moc"
