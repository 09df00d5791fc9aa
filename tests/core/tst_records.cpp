// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <commonmodel.h>

#include <QTest>

// Pins the values of a default-constructed CommonModel, field by field. The point is the
// difference between the kinds of "nothing": empty text, a number standing for unset, a QVariant
// holding empty text, an invalid QVariant and an optional without a value. Code that reads the
// model can tell these apart, so a changed default changes what it sees.
class tst_Records : public QObject
{
    Q_OBJECT

private slots:
    void freshCommonModel();
};

// A business row read as a party row must show nothing of a party.
void tst_Records::freshCommonModel()
{
    const CommonModel m;

    for (const QString &text : {m.id, m.businessId, m.name, m.phone, m.fbId, m.cnic, m.date,
                                m.image, m.address, m.bill, m.currency, m.fbKey, m.initials,
                                m.details, m.notes, m.balanceText, m.businessType, m.dateLabel,
                                m.category, m.bankIcon, m.linkedName, m.localPath, m.createdAt})
        QCOMPARE(text, QString());
    // These start at -1, which keeps "not set" distinct from a real 0, whereas count starts at 0.
    QCOMPARE(m.type, qint64(-1));
    QCOMPARE(m.sms, qint64(-1));
    QCOMPARE(m.imageCount, qint64(-1));
    QCOMPARE(m.count, qint64(0));
    for (double d : {m.amountValue, m.subamountValue, m.runningBalance, m.runningGave,
                     m.runningGot, m.balance})
        QCOMPARE(d, 0.0);
    QCOMPARE(m.color, 0xFFFFFFFFu);

    // "empty" fields hold the empty text, "absent" ones nothing at all.
    for (const QVariant &empty : {m.amount, m.email, m.subamount, m.paydate, m.storagePath,
                                  m.updatedAt}) {
        // An invalid QVariant also turns into empty text, so the type is checked as well.
        QCOMPARE(empty.metaType(), QMetaType::fromType<QString>());
        QCOMPARE(empty.toString(), QString());
    }
    for (const QVariant &absent : {m.notification, m.city, m.gender, m.owner, m.unitPrice,
                                   m.stockIN, m.stockOUT})
        QVERIFY(!absent.isValid());
    // Holds a real false, unlike the invalid variants above.
    QCOMPARE(m.isBank, QVariant(false));
    QVERIFY(!m.serverId.has_value());
    QVERIFY(!m.value.has_value());
    QVERIFY(!m._clientDate.isValid());
}

QTEST_GUILESS_MAIN(tst_Records)
#include "tst_records.moc"
