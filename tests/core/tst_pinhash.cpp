// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <pinhash.h>

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QTest>

// Checks PinHash against stored texts that it did not write itself. The data rows build their
// hashes with Qt's own PBKDF2 and pair each with a typed PIN and the expected verdict, and one
// test function runs them all through PinHash::verify. A second test makes a new hash and reads it
// back, which pins the iteration count and the salting.
class tst_PinHash : public QObject
{
    Q_OBJECT

private slots:
    void storedHashesStillVerify_data();
    void storedHashesStillVerify();
    void newHashVerifies();
};

namespace {
// A hash as installations wrote it before: Qt's own PBKDF2 over the PIN.
QString storedByQt(const QString &pin, const QByteArray &salt, int iterations)
{
    // The PIN goes in as UTF-8, so non-Latin digits are hashed as their own bytes. 32 is the key
    // length in bytes.
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(),
                                                              salt, iterations, 32);
    // Base64 never contains "$", so the four fields split without ambiguity.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}
} // namespace

void tst_PinHash::storedHashesStillVerify_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QString usual = storedByQt(QStringLiteral("4821"), salt, 60000);
    QTest::newRow("the PIN") << usual << QStringLiteral("4821") << true;
    QTest::newRow("another PIN") << usual << QStringLiteral("4822") << false;
    // A count of 1 and a short salt show that both are taken from the stored text, not assumed.
    QTest::newRow("few iterations") << storedByQt(QStringLiteral("0000"), "salt", 1) << QStringLiteral("0000")
                                    << true;
    QTest::newRow("Persian digits") << storedByQt(QStringLiteral("۱۲۳۴"), salt, 1000)
                                    << QStringLiteral("۱۲۳۴") << true;
    QTest::newRow("digits of an old install") << QStringLiteral("1234") << QStringLiteral("1234") << true;
    // A well-formed text with a count of zero must be refused.
    QTest::newRow("no iterations") << QStringLiteral("pbkdf2-sha256$0$AA==$AA==") << QStringLiteral("1234")
                                   << false;
    // Only three fields: the key is absent.
    QTest::newRow("cut short") << QStringLiteral("pbkdf2-sha256$60000$AA==") << QStringLiteral("1234") << false;
    QTest::newRow("nothing stored") << QString() << QStringLiteral("1234") << false;
}

// The derivation changed its library, not its digest: every hash stored so far
// still opens the lock with its PIN, and only with it.
void tst_PinHash::storedHashesStillVerify()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(PinHash::verify(typed, stored), accepted);
}

void tst_PinHash::newHashVerifies()
{
    const QString stored = PinHash::hash(QStringLiteral("2468"));
    QVERIFY(PinHash::isHash(stored));
    // Splitting at "$" gives the tag, count, salt and key, so index 1 is the count.
    QCOMPARE(stored.split(QLatin1Char('$')).value(1), QStringLiteral("60000"));
    QVERIFY(PinHash::verify(QStringLiteral("2468"), stored));
    QVERIFY(!PinHash::verify(QStringLiteral("2469"), stored));
    QVERIFY(PinHash::hash(QStringLiteral("2468")) != stored); // a fresh salt each time
}

QTEST_GUILESS_MAIN(tst_PinHash)
#include "tst_pinhash.moc"
