// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <apputil.h>
#include <helperfunctions.h>
#include <uibridge.h>
#include <validation.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what the widget-free code asks the user interface to show.
struct RecordingPresenter : UiBridge::Presenter
{
    // The empty overrides swallow the other requests, so a test sees the snack bars alone.
    void showAlert(QObject *, const QString &, const QString &) override {}
    void showProgress() override {}
    void hideProgress() override {}
    // Appending keeps number and order, so a message shown twice would fail the comparison.
    void showSnackBar(const QString &text) override { snackBars.append(text); }
    void showAccessDenied() override {}
    void showToast(const QString &) override {}
    void releaseFocus() override {}
    QObject *windowContext() override { return nullptr; }

    QStringList snackBars;
};

} // namespace

// Checks the conversion of phone numbers to and from the form with country code 92, the length
// check with its messages, the e-mail pattern and the making of the application folder. The first
// four are tables of input and expected result; the folder tests point the data directory at a
// temporary place.
class tst_Phones : public QObject
{
    Q_OBJECT

private slots:
    void formatPhone_data();
    void formatPhone();
    void remove92_data();
    void remove92();
    void validateValue_data();
    void validateValue();
    void isValidEmail_data();
    void isValidEmail();
    void appFolder();
    void appFolderCannotBeMade();
};

void tst_Phones::formatPhone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("international");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("national with 0") << "03001234567" << "923001234567";
    // Signs and blanks drop out first, then the leading 0 gives way to 92.
    QTest::newRow("national with 0 and hyphen") << "0300-1234567" << "923001234567";
    QTest::newRow("plus 92 and blanks") << " +92 300 1234567 " << "923001234567";
    QTest::newRow("00 and country code") << "00923001234567" << "923001234567";
    QTest::newRow("leading 3") << "3001234567" << "923001234567";
    QTest::newRow("five digits") << "12345" << "";
    // Length is judged by the digits left over, here 12345, and not by the ten characters typed.
    QTest::newRow("five digits in noise") << "+1-2 3(4)5" << "";
    QTest::newRow("blanks only") << "   " << "";
    // Neither a leading 0 nor a 3, so no country code is put in front.
    QTest::newRow("seven digits from 4") << "4123456" << "4123456";
    QTest::newRow("other country") << "+44 20 7946 0958" << "442079460958";
    // Six digits are just enough. The count is taken before 92 replaces the 0, which makes the
    // result seven digits long.
    QTest::newRow("six digits from 03") << "031234" << "9231234";
}

void tst_Phones::formatPhone()
{
    QFETCH(QString, text);
    QFETCH(QString, international);
    QCOMPARE(Validation::formatPhone(text), international);
}

void tst_Phones::remove92_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("national");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("international") << "923001234567" << "3001234567";
    QTest::newRow("national with 0") << "03001234567" << "3001234567";
    QTest::newRow("00 and 92") << "00923001234567" << "3001234567";
    QTest::newRow("dialled form") << "+92-3001234567" << "3001234567";
    // The prefix goes even if nothing is left after it.
    QTest::newRow("92 alone") << "92" << "";
    QTest::newRow("921") << "921" << "1";
    // Too short to be taken for a national number, so its 0 stays, unlike in 03001234567.
    QTest::newRow("short 03 kept") << "031" << "031";
    QTest::newRow("national without prefix") << "3001234567" << "3001234567";
}

void tst_Phones::remove92()
{
    QFETCH(QString, text);
    QFETCH(QString, national);
    QCOMPARE(Validation::remove92(text), national);
}

void tst_Phones::validateValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("snackBars");

    QTest::newRow("empty") << "" << 10 << QStringList{"Enter Mobile is required*"};
    QTest::newRow("short for the dialog")
        << "300123456" << 10 << QStringList{"Enter Mobile is required 10 Digits"};
    // Eight digits against nine. The message names the length passed in, so it differs between
    // callers.
    QTest::newRow("short for the profile")
        << "30012345" << 9 << QStringList{"Enter Mobile is required 9 Digits"};
    QTest::newRow("exactly long enough") << "3001234567" << 10 << QStringList();
    // The length is a minimum; eleven digits pass where nine are asked.
    QTest::newRow("longer") << "03001234567" << 9 << QStringList();
}

void tst_Phones::validateValue()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QStringList, snackBars);

    RecordingPresenter presenter;
    UiBridge::setPresenter(&presenter);
    Validation::validateValue(text, length);
    // The presenter lives on this stack frame, so it is unset before QCOMPARE, which returns from
    // the function when it fails.
    UiBridge::setPresenter(nullptr);
    QCOMPARE(presenter.snackBars, snackBars);
}

void tst_Phones::isValidEmail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    // 1 + 253 + 1 = 255 characters, the longest label accepted; the row below adds a "d" to reach
    // 256.
    const QString label255 = u'a' + QString(253, u'b') + u'c';
    QTest::newRow("simple") << "shop@example.com" << true;
    QTest::newRow("signs in the local part") << "first.last+tag!#$%&'*/=?^_`{|}~-@mail.example.pk"
                                             << true;
    QTest::newRow("single label") << "owner@localhost" << true;
    QTest::newRow("hyphen inside a label") << "a@my-shop.pk" << true;
    QTest::newRow("label of 255") << "a@" + label255 + ".pk" << true;
    QTest::newRow("label of 256") << "a@" + label255 + "d.pk" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at") << "shop.example.com" << false;
    QTest::newRow("two ats") << "a@b@example.com" << false;
    QTest::newRow("nothing after at") << "a@" << false;
    QTest::newRow("nothing before at") << "@example.com" << false;
    QTest::newRow("label starts with hyphen") << "a@-shop.pk" << false;
    QTest::newRow("label ends with hyphen") << "a@shop-.pk" << false;
    QTest::newRow("trailing dot") << "a@shop.pk." << false;
    QTest::newRow("blank inside") << "a b@shop.pk" << false;
    // In many regular expressions "$" also matches before a final line break, so a pattern
    // anchored that way would let this through.
    QTest::newRow("trailing line break") << "a@shop.pk\n" << false;
}

void tst_Phones::isValidEmail()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(HelperFunctions::isValidEmail(text), valid);
}

void tst_Phones::appFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // On Linux, Qt takes the data directory from this variable. It stays set for the process, so
    // each folder test sets its own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));

    const QString path = AppUtil::createFolderInAppDocDir();
    // The added slash rules out a neighbouring folder whose name merely begins with the same text.
    QVERIFY2(path.startsWith(home.path() + u'/'), qPrintable(path));
    QVERIFY2(path.endsWith(QStringLiteral("/Tolvarane/")), qPrintable(path));
    QVERIFY(!path.contains(u'\\'));
    QVERIFY(QDir(path).exists());
    // Present already: the same path again.
    QCOMPARE(AppUtil::createFolderInAppDocDir(), path);
}

void tst_Phones::appFolderCannotBeMade()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A plain file takes the place of the data directory. No folder can be made beneath a file,
    // whatever rights the user running the test has.
    QFile blocker(home.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("application folder")));
    // Failure is reported by an empty path together with the warning expected above.
    QCOMPARE(AppUtil::createFolderInAppDocDir(), QString());
}

QTEST_GUILESS_MAIN(tst_Phones)
#include "tst_phones.moc"
