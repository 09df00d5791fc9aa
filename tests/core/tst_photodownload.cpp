// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Downloaded photos against the stand-in: one photo, one file, kept where
// only the user can read it.
#include <apputil.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <photodownload.h>
#include <standinservice.h>
#include <testenv.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

const QByteArray kPng = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, 'p');

constexpr auto kOwnerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The mode bits of a path, without Qt's "user" duplicates.
QFileDevice::Permissions modeOf(const QString &path)
{
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                     | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                     | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo(path).permissions() & all;
}

} // namespace

class tst_PhotoDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_service.start()); }
    void init()
    {
        m_env.renew();
        QVERIFY(m_service.reset());
        m_service.pointPreferencesAtMe();
    }

    void fileNames_data();
    void fileNames();
    void addressesEndingAlikeKeepTwoFiles();
    void photoFolderIsTheUsersAlone();

private:
    // A picture kept in the stand-in's storage as `objectPath`; its plain
    // address, the "/" of the path left as they are.
    QString picture(const QString &objectPath, const QByteArray &bytes)
    {
        if (!m_service.putStorageObject(objectPath, bytes))
            return {};
        return m_service.httpBase() + "/storage/o/" + objectPath;
    }

    TestEnv m_env;
    StandInService m_service;
};

void tst_PhotoDownload::fileNames_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    // The encoded object path's last piece, as before.
    QTest::newRow("encoded object path")
        << "https://storage.example/v0/b/x/o/users%2F9%2FImages%2F1700.jpg?alt=media&token=t" << "1700";
    QTest::newRow("only the first .jpg counts") << "https://s.example/o/a%2Fb%2Fabc.jpg.jpg" << "abc";
    // A plain address: its last segment and a digest of the whole address.
    const QString plain = QStringLiteral("https://h.example/a/abc");
    QTest::newRow("plain address")
        << plain + ".jpg"
        << "abc-" + QString::fromLatin1(QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString bare = QStringLiteral("https://h.example/");
    QTest::newRow("plain address without a last segment")
        << bare << QString::fromLatin1(QCryptographicHash::hash(bare.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

void tst_PhotoDownload::fileNames()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(PhotoDownload::fileName(address), name);
}

// Two photos whose addresses end in the same "abc.jpg" get a file each, and
// each file holds its own picture.
void tst_PhotoDownload::addressesEndingAlikeKeepTwoFiles()
{
    const QByteArray first = kPng + "first";
    const QByteArray second = kPng + "second";
    const QString a = picture("a/abc.jpg", first);
    const QString b = picture("b/abc.jpg", second);
    QVERIFY(PhotoDownload::fileName(a) != PhotoDownload::fileName(b));

    const PhotoDownload::Result one = QCoro::waitFor(PhotoDownload::fetch(a));
    const PhotoDownload::Result two = QCoro::waitFor(PhotoDownload::fetch(b));
    QVERIFY2(one.ok, qPrintable(one.error));
    QVERIFY2(two.ok, qPrintable(two.error));
    QVERIFY(one.file != two.file);
    QFile f1(one.file);
    QFile f2(two.file);
    QVERIFY(f1.open(QIODevice::ReadOnly));
    QVERIFY(f2.open(QIODevice::ReadOnly));
    QCOMPARE(f1.readAll(), first);
    QCOMPARE(f2.readAll(), second);
    QCOMPARE(modeOf(one.file), QFileDevice::Permissions(kOwnerOnlyFile));
}

// The support folder and the photo folder are 0700, also when an earlier
// version left them open, and a copied photo is 0600. The documents folder is
// the user's own to set.
void tst_PhotoDownload::photoFolderIsTheUsersAlone()
{
    const QString support = AppUtil::applicationSupportFolder();
    QVERIFY(QDir().mkpath(support + "/Tolvarane"));
    const auto open = QFileDevice::Permissions(kOwnerOnlyFolder) | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                      | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(support, open));
    QVERIFY(QFile::setPermissions(support + "/Tolvarane", open));
    const QString folder = AppUtil::createFolderInAppDocDir();
    QCOMPARE(folder, support + "/Tolvarane/");
    QCOMPARE(modeOf(support), QFileDevice::Permissions(kOwnerOnlyFolder));
    QCOMPARE(modeOf(folder), QFileDevice::Permissions(kOwnerOnlyFolder));

    const QString picked = m_env.path() + "/picked.jpg";
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kPng);
    file.close();
    QVERIFY(QFile::setPermissions(picked, open));
    qint64 stamp = 1700000000000;
    const QString name = AppUtil::copyIntoPhotoFolder(picked, stamp);
    QCOMPARE(name, QString("1700000000000"));
    QCOMPARE(modeOf(folder + name + ".jpg"), QFileDevice::Permissions(kOwnerOnlyFile));
}

QTEST_GUILESS_MAIN(tst_PhotoDownload)
#include "tst_photodownload.moc"
