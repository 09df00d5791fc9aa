// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pinhash.h"

#include "corelog.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace {
// Turns a PIN into a salted hash text and checks an entered PIN against it. hash() draws a new
// salt and stores it with the iteration count beside the key; verify() takes both back out,
// derives the key again from the entered PIN and compares the two.
constexpr auto kScheme = "pbkdf2-sha256";
constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

// PBKDF2-HMAC-SHA256 through libcrypto: the same digest as Qt's own
// derivation, about four times faster, which the PIN screen waits for.
QByteArray derive(const QString &pin, const QByteArray &salt, int iterations)
{
    const QByteArray secret = pin.toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), kKeyBytes,
                                     reinterpret_cast<unsigned char *>(key.data()));
    if (ok != 1) {
        qCWarning(lcCore) << "the PIN key could not be derived";
        return {};
    }
    return key;
}

// Compares without leaving a timing trace of the first differing byte.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Walks the whole length even after a difference: equal bytes add 0, while 0x41 against 0x43
    // leaves 2 in `diff` for good.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString PinHash::hash(const QString &pin)
{
    // A new salt each time, so the same PIN hashed twice gives two different texts.
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    // "$" never occurs in Base64, so it can part the four pieces: scheme, count, salt and key.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(pin, salt, kIterations).toBase64()));
}

bool PinHash::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(kScheme) + QLatin1Char('$'));
}

bool PinHash::verify(const QString &pin, const QString &stored)
{
    // Must come before the plain comparison, where an empty PIN would equal an empty stored text.
    if (stored.isEmpty())
        return false;
    if (!isHash(stored))
        return pin == stored; // digits stored by an earlier installation
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    // The count comes from the text, so hashes made with another kIterations can still be checked.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return sameBytes(derive(pin, salt, iterations), expected);
}
