// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <partyaddress.h>

#include <QJsonObject>
#include <QTest>

// Checks the texts and fields that PartyAddress makes from five address members. The members are
// written as JSON, and that JSON feeds the reading, one-line and upload checks, so the calls must
// agree on one format. Each slot ending in _data fills a table, and Qt Test runs the slot of the
// same name once per row. No state is kept between rows, so they can run in any order.
class tst_PartyAddress : public QObject
{
    Q_OBJECT

private slots:
    void writesFiveMembersInOrder();
    void oneLine_data();
    void oneLine();
    void read_data();
    void read();
    void upload_data();
    void upload();
};

void tst_PartyAddress::writesFiveMembersInOrder()
{
    // The quote inside the state is there for escaping: Pun"jab has to be written as Pun\"jab and
    // come back unchanged.
    const PartyAddress address{QStringLiteral("House 5"), QString(), QStringLiteral("54000"),
                               QStringLiteral("Lahore"), QStringLiteral("Pun\"jab")};
    // The whole text is compared, so member order, indent and the missing final line break are
    // fixed. QJsonObject sorts its keys, which would put city before flat.
    QCOMPARE(address.toJson(2), QStringLiteral("{\n"
                                               "  \"flat\": \"House 5\",\n"
                                               "  \"landmark\": \"\",\n"
                                               "  \"pincode\": \"54000\",\n"
                                               "  \"city\": \"Lahore\",\n"
                                               "  \"state\": \"Pun\\\"jab\"\n"
                                               "}"));
    // A default address still writes all five keys, with empty strings as values.
    QCOMPARE(PartyAddress().toJson(1), QStringLiteral("{\n \"flat\": \"\",\n \"landmark\": \"\",\n"
                                                      " \"pincode\": \"\",\n \"city\": \"\",\n"
                                                      " \"state\": \"\"\n}"));
    // Written and read back, whatever the indent.
    QCOMPARE(PartyAddress::read(address.toJson(2)), std::optional(address));
    QCOMPARE(PartyAddress::read(address.toJson(1)), std::optional(address));
}

void tst_PartyAddress::oneLine_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("line");
    QTest::newRow("all five") << QStringList{"Flat 2", "Mall", "54000", "Lahore", "Punjab"}
                              << "Flat 2 Mall 54000 Lahore Punjab";
    // Members are joined by one blank even when empty: the blanks before and after the empty
    // landmark give "Flat 2  54000". The blank left by the empty state is trimmed at the end.
    QTest::newRow("empty landmark keeps two blanks, end trimmed")
        << QStringList{"Flat 2", "", "54000", "Lahore", ""} << "Flat 2  54000 Lahore";
    QTest::newRow("leading empties trimmed") << QStringList{"", "", "", "Quetta", ""} << "Quetta";
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << "";
}

void tst_PartyAddress::oneLine()
{
    QFETCH(QStringList, members);
    QFETCH(QString, line);
    // The order is flat, landmark, pincode, city, state. A row needs five members, since they are
    // indexed unchecked.
    const PartyAddress address{members[0], members[1], members[2], members[3], members[4]};
    QCOMPARE(address.oneLine(), line);
    QCOMPARE(PartyAddress::oneLineOf(address.toJson()), line);
}

void tst_PartyAddress::read_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<QString>("city"); // "<none>" when nothing reads
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "" << false << "<none>" << "";
    QTest::newRow("old reminder") << "You'll Get Rs 500" << false << "<none>" << "";
    QTest::newRow("reminder in any case") << "YOU'LL give" << false << "<none>" << "";
    // Landmark, pincode and the null city read as empty, so four joining blanks stand between "A"
    // and "Sindh".
    QTest::newRow("missing and null members")
        << R"({"flat":"A","city":null,"state":"Sindh"})" << true << "" << "A    Sindh";
    QTest::newRow("number member") << R"({"pincode":75500,"city":"Karachi"})" << true << "Karachi"
                                   << "75500 Karachi";
    // holdsAddress can be true while read gives nothing, so callers must still check the optional.
    QTest::newRow("not JSON is shown as it stands") << "Main Bazar, Sukkur" << true << "<none>"
                                                    << "Main Bazar, Sukkur";
}

void tst_PartyAddress::read()
{
    QFETCH(QString, status);
    QFETCH(bool, holds);
    QFETCH(QString, city);
    QFETCH(QString, line);
    QCOMPARE(PartyAddress::holdsAddress(status), holds);
    const std::optional<PartyAddress> address = PartyAddress::read(status);
    QCOMPARE(address ? address->city : QStringLiteral("<none>"), city);
    QCOMPARE(PartyAddress::oneLineOf(status), line);
}

void tst_PartyAddress::upload_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QStringList>("fields"); // address, house, nearby, postcode, city, province
    const QString json = PartyAddress{"Flat 2", "", "54000", "Lahore", ""}.toJson();
    QTest::newRow("address") << json << qint64(0)
                             << QStringList{"Flat 2  54000 Lahore", "Flat 2", "", "54000", "Lahore", ""};
    QTest::newRow("five empty members") << PartyAddress().toJson() << qint64(1)
                                        << QStringList{"", "", "", "", "", ""};
    QTest::newRow("reminder") << "You'll Get Rs 5" << qint64(0) << QStringList{"", "", "", "", "", ""};
    // The same JSON that fills the fields for type 0 gives six empty strings for type 2.
    QTest::newRow("bank party") << json << qint64(2) << QStringList{"", "", "", "", "", ""};
    QTest::newRow("not JSON goes up unchanged") << "Near the mosque" << qint64(0)
                                                << QStringList{"Near the mosque", "", "", "", "", ""};
}

void tst_PartyAddress::upload()
{
    QFETCH(QString, status);
    QFETCH(qint64, type);
    QFETCH(QStringList, fields);
    const QJsonObject sent = PartyAddress::uploadFields(status, type);
    const QStringList keys{"address", "house", "nearby", "postcode", "city", "province"};
    QStringList got;
    for (const QString &key : keys)
        got.append(sent.value(key).toString());
    QCOMPARE(got, fields);
    // A missing key also reads as an empty string above, so the size check is what proves that all
    // six keys are sent.
    QCOMPARE(sent.size(), 6);
}

QTEST_APPLESS_MAIN(tst_PartyAddress)
#include "tst_partyaddress.moc"
