// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <accessdenieddialog.h>
#include <citypickerdialog.h>
#include <customerhome.h>
#include <customerprofile.h>
#include <partiespanes.h>
#include <partytypeswitchdialog.h>
#include <smslanguagedialog.h>

#include <homeclassservice.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <networkimage.h>
#include <overlaydialog.h>

#include <sqlexec.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <apputil.h>
#include <helperfunctions.h>
#include <partyaddress.h>
#include <servicedialogs.h>
#include <session.h>
#include <storagepermission.h>
#include <uibridge.h>

#include <recordingpresenter.h>
#include <testenv.h>

#include <s.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

QString stored(const QString &party, const char *column)
{
    auto query = SqlExec::run(QStringLiteral("SELECT %1 FROM Clients WHERE id = ?")
                                  .arg(QLatin1String(column)),
                              {party}, Q_FUNC_INFO);
    return query && query->next() ? query->value(0).toString() : QStringLiteral("<none>");
}

// Writes a column directly and marks the row as synced and not edited. A later isSynced of "0" or
// isEdited of "1" therefore comes from the code under test and not from the setup.
void setColumn(const QString &party, const char *column, const QString &value)
{
    SqlExec::change(QStringLiteral("UPDATE Clients SET %1 = ?, isSynced = 1, isEdited = 0 WHERE id = ?")
                        .arg(QLatin1String(column)),
                    {value, party}, Q_FUNC_INFO);
}

// Runs the event loop until the coroutine has finished, so the checks after a call see its final
// state. The task is moved because a QCoro task can't be copied.
template<typename T>
void run(QCoro::Task<T> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace

// Drives HomeClassService and the CustomerProfile pane together on a database that is set up anew
// for each test. A typical test adds a party, sets the columns it needs, opens the profile, acts
// through the service or the pane's widgets, and then compares the stored row, the service's
// profile state, the pane and the messages shown. The main window is shared by all tests, while
// the service and the pane are rebuilt in init.
class tst_PartyProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void loads_data();
    void loads();
    void photo_data();
    void photo();
    void pickedPhotoIsCopiedAndShown();
    void saves_data();
    void saves();
    void closeDropsUnsavedTyping();
    void sms_data();
    void sms();
    void smsNeedsRightsAndNetwork();
    void smsLanguageDialog();
    void switchTexts_data();
    void switchTexts();
    void typeSwitch_data();
    void typeSwitch();
    void typeSwitchFromLedgerMenu();
    void deletion_data();
    void deletion();
    void deletionNeedsRwd();
    void cityList();
    void cityPicker();
    void provincePicker();
    void partyCardLeftToRightInUrdu();
    void shots();

private:
    // Returns the new row's id as text, the form in which the service and the SQL helpers here
    // take it. Needs m_business, which init sets.
    QString addParty(const QString &name, qint64 type = 0,
                     const QString &phone = QStringLiteral("92-3001234567"));
    void openParty(const QString &id, qint64 type = 0);
    // Finds an open dialog below the window by type and, if given, by object name. Gives null when
    // there is none, which lets tests poll it both for opening and for closing.
    template<typename Dialog = OverlayDialog>
    Dialog *dialog(const QString &name = {})
    {
        return name.isEmpty() ? m_window->findChild<Dialog *>()
                              : m_window->findChild<Dialog *>(name);
    }
    void closeDialogs();
    // What the user was told: the snack bars and toasts, then one "Access
    // Denied" per access dialog shown.
    QStringList told() const;
    void forget();

    TestEnv m_env;
    // Installed as the UiBridge presenter in init; told reads the texts it collects.
    RecordingPresenter m_messages;
    // Lives from initTestCase to cleanupTestCase, so a test that changes its size has to put it
    // back.
    QMainWindow *m_window = nullptr;
    HomeClassService *m_service = nullptr;
    // Owned by the window as its central widget. A test that installs another pane must point this
    // at the new one.
    CustomerProfile *m_pane = nullptr;
    QString m_business;
    // The confirmation's answer, and its title.
    bool m_confirm = false;
    QStringList m_confirmTitles;
};

// The English texts are loaded before the first widget is made, and the window is waited for
// because later tests click at positions inside it.
void tst_PartyProfile::initTestCase()
{
    S::load(QStringLiteral("en"));
    m_window = new QMainWindow();
    m_window->resize(1000, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window);
    PartiesPanes::registerAll();
}

void tst_PartyProfile::init()
{
    // The database is closed before the environment is renewed, and the insertBusiness call below
    // is the first to use it again. Keep this order, or a connection could outlive the environment
    // it was opened in.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    UiBridge::setPresenter(&m_messages);
    forget();
    // Connectivity is forced on, so results don't depend on the network of the machine that runs
    // the tests.
    HelperFunctions::setConnectivityOverride(true);
    StoragePermission::handler = nullptr;
    // Tests start with full rights and lower them where needed: "rw" is enough to save but not to
    // delete, and "r" is refused for both.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("923001112222"));
    // The business row comes first because its id is what Session and every party added later
    // refer to.
    m_business = QString::number(SQLHelper::insertBusiness(1, QStringLiteral("Shop"), QString(),
                                                           QStringLiteral("biz"), kCreated,
                                                           QStringLiteral("Pakistan Rupee-₨"),
                                                           QStringLiteral("biz")));
    Session::businessId = m_business;
    m_confirm = false;
    m_confirmTitles.clear();
    // Answers within the call, with whatever m_confirm holds at that moment, and records the
    // title. A test therefore sets m_confirm before it triggers a deletion and needs no real
    // dialog.
    ServiceDialogs::setConfirm([this](QObject *, const QString &title, const QString &, const QString &,
                                      std::function<void(bool)> answer) {
        m_confirmTitles.append(title);
        answer(m_confirm);
    });
    m_service = new HomeClassService();
    CustomerHome::applyWirings(m_service, m_service); // the parties library's dialogs
    m_service->context = m_window;
    // The pane gets its service before it goes into the window, and from then on the window owns
    // it.
    m_pane = new CustomerProfile();
    m_pane->setService(m_service);
    m_window->setCentralWidget(m_pane);
}

// Takes things down in the reverse order of init: dialogs, then the pane, then the service. The
// pane was given a pointer to the service, so the service has to outlive it.
void tst_PartyProfile::cleanup()
{
    closeDialogs();
    // takeCentralWidget gives ownership back and returns whichever pane is in place, so this also
    // covers tests that put in a pane of their own.
    delete m_window->takeCentralWidget();
    delete m_service;
    m_service = nullptr;
    // An empty optional ends the override, whereas false would mean offline.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    StoragePermission::handler = nullptr;
    // The callbacks capture the test object or locals of a finished test, so they are dropped
    // before anything can call them again.
    ServiceDialogs::setConfirm(nullptr);
    ServiceDialogs::setOpenFile(nullptr);
    KitPresenter::install(m_window);
}

void tst_PartyProfile::cleanupTestCase()
{
    delete m_window;
    SQLHelper::closeForTesting();
}

QString tst_PartyProfile::addParty(const QString &name, qint64 type, const QString &phone)
{
    // Counts on across all tests of the run, so each party gets its own offline id and storage
    // path: p1 with biz/Clients/p1, then p2 with biz/Clients/p2.
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(m_business, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   kCreated, phone, offline));
}

// Selects the party as the ledger would and opens its profile. Name and phone are read from the
// row, but the type is taken from the caller, so it has to match the one given to addParty.
void tst_PartyProfile::openParty(const QString &id, qint64 type)
{
    m_service->selectedPartyId = id;
    m_service->selectedPartyType = int(type);
    m_service->name = stored(id, "name");
    m_service->selectedPartyPhone = stored(id, "phone");
    m_service->showCustomerProfiles();
}

void tst_PartyProfile::closeDialogs()
{
    // The dialogs are deleted at once, not closed, so a following dialog lookup can't find one
    // that is still on its way out. findChildren returns its own list, which the deletions don't
    // disturb.
    for (OverlayDialog *d : m_window->findChildren<OverlayDialog *>())
        delete d;
}

QStringList tst_PartyProfile::told() const
{
    QStringList all = m_messages.messages;
    // Access dialogs are counted from the widgets still open, so their place among the messages is
    // lost. Expected lists have to put "Access Denied" last.
    for (int n = int(m_window->findChildren<AccessDeniedDialog *>().size()); n > 0; --n)
        all.append(QStringLiteral("Access Denied"));
    return all;
}

// Empties both sources that told reads. Call it between two steps of a test, or the second check
// still sees the messages of the first.
void tst_PartyProfile::forget()
{
    m_messages.messages.clear();
    qDeleteAll(m_window->findChildren<AccessDeniedDialog *>());
}

void tst_PartyProfile::loads_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("cnic");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("dial");
    QTest::addColumn<QString>("cnicShown");
    QTest::addColumn<QString>("addressLine");
    QTest::addColumn<QString>("city");

    const QString address = PartyAddress{"Shop 4", "", "75500", "Karachi", "Sindh"}.toJson();
    // The text is split at the hyphen: 92 becomes the dial code, without a plus, and the ten
    // digits become the mobile number.
    QTest::newRow("dial code and ten digits") << "92-3001234567" << "" << "" << "3001234567" << "92"
                                              << "" << "" << "";
    // With no hyphen the dial code stays at "+92", this time with the plus, and the leading 0 is
    // dropped: 03001234567 shows as 3001234567.
    QTest::newRow("no hyphen, leading 03") << "03001234567" << "" << "" << "3001234567" << "+92"
                                           << "" << "" << "";
    QTest::newRow("no phone") << "" << "" << "" << "" << "+92" << "" << "" << "";
    QTest::newRow("other country") << "44-7700900123" << "" << "" << "7700900123" << "44" << "" << ""
                                   << "";
    QTest::newRow("13-digit CNIC") << "" << "3520212345671" << "" << "" << "+92" << "3520212345671"
                                   << "" << "";
    // A stored CNIC one digit short is not shown at all, so the field opens empty rather than with
    // a partial number.
    QTest::newRow("12-digit CNIC stays empty") << "" << "352021234567" << "" << "" << "+92" << ""
                                               << "" << "";
    // The part after the colon is not cut off; the field shows the stored text whole.
    QTest::newRow("13 digits and more after a colon")
        << "" << "3520212345671:old" << "" << "" << "+92" << "3520212345671:old" << "" << "";
    // The empty landmark leaves two blanks in the line, as in the address's own one-line form.
    QTest::newRow("address") << "" << "" << address << "" << "+92" << ""
                             << "Shop 4  75500 Karachi Sindh" << "Karachi";
    QTest::newRow("You'll Get is no address") << "" << "" << "You'll Get Rs 500" << "" << "+92" << ""
                                              << "" << "";
}

void tst_PartyProfile::loads()
{
    QFETCH(QString, phone);
    QFETCH(QString, cnic);
    QFETCH(QString, status);
    QFETCH(QString, mobile);
    QFETCH(QString, dial);
    QFETCH(QString, cnicShown);
    QFETCH(QString, addressLine);
    QFETCH(QString, city);

    // A party with a phone first: the next one must not keep its fields.
    const QString before = addParty(QStringLiteral("Earlier"), 0, QStringLiteral("1-2025550100"));
    setColumn(before, "cnic", QStringLiteral("1111122222333"));
    // Fills the profile with another party's phone and CNIC. Without this load, the rows that
    // expect empty fields would pass even if old values were left standing.
    run(m_service->getDataCustomerProfile(before));

    const QString party = addParty(QStringLiteral("Ali"), 0, phone);
    setColumn(party, "cnic", cnic);
    setColumn(party, "status", status);
    openParty(party);
    // Nothing is awaited after openParty, so the profile has to be filled by the time
    // showCustomerProfiles returns.
    QVERIFY(m_service->flags.profileVisible);
    const PartyProfileState &p = m_service->profile;
    QCOMPARE(p.partyId, party);
    QCOMPARE(p.title, QStringLiteral("Customer Profile"));
    QCOMPARE(p.nameField, QStringLiteral("Ali"));
    QCOMPARE(p.mobileField, mobile);
    // The dial code is kept in the ledger state and not in the profile, which holds just the
    // number after it.
    QCOMPARE(m_service->ledger.phoneDialCode, dial);
    QCOMPARE(p.cnicField, cnicShown);
    QCOMPARE(p.addressLine, addressLine);
    QCOMPARE(p.city, city);
    // The pane shows what the service holds.
    QCOMPARE(m_pane->findChild<QLineEdit *>(QStringLiteral("profileMobile"))->text(), mobile);
    QCOMPARE(m_pane->findChild<QLineEdit *>(QStringLiteral("profileAddress"))->text(), addressLine);
    QCOMPARE(m_pane->appBar()->title(), QStringLiteral("Customer Profile"));
}

void tst_PartyProfile::photo_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("storage");
    // Decides what the permission callback answers. -1 and 0 are both answered with a refusal,
    // since the callback compares with 1.
    QTest::addColumn<int>("permission"); // -1 never asked, 0 refused, 1 granted
    QTest::addColumn<bool>("fileOnDisk");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    // "read" means the permission was looked up without a prompt, "ask" that the user could be
    // prompted, and an empty text that it was not consulted.
    QTest::addColumn<QString>("consulted"); // "", "read" or "ask"

    const QString url = QStringLiteral("https://files.test/p.jpg");
    QTest::newRow("never had one") << "" << "" << 1 << false << false << "" << "NeverSet" << "";
    // With no local name, the stored address is used when permission is refused. When it is
    // granted the pane shows NeverSet, although an address is stored.
    QTest::newRow("uploaded, granted") << "" << url << 1 << false << false << "" << "NeverSet" << "read";
    QTest::newRow("uploaded, refused") << "" << url << 0 << false << false << url << "Network" << "read";
    // The word "deleted" in local_path wins over the upload: the address is not shown and the
    // permission is not looked at.
    QTest::newRow("deleted") << "deleted" << url << 0 << false << false << "" << "Removed" << "";
    QTest::newRow("file, granted") << "1700000000000000" << url << 1 << true << true << ""
                                   << "File" << "ask";
    // A path in photoFile is no proof of a file: it is set here although nothing is on disk, and
    // the pane then shows Removed.
    QTest::newRow("file missing on disk") << "1700000000000000" << "" << 1 << false << true << ""
                                          << "Removed" << "ask";
    QTest::newRow("name, refused, no upload") << "1700000000000000" << "" << 0 << true << false << ""
                                              << "Removed" << "ask";
    // A refusal falls back to the uploaded picture; the row above, with no upload, has nothing to
    // fall back to and shows Removed.
    QTest::newRow("name, refused, uploaded") << "1700000000000000" << url << 0 << true << false << url
                                             << "Network" << "ask";
    // A name with a separator is turned down before the permission is consulted and doesn't become
    // a path, even though permission is granted and the picture exists. The next row shows that an
    // uploaded address is still used.
    QTest::newRow("name reaching outside the folder") << "../../secret" << "" << 1 << true << false
                                                      << "" << "Removed" << "";
    QTest::newRow("name with a separator") << "sub/photo" << url << 1 << true << false << url
                                           << "Network" << "";
}

void tst_PartyProfile::photo()
{
    QFETCH(QString, local);
    QFETCH(QString, storage);
    QFETCH(int, permission);
    QFETCH(bool, fileOnDisk);
    QFETCH(bool, hasFile);
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QFETCH(QString, consulted);

    QString asked;
    // Records which kind of request came in and answers from the row. A second request would
    // overwrite the first, so asked holds the last one.
    StoragePermission::handler = [&](bool prompt) {
        asked = prompt ? QStringLiteral("ask") : QStringLiteral("read");
        return permission == 1;
    };
    // Delivers a small picture at once, so the Network state is reached without a connection and
    // before the pane is checked.
    NetworkImage::fetcher = [](const QString &, NetworkImage::Done done) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        done(image);
    };
    // Names are appended directly below, so this path has to end with a separator.
    const QString folder = AppUtil::createFolderInAppDocDir();
    if (fileOnDisk) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Takes the last part of the name, so "../../secret" also leaves secret.jpg inside the
        // folder. A service that merely stripped the directories would find that file and fail the
        // row.
        QVERIFY(picture.save(folder + local.section(u'/', -1) + QStringLiteral(".jpg"), "JPG"));
        // Where "../../secret" would land: it must not be shown.
        QDir().mkpath(QDir::cleanPath(folder + QStringLiteral("../..")));
        picture.save(QDir::cleanPath(folder + local) + QStringLiteral(".jpg"), "JPG");
    }
    const QString party = addParty(QStringLiteral("Sana"));
    setColumn(party, "local_path", local);
    setColumn(party, "storage_path", storage);
    openParty(party);

    const PartyProfileState &p = m_service->profile;
    // Compares whether a path is set at all; the exact path is checked next, and only for rows
    // that expect one.
    QCOMPARE(!p.photoFile.isEmpty(), hasFile);
    if (hasFile)
        QCOMPARE(p.photoFile, folder + local + QStringLiteral(".jpg"));
    QCOMPARE(p.photoAddressToShow, address);
    QCOMPARE(asked, consulted);
    QCOMPARE(m_pane->photoShown(), shown);
    NetworkImage::fetcher = nullptr;
}

void tst_PartyProfile::pickedPhotoIsCopiedAndShown()
{
    const QString picked = m_env.path() + QStringLiteral("/picked.png");
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(picked, "PNG"));
    // Gives the picture only when asked for the "images" group with exactly jpg and png. Any other
    // request gets an empty path, which is also what a cancelled dialog returns, and the checks
    // below then fail.
    ServiceDialogs::setOpenFile([&](QObject *, const QString &group, const QStringList &extensions) {
        return group == QLatin1String("images") && extensions == QStringList{"jpg", "png"} ? picked
                                                                                         : QString();
    });
    const QString party = addParty(QStringLiteral("Bilal"));
    openParty(party);
    QCOMPARE(m_pane->photoShown(), QStringLiteral("NeverSet"));

    // With read rights the choice is refused before anything is stored, so local_path stays empty.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    run(m_service->getImagesCustomerProfil(party));
    QCOMPARE(told(), QStringList{"Access Denied"});
    QCOMPARE(stored(party, "local_path"), QString());

    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    run(m_service->getImagesCustomerProfil(party));
    const QString name = stored(party, "local_path");
    // local_path holds a bare name of 16 digits, without folder or extension. The photo code adds
    // both when it builds the path.
    QCOMPARE(name.size(), 16);
    QVERIFY(std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }));
    // The copy gets the ending .jpg although the picked file was a PNG, because the ending is not
    // stored and is assumed when the photo is shown.
    const QString copy = AppUtil::createFolderInAppDocDir() + name + QStringLiteral(".jpg");
    QVERIFY(QFile::exists(copy));
    QCOMPARE(m_service->profile.photoFile, copy);
    // The new photo marks the row as not synced.
    QCOMPARE(stored(party, "isSynced"), QStringLiteral("0"));
    QCOMPARE(m_pane->photoShown(), QStringLiteral("File"));

    // A cancelled dialog changes nothing.
    ServiceDialogs::setOpenFile([](QObject *, const QString &, const QStringList &) { return QString(); });
    run(m_service->getImagesCustomerProfil(party));
    QCOMPARE(stored(party, "local_path"), name);
}

void tst_PartyProfile::saves_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("typed"); // by field: the typed texts
    QTest::addColumn<QString>("dial");
    QTest::addColumn<QString>("phone2");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected"); // "<kept>" when nothing is written
    QTest::addColumn<QStringList>("messages");

    const QStringList saved{"Changes Saved!"};
    const QStringList notSaved{"Changes not saved!"};
    QTest::newRow("name trimmed") << "name" << QStringList{"  Ahmed Khan "} << "+92" << "" << "rw"
                                  << "name" << "Ahmed Khan" << saved;
    // The check comes after trimming, so a name of blanks counts as empty. It gives its own
    // message without "Changes not saved!".
    QTest::newRow("empty name") << "name" << QStringList{"   "} << "+92" << "" << "rw" << "name"
                                << "<kept>" << QStringList{"Name Required!"};
    QTest::newRow("read only device") << "name" << QStringList{"Other"} << "+92" << "" << "r" << "name"
                                      << "<kept>" << QStringList{"Access Denied"};
    // The hyphens are removed before the length is checked and before saving: 35202-1234567-1
    // becomes 3520212345671, which has 13 digits.
    QTest::newRow("CNIC with hyphens") << "cnic" << QStringList{"35202-1234567-1"} << "+92" << ""
                                       << "rw" << "cnic" << "3520212345671" << saved;
    // A wrong length gives two messages in this order, the reason and then the failure; an empty
    // CNIC gives just one.
    QTest::newRow("CNIC of twelve digits") << "cnic" << QStringList{"352021234567"} << "+92" << ""
                                           << "rw" << "cnic" << "<kept>"
                                           << QStringList{"CNIC must be 13 Digit!", "Changes not saved!"};
    QTest::newRow("empty CNIC") << "cnic" << QStringList{""} << "+92" << "" << "rw" << "cnic"
                                << "<kept>" << QStringList{"CNIC Required!"};
    // The blank and the leading 0 are removed, the plus is dropped from the dial code, and a
    // hyphen joins the two: "+92" and "0300 7654321" are stored as 92-3007654321.
    QTest::newRow("phone with leading 0") << "phone" << QStringList{"0300 7654321"} << "+92" << ""
                                          << "rw" << "phone" << "92-3007654321" << saved;
    QTest::newRow("empty dial code means +92") << "phone" << QStringList{"3007654321"} << " " << ""
                                               << "rw" << "phone" << "92-3007654321" << saved;
    QTest::newRow("other dial code") << "phone" << QStringList{"7700900123"} << "+44" << "" << "rw"
                                     << "phone" << "44-7700900123" << saved;
    QTest::newRow("empty phone") << "phone" << QStringList{" "} << "+92" << "" << "rw" << "phone"
                                 << "<kept>" << QStringList{"Phone Required!"};
    // The second phone is stored with a plus and the typed one has a leading 0, yet they count as
    // the same. Comparing the raw texts would miss this.
    QTest::newRow("same as second phone") << "phone" << QStringList{"03007654321"} << "+92"
                                          << "+92-3007654321" << "rw" << "phone" << "<kept>"
                                          << QStringList{"Phone number can't be same!", "Changes not saved!"};
    QTest::newRow("other second phone") << "phone" << QStringList{"3007654321"} << "+92"
                                        << "92-3330000000" << "rw" << "phone" << "92-3007654321" << saved;
    // The stored text is the JSON with an indent of 2, compared character by character. The blanks
    // around the typed flat are trimmed first.
    QTest::newRow("address") << "address" << QStringList{" Flat 2 ", "", "54000", "Lahore", ""}
                             << "+92" << "" << "rw" << "status"
                             << PartyAddress{"Flat 2", "", "54000", "Lahore", ""}.toJson(2) << saved;
    // Unlike name, phone and CNIC, an address may be saved empty. It is stored as five empty
    // members and not as an empty text.
    QTest::newRow("address all empty") << "address" << QStringList{"", "", "", "", ""} << "+92" << ""
                                       << "rw" << "status" << PartyAddress().toJson(2) << saved;
}

void tst_PartyProfile::saves()
{
    QFETCH(QString, field);
    QFETCH(QStringList, typed);
    QFETCH(QString, dial);
    QFETCH(QString, phone2);
    QFETCH(QString, access);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);

    const QString party = addParty(QStringLiteral("Ahmed"), 0, QStringLiteral("92-3001234567"));
    setColumn(party, "phone2", phone2);
    // Gives the CNIC a valid old value, so a refused save has something to keep.
    setColumn(party, "cnic", QStringLiteral("1111122222333"));
    openParty(party);
    // Read before any typing, because "<kept>" rows compare the column with this value.
    const QString before = stored(party, column.toLatin1().constData());
    // Opens the editor for the field; refused rows check at the end that it is still open.
    m_service->click(field);
    using F = PartyProfileState::Field;
    if (field == QLatin1String("address")) {
        m_service->setProfileField(F::Flat, typed[0]);
        m_service->setProfileField(F::Landmark, typed[1]);
        m_service->setProfileField(F::Pincode, typed[2]);
        // City and province go in through the calls that the pickers make, not through
        // setProfileField as the first three members do.
        m_service->selecCitiy(typed[3]);
        m_service->selecprovince(typed[4]);
    } else {
        m_service->setProfileField(field == QLatin1String("name")    ? F::Name
                                   : field == QLatin1String("cnic") ? F::Cnic
                                                                    : F::Mobile,
                                   typed[0]);
    }
    // Has to come after openParty, because loading a party sets the dial code from its stored
    // phone and would overwrite this one.
    m_service->setCountryCode(dial, QStringLiteral("PK"));
    // The rights are lowered after the editor is open, so the refusal tested is the one in
    // updateName.
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    forget();

    run(m_service->updateName(field, m_window, party));

    QCOMPARE(told(), messages);
    const QString after = stored(party, column.toLatin1().constData());
    if (expected == QLatin1String("<kept>")) {
        QCOMPARE(after, before);
        // A failed save keeps its editor and the typed text.
        QVERIFY(m_service->profile.editor != PartyProfileState::Editor::None);
        return;
    }
    // Reached for successful saves only; refused rows have returned above.
    QCOMPARE(after, expected);
    QCOMPARE(stored(party, "isSynced"), QStringLiteral("0"));
    QCOMPARE(stored(party, "isEdited"), QStringLiteral("1"));
    // A save closes the editor and reads the party again.
    QCOMPARE(m_service->profile.editor, PartyProfileState::Editor::None);
    QCOMPARE(m_service->profile.title, QStringLiteral("Customer Profile"));
    QCOMPARE(m_pane->pages()->currentIndex(), 0);
    // The service also holds the party's name outside the profile, and that copy has to follow the
    // save.
    if (field == QLatin1String("name"))
        QCOMPARE(m_service->name, expected);
    if (field == QLatin1String("address")) {
        QCOMPARE(m_service->profile.addressLine, PartyAddress::oneLineOf(expected));
        // An address save also leaves a device activity date in the preferences.
        QVERIFY(!AppSharedPref::getInfo(QStringLiteral("device_activity_date")).isEmpty());
    }
}

void tst_PartyProfile::closeDropsUnsavedTyping()
{
    const QString party = addParty(QStringLiteral("Hina"));
    setColumn(party, "cnic", QStringLiteral("3520212345671"));
    openParty(party);
    m_service->click(QStringLiteral("cnic"));
    // Page 3 is the CNIC editor and page 0 the overview; the order of the pages is part of what
    // the tests rely on.
    QCOMPARE(m_pane->pages()->currentIndex(), 3);
    QCOMPARE(m_pane->appBar()->title(), QStringLiteral("CNIC"));
    auto *edit = m_pane->findChild<QLineEdit *>(QStringLiteral("profileCnicEdit"));
    QTest::keyClicks(edit, QStringLiteral("99"));
    // Keystrokes reach the service as they are typed and are not cut at 13 digits: the loaded
    // 3520212345671 plus 99 gives 15 digits. The length is checked on saving.
    QCOMPARE(m_service->profile.cnicField, QStringLiteral("352021234567199"));
    // In an editor, the close control brings back the stored value and returns to the overview,
    // with the pane still open.
    m_pane->appBar()->closeButton()->click();
    QCOMPARE(m_service->profile.cnicField, QStringLiteral("3520212345671"));
    QCOMPARE(m_pane->pages()->currentIndex(), 0);
    QVERIFY(m_service->flags.profileVisible);
    // From the overview the close control closes the pane.
    m_pane->appBar()->closeButton()->click();
    QVERIFY(!m_service->flags.profileVisible);
}

void tst_PartyProfile::sms_data()
{
    QTest::addColumn<QString>("loginPhone");
    QTest::addColumn<QString>("notification");
    QTest::addColumn<QString>("shown"); // sms, ledger, language after loading
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("texts"); // the stored text after each action

    // An empty text counts as both switches off with URDU as the language. Turning SMS on writes
    // "sms,as,1", and the change to English replaces just the middle part.
    QTest::newRow("empty, then Send SMS, then English")
        << "923001112222" << "" << "off off URDU" << QStringList{"sms", "english"}
        << QStringList{"sms,as,1", "sms,en,1"};
    // "ledger" implies that SMS is on too. Turning sharing off puts "sms" in its place, so SMS
    // itself stays on.
    QTest::newRow("ledger share off keeps SMS on")
        << "923001112222" << "ledger,en,1" << "on on ENGLISH" << QStringList{"ledger"}
        << QStringList{"sms,en,1"};
    // Sharing can be turned on from "sms,as,1". The SMS switch pressed afterwards leaves
    // "ledger,as,1" as it is.
    QTest::newRow("ledger share on whatever the SMS switch")
        << "923001112222" << "sms,as,1" << "on off URDU" << QStringList{"ledger", "sms"}
        << QStringList{"ledger,as,1", "ledger,as,1"};
    // With "pay" in the text, turning sharing off removes "ledger" and puts no "sms" there:
    // "ledger,pay,en,0" becomes "pay,en,0". The final 0 and "pay" also survive the language
    // change.
    QTest::newRow("payment stays in every rewrite")
        << "923001112222" << "ledger,pay,en,0" << "on on ENGLISH" << QStringList{"ledger", "urdu"}
        << QStringList{"pay,en,0", "pay,as,0"};
    QTest::newRow("plus form of the login phone") << "+923001112222" << "sms,en,1" << "on off ENGLISH"
                                                  << QStringList() << QStringList();
    // With a login phone from elsewhere both switches show off, whatever is stored. Pressing SMS
    // then writes "sms,en,1" over the ledger text.
    QTest::newRow("login phone outside Pakistan")
        << "447700900123" << "ledger,en,1" << "off off ENGLISH" << QStringList{"sms"}
        << QStringList{"sms,en,1"};
    // With no prefix both switches are off, and a language change doesn't add one: "as,1" becomes
    // "en,1".
    QTest::newRow("no prefix") << "923001112222" << "as,1" << "off off URDU" << QStringList{"english"}
                               << QStringList{"en,1"};
}

void tst_PartyProfile::sms()
{
    QFETCH(QString, loginPhone);
    QFETCH(QString, notification);
    QFETCH(QString, shown);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, texts);

    AppSharedPref::saveInfo(QStringLiteral("phone"), loginPhone);
    const QString party = addParty(QStringLiteral("Zara"));
    setColumn(party, "notification", notification);
    openParty(party);
    // A reference into the service, so it shows the new state after every action without being
    // fetched again.
    const PartyProfileState &p = m_service->profile;
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    QCOMPARE(onOff(p.smsOn) + u' ' + onOff(p.ledgerShare) + u' ' + p.smsLanguage, shown);
    QCOMPARE(m_pane->findChild<QLabel *>(QStringLiteral("profileSmsLanguage"))->text(), p.smsLanguage);

    for (int at = 0; at < actions.size(); ++at) {
        const QString &action = actions.at(at);
        const QString languageBefore = p.smsLanguage;
        // The two switches are pressed in the pane, which also tests their wiring. The other
        // actions are languages and go straight to the service in capitals, "english" as ENGLISH.
        if (action == QLatin1String("sms"))
            m_pane->findChild<QAbstractButton *>(QStringLiteral("profileSmsSwitch"))->click();
        else if (action == QLatin1String("ledger"))
            m_pane->findChild<QAbstractButton *>(QStringLiteral("profileShareLedgerRow"))->click();
        else
            run(m_service->saveNotifications(action.toUpper()));
        // Nothing is awaited after a click, so the text has to be stored by the time click
        // returns. texts needs one entry per action.
        QCOMPARE(stored(party, "notification"), texts.at(at));
        QCOMPARE(stored(party, "isSynced"), QStringLiteral("0"));
        if (action == QLatin1String("sms") || action == QLatin1String("ledger"))
            QCOMPARE(p.smsLanguage, languageBefore);
    }
}

void tst_PartyProfile::smsNeedsRightsAndNetwork()
{
    const QString party = addParty(QStringLiteral("Omar"));
    setColumn(party, "notification", QStringLiteral("sms,en,1"));
    openParty(party);

    // Sharing the ledger needs the network: offline it gives a message and the switch stays off.
    HelperFunctions::setConnectivityOverride(false);
    run(m_service->enableSmsledger());
    QCOMPARE(told(), QStringList{"Please connect to the internet!"});
    QVERIFY(!m_service->profile.ledgerShare);
    // Send SMS works offline.
    run(m_service->enableSms());
    // Turning SMS off removes the prefix and keeps language and number: "sms,en,1" becomes "en,1".
    QCOMPARE(stored(party, "notification"), QStringLiteral("en,1"));

    forget();
    setColumn(party, "notification", QStringLiteral("sms,en,1"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    // The network is back on, so the three refusals below can only come from the rights.
    HelperFunctions::setConnectivityOverride(true);
    run(m_service->enableSms());
    run(m_service->enableSmsledger());
    run(m_service->saveNotifications(QStringLiteral("URDU")));
    QCOMPARE(told(), QStringList(3, QStringLiteral("Access Denied")));
    QCOMPARE(stored(party, "notification"), QStringLiteral("sms,en,1"));
}

void tst_PartyProfile::smsLanguageDialog()
{
    const QString party = addParty(QStringLiteral("Omar"));
    setColumn(party, "notification", QStringLiteral("sms,en,1"));
    openParty(party);
    // The title follows the stored app language. Both an empty code and "fa" fall back to English.
    const QList<std::pair<QString, QString>> titles = {
        {"ur", "ایس ام ایس کی زبان منتخب کریں"}, {"sd", "ايس ايم ايس ٻولي چونڊيو"},
        {"en", "Select SMS Language"}, {"", "Select SMS Language"}, {"fa", "Select SMS Language"}};
    for (const auto &[language, title] : titles) {
        AppSharedPref::saveInfo(QStringLiteral("language"), language);
        CustomerProfile::showLanguageDialog(m_pane, m_service);
        auto *shown = dialog<SmsLanguageDialog>();
        QVERIFY(shown);
        QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("smsLanguageTitle"))->text(), title);
        // Deleted at once, because the next lookup goes by type and could otherwise return this
        // dialog again.
        delete shown;
    }
    CustomerProfile::showLanguageDialog(m_pane, m_service);
    auto *shown = dialog<SmsLanguageDialog>();
    // The stored text says "en", so the English choice has the coloured border and the other one
    // doesn't.
    QCOMPARE(shown->english()->decoration().border, QColor::fromRgba(0xFFE74425));
    QVERIFY(shown->romanUrdu()->decoration().border != QColor::fromRgba(0xFFE74425));
    shown->romanUrdu()->click();
    QTRY_VERIFY(!dialog<SmsLanguageDialog>());
    // Roman Urdu is stored as "as" but shown as URDU; the two spellings have to stay paired when
    // reading and writing.
    QCOMPARE(stored(party, "notification"), QStringLiteral("sms,as,1"));
    QCOMPARE(m_service->profile.smsLanguage, QStringLiteral("URDU"));
}

void tst_PartyProfile::switchTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("toSupplierTitle");
    QTest::addColumn<QString>("toCustomerTitle");
    QTest::newRow("en") << "en" << "Change Ali to Supplier?" << "Change Ali to Customer?";
    QTest::newRow("empty") << "" << "Change Ali to Supplier?" << "Change Ali to Customer?";
    QTest::newRow("unknown") << "de" << "Change Ali to Supplier?" << "Change Ali to Customer?";
    // The blank at the end belongs to the text, and the comparison is exact.
    QTest::newRow("ur") << "ur" << "Ali کو سپلائیر میں بدلیں؟ " << "Ali کو کسٹمر میں بدلیں؟ ";
    QTest::newRow("as") << "as" << "Ali ko Supplier mein badlein?" << "Ali ko Customer mein badlein?";
    QTest::newRow("ar") << "ar" << "Ali التغيير إلى المورد؟ " << "Ali التغيير إلى العميل؟ ";
}

void tst_PartyProfile::switchTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, toSupplierTitle);
    QFETCH(QString, toCustomerTitle);
    const QString name = QStringLiteral("Ali");
    QCOMPARE(HomeClassService::toSupplierTexts(language, name).first, toSupplierTitle);
    QCOMPARE(HomeClassService::toCustomerTexts(language, name).first, toCustomerTitle);
    if (language.isEmpty()) {
        QCOMPARE(HomeClassService::toSupplierTexts(language, name).second,
                 QStringLiteral("All entries of Ali will be safely transferred from Customer to "
                                "Supplier section."));
    }
    // Every language of the tables has both texts, each after the name.
    for (const QString code : {"ur", "as", "sd", "fa", "ps", "ar"}) {
        for (const auto &texts : {HomeClassService::toSupplierTexts(code, name),
                                  HomeClassService::toCustomerTexts(code, name)}) {
            // Five characters more than the name is a plain way to see that some text follows it.
            QVERIFY(texts.first.startsWith(name) && texts.first.size() > name.size() + 5);
            // The English text begins with "All entries", so finding the name first shows that the
            // language has its own text and did not fall back.
            QVERIFY(texts.second.startsWith(name) && !texts.second.contains(QLatin1String("All entries")));
        }
    }
}

void tst_PartyProfile::typeSwitch_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("snack");
    // There are two blanks after the name, and the message is compared exactly.
    QTest::newRow("customer to supplier") << qint64(0) << "toSupplierDialog" << "Nadia  is now a Supplier!";
    QTest::newRow("supplier to customer") << qint64(1) << "toCustomerDialog" << "Nadia  is now a Customer!";
}

void tst_PartyProfile::typeSwitch()
{
    QFETCH(qint64, from);
    QFETCH(QString, dialogName);
    QFETCH(QString, snack);

    const QString party = addParty(QStringLiteral("Nadia"), from, QStringLiteral("92-3219876543"));
    // Gives the party an entry, to show below that entries stay with the party when its type
    // changes.
    SQLHelper::insertTransaction(party, QStringLiteral("500"), QStringLiteral("0"), QString(),
                                 kCreated, QStringLiteral("biz/Clients/x/Transactions/t1"), QString(),
                                 kCreated, QStringLiteral("t1"));
    // Sets a pay date, so that finding it empty after the switch means the switch cleared it.
    SQLHelper::SavePayDate(QStringLiteral("2025-02-01"), party);
    openParty(party, from);
    const QString rowText = from == 0 ? QStringLiteral("Switch to Supplier")
                                      : QStringLiteral("Switch to Customer");
    auto *typeRow = m_pane->findChild<QAbstractButton *>(QStringLiteral("profileTypeRow"));
    QCOMPARE(typeRow->findChild<QLabel *>()->text(), rowText);
    // A supplier's profile is still titled "Customer Profile".
    QCOMPARE(m_pane->appBar()->title(), QStringLiteral("Customer Profile"));

    // Read-only: the dialog's button is refused and the party keeps its type.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    typeRow->click();
    QTRY_VERIFY(dialog(dialogName));
    dialog<KitButton>(QStringLiteral("switchButton"))->click();
    // The rights are checked when the button is pressed, not when the dialog opens. A refusal
    // still closes the dialog.
    QTRY_COMPARE(told(), QStringList{"Access Denied"});
    QCOMPARE(stored(party, "type"), QString::number(from));
    QTRY_VERIFY(!dialog(dialogName));

    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    forget();
    typeRow->click();
    QTRY_VERIFY(dialog(dialogName));
    // Looked up anew, since the dialog of the refused attempt is gone.
    auto *shown = dialog(dialogName);
    QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("switchPhone"))->text(),
             QStringLiteral("92-3219876543"));
    // The badge shows the first letter of the party's name.
    QCOMPARE(shown->findChild<QWidget *>(QStringLiteral("switchBadge"))->accessibleName(),
             QStringLiteral("N"));
    shown->findChild<KitButton *>(QStringLiteral("switchButton"))->click();
    QTRY_VERIFY(!dialog(dialogName));
    QTRY_COMPARE(told(), QStringList{snack});

    // The types are 0 for a customer and 1 for a supplier, so 1 - from is the other one.
    QCOMPARE(stored(party, "type"), QString::number(1 - from));
    QCOMPARE(stored(party, "paydate"), QString());
    QCOMPARE(stored(party, "isSynced"), QStringLiteral("0"));
    QCOMPARE(stored(party, "isEdited"), QStringLiteral("1"));
    auto entries = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE customer_id = ? "
                                               "AND amount = '500'"),
                                {party}, Q_FUNC_INFO);
    QVERIFY(entries && entries->next());
    QCOMPARE(entries->value(0).toInt(), 1);
    // A successful switch closes the profile and moves the service's selected type along with the
    // row.
    QVERIFY(!m_service->flags.profileVisible);
    QCOMPARE(m_service->selectedPartyType, int(1 - from));
}

void tst_PartyProfile::typeSwitchFromLedgerMenu()
{
    const QString party = addParty(QStringLiteral("Kamran"), 1);
    openParty(party, 1);
    run(m_service->ledgerMenuChoice(QStringLiteral("2"), m_window));
    QVERIFY(dialog(QStringLiteral("toCustomerDialog")));
    closeDialogs();
    // The row itself stays a supplier. The menu goes by the selected type held in the service, so
    // changing that alone brings up the other dialog.
    m_service->selectedPartyType = 0;
    run(m_service->ledgerMenuChoice(QStringLiteral("2"), m_window));
    QTRY_VERIFY(dialog(QStringLiteral("toSupplierDialog")));
    // A switch that changes no row says so and keeps the profile.
    closeDialogs();
    m_service->showCustomerProfiles();
    // No row has this id, so the update touches nothing, which must be reported as a failure.
    m_service->selectedPartyId = QStringLiteral("9999");
    run(m_service->switchtchtoSupplier(1, m_window));
    QCOMPARE(told(), QStringList{"Something went wrong!"});
    QVERIFY(m_service->flags.profileVisible);
}

void tst_PartyProfile::deletion_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("done");
    QTest::addColumn<QString>("failed");
    QTest::newRow("customer") << qint64(0) << "Delete this customer?" << "Customer deleted!"
                              << "Customer not deleted!";
    // Capitals and punctuation differ between the types, and the comparison is exact, so the texts
    // have to be kept as they are.
    QTest::newRow("supplier") << qint64(1) << "Delete this supplier?" << "Supplier Deleted!"
                              << "Supplier not deleted";
    QTest::newRow("bank") << qint64(2) << "Delete Bank Account" << "Bank account deleted!"
                          << "Bank account not deleted!";
}

void tst_PartyProfile::deletion()
{
    QFETCH(qint64, type);
    QFETCH(QString, title);
    QFETCH(QString, done);
    QFETCH(QString, failed);

    const QString party = addParty(QStringLiteral("Farah"), type);
    // The entry is there to show that deleting the party leaves its entries in the table.
    SQLHelper::insertTransaction(party, QStringLiteral("0"), QStringLiteral("250"), QString(), kCreated,
                                 QStringLiteral("biz/Clients/x/Transactions/d1"), QString(), kCreated,
                                 QStringLiteral("d1"));
    openParty(party, type);

    // "No" changes nothing.
    m_confirm = false;
    run(m_service->ledgerMenuChoice(QStringLiteral("5"), m_window));
    QCOMPARE(m_confirmTitles, QStringList{title});
    // Compared as "not 1", so it holds whether the column starts as 0 or empty.
    QVERIFY(stored(party, "isDeleted") != QLatin1String("1"));
    QCOMPARE(m_service->selectedPartyId, party);

    m_confirm = true;
    run(m_service->ledgerMenuChoice(QStringLiteral("5"), m_window));
    QTRY_COMPARE(told(), QStringList{done});
    // Deletion marks the row and leaves it in the table as not synced. isEdited ends as 0 here,
    // where a save or a type switch leaves 1.
    QCOMPARE(stored(party, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(stored(party, "isSynced"), QStringLiteral("0"));
    QCOMPARE(stored(party, "isEdited"), QStringLiteral("0"));
    // The selection is cleared, so no later call can act on the deleted party through it.
    QCOMPARE(m_service->selectedPartyId, QString());
    QCOMPARE(m_service->name, QString());
    auto entries = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE customer_id = ?"),
                                {party}, Q_FUNC_INFO);
    QVERIFY(entries && entries->next());
    QCOMPARE(entries->value(0).toInt(), 1);

    // A party that is not there: the "not deleted" text of its type.
    forget();
    // The type chooses which failure text is shown, so it is set again before the call.
    m_service->selectedPartyType = int(type);
    run(m_service->deleteCustomer(m_window, QStringLiteral("9999")));
    QCOMPARE(told(), QStringList{failed});
}

void tst_PartyProfile::deletionNeedsRwd()
{
    const QString party = addParty(QStringLiteral("Imran"));
    openParty(party);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    // The answer would be yes, so a missing rights check would let the deletion through. The empty
    // title list shows that the refusal comes before the question.
    m_confirm = true;
    run(m_service->ledgerMenuChoice(QStringLiteral("5"), m_window));
    QCOMPARE(told(), QStringList{"Access Denied"});
    QVERIFY(m_confirmTitles.isEmpty());
    QVERIFY(stored(party, "isDeleted") != QLatin1String("1"));
}

void tst_PartyProfile::cityList()
{
    // Offline at the first start nothing is copied; the lists stay empty.
    m_service->getCitiList();
    QVERIFY(m_service->profile.allCities.isEmpty());
    // getCitiesList puts the two lists into the preferences; getCitiList reads them from there
    // into the profile. Called alone, as above, the second finds nothing.
    run(m_service->getCitiesList());
    const QString cities = AppSharedPref::getInfo(QStringLiteral("cities"));
    QVERIFY(cities.contains(QLatin1String("\"city_name\":\"Karachi\"")));
    QVERIFY(AppSharedPref::getInfo(QStringLiteral("province")).contains(QLatin1String("\"p_name\"")));
    // Stored once: a later start leaves the stored list alone.
    AppSharedPref::saveInfo(QStringLiteral("cities"), QStringLiteral("[{\"city_name\":\"Hunza\"}]"));
    run(m_service->getCitiesList());
    m_service->getCitiList();
    // One city shows that the second getCitiesList did not write over the stored list. The
    // provinces still come from the first copy.
    QCOMPARE(m_service->profile.allCities.size(), 1);
    QCOMPARE(m_service->profile.allCities.first().name, QStringLiteral("Hunza"));
    QVERIFY(m_service->profile.provinces.size() >= 4);
}

void tst_PartyProfile::cityPicker()
{
    run(m_service->getCity());
    const QString party = addParty(QStringLiteral("Rida"));
    openParty(party);
    m_service->click(QStringLiteral("address"));
    const int all = int(m_service->profile.allCities.size());
    QVERIFY(all >= 30);

    // Despite its name, this call opens the city picker; showCustomDialogCity opens the one for
    // provinces.
    CustomerProfile::showCustomDialogProvince(m_pane, m_service);
    auto *picker = dialog(QStringLiteral("cityPicker"));
    QVERIFY(picker);
    auto *search = picker->findChild<QLineEdit *>(QStringLiteral("cityPickerSearch"));
    auto *list = picker->findChild<QListView *>(QStringLiteral("cityPickerList"));
    QCOMPARE(list->model()->rowCount(), all);
    // Reads the rows from the model on each call, so it gives the list as filtered at that moment.
    const auto names = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            shown.append(list->model()->index(row, 0).data().toString());
        return shown;
    };
    // The search reaches the list through the service: one new list a keystroke.
    QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
    QTest::keyClicks(search, QStringLiteral("ABAD"));
    // Four letters typed, four resets: the list is replaced once per keystroke.
    QCOMPARE(resets.size(), 4);
    const QStringList upper = names();
    QVERIFY(upper.contains(QStringLiteral("Islamabad")) && upper.contains(QStringLiteral("Faisalabad")));
    search->clear();
    QTest::keyClicks(search, QStringLiteral("abad"));
    // Lower case finds the same cities in the same order, so the search ignores case.
    QCOMPARE(names(), upper);
    QTest::keyClicks(search, QStringLiteral("x"));
    QVERIFY(names().isEmpty());
    // Taking the "x" away brings the matches back, so each search has to start from the whole list
    // and not from the last result.
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(names(), upper);
    search->clear();
    QCOMPARE(list->model()->rowCount(), all);

    QTest::keyClicks(search, QStringLiteral("laho"));
    QCOMPARE(names(), QStringList{"Lahore"});
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // A mouse click goes to a position, so it is sent to the viewport at the centre of the row's
    // rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTRY_VERIFY(!dialog(QStringLiteral("cityPicker")));
    QCOMPARE(m_service->profile.city, QStringLiteral("Lahore"));
    QCOMPARE(m_pane->findChild<QLineEdit *>(QStringLiteral("profileCity"))->text(), QStringLiteral("Lahore"));
    // Closed, the list is whole again, and the next opening starts with an empty search.
    QCOMPARE(m_service->profile.shownCities.size(), all);
    CustomerProfile::showCustomDialogProvince(m_pane, m_service);
    picker = dialog(QStringLiteral("cityPicker"));
    QVERIFY(picker->findChild<QLineEdit *>(QStringLiteral("cityPickerSearch"))->text().isEmpty());
    QCOMPARE(picker->findChild<QListView *>(QStringLiteral("cityPickerList"))->model()->rowCount(), all);
    // Closed without a pick: nothing picked, the list whole.
    QTest::keyClicks(picker->findChild<QLineEdit *>(QStringLiteral("cityPickerSearch")), QStringLiteral("kar"));
    // The typed "kar" had narrowed the list. Rejecting must undo that and leave the city as picked
    // before.
    picker->reject();
    QCOMPARE(m_service->profile.city, QStringLiteral("Lahore"));
    QCOMPARE(m_service->profile.shownCities.size(), all);
}

void tst_PartyProfile::provincePicker()
{
    run(m_service->getCity());
    const QString party = addParty(QStringLiteral("Rida"));
    openParty(party);
    m_service->click(QStringLiteral("address"));
    // The city is set first, to show at the end that picking a province doesn't clear it.
    m_service->selecCitiy(QStringLiteral("Quetta"));
    // The province field opens the province picker.
    auto *field = m_pane->findChild<QLineEdit *>(QStringLiteral("profileProvince"));
    QTest::mouseClick(field, Qt::LeftButton);
    auto *picker = dialog(QStringLiteral("provincePicker"));
    QVERIFY(picker);
    // The province picker has no search field, unlike the one for cities.
    QVERIFY(!picker->findChild<QLineEdit *>());
    auto *list = picker->findChild<QListView *>(QStringLiteral("provincePickerList"));
    QCOMPARE(list->model()->rowCount(), int(m_service->profile.provinces.size()));
    // Stays -1 if the name is not in the list, and the check after the loop then stops the test
    // before a click on an invalid row.
    int row = -1;
    for (int at = 0; at < list->model()->rowCount(); ++at) {
        if (list->model()->index(at, 0).data().toString() == QLatin1String("Balochistan"))
            row = at;
    }
    QVERIFY(row >= 0);
    // The click goes to a position in the viewport, so the row has to be scrolled into view first.
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
    QTRY_VERIFY(!dialog(QStringLiteral("provincePicker")));
    QCOMPARE(m_service->profile.province, QStringLiteral("Balochistan"));
    QCOMPARE(m_service->profile.city, QStringLiteral("Quetta"));

    // Saved, the province is the address's "state".
    run(m_service->updateName(QStringLiteral("address"), m_window, party));
    QCOMPARE(PartyAddress::read(stored(party, "status"))->state, QStringLiteral("Balochistan"));
}

void tst_PartyProfile::partyCardLeftToRightInUrdu()
{
    // Direction and language are changed before a new pane is built, since the pane from init was
    // made with English texts.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    S::load(QStringLiteral("ur"));
    auto *pane = new CustomerProfile();
    pane->setService(m_service);
    // The window disposes of the earlier pane here, so m_pane is moved to the new one right after.
    m_window->setCentralWidget(pane);
    m_pane = pane;
    const QString party = addParty(QStringLiteral("Usman"));
    openParty(party);
    QCOMPARE(pane->layoutDirection(), Qt::RightToLeft);
    // The pane follows the right-to-left direction, but the party card and the phone box stay left
    // to right.
    QCOMPARE(pane->findChild<QWidget *>(QStringLiteral("profilePartyCard"))->layoutDirection(),
             Qt::LeftToRight);
    QCOMPARE(pane->findChild<QWidget *>(QStringLiteral("profilePhoneBox"))->layoutDirection(),
             Qt::LeftToRight);
    // Direction and texts are global and init doesn't set them, so they are put back for the tests
    // that follow.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    S::load(QStringLiteral("en"));
}

// Pictures of the pane for a look by eye, when asked for.
void tst_PartyProfile::shots()
{
    // The folder has to exist, because saving a picture doesn't create it. When the variable is
    // unset or empty the test is skipped.
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOTS");
    if (folder.isEmpty())
        QSKIP("TOLVARANE_SHOTS not set");
    run(m_service->getCity());
    const QSize size = m_window->size();
    m_window->resize(480, 800);
    // Saves the window as it looks now, for example as 12-profile-overview-ltr.png. QVERIFY
    // returns from this lambda only, so after a failed save the test is marked as failed but goes
    // on to the next picture.
    const auto shoot = [&](const QString &name) {
        QCoreApplication::processEvents(); // lay out and paint before the grab
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/12-profile-") + name
                                      + QStringLiteral(".png")));
    };
    for (const QString language : {"en", "ur"}) {
        const bool urdu = language == QLatin1String("ur");
        QGuiApplication::setLayoutDirection(urdu ? Qt::RightToLeft : Qt::LeftToRight);
        S::load(language);
        // The dialogs choose their texts by the stored language, as the SMS language titles show,
        // so it is set along with the loaded texts.
        AppSharedPref::saveInfo(QStringLiteral("language"), language);
        auto *pane = new CustomerProfile();
        pane->setService(m_service);
        m_window->setCentralWidget(pane);
        m_pane = pane;
        const QString party = addParty(QStringLiteral("Asif Mehmood"), 0, QStringLiteral("92-3001234567"));
        setColumn(party, "cnic", QStringLiteral("3520212345671"));
        setColumn(party, "status", PartyAddress{"Shop 12, Liberty Market", "Near Main Boulevard",
                                                "54000", "Lahore", "Punjab"}.toJson());
        setColumn(party, "notification", QStringLiteral("ledger,en,1"));
        openParty(party);
        const QString tag = urdu ? QStringLiteral("-urdu") : QStringLiteral("-ltr");
        shoot(QStringLiteral("overview") + tag);
        m_service->click(QStringLiteral("phone"));
        shoot(QStringLiteral("phone-editor") + tag);
        m_service->click(QStringLiteral("address"));
        shoot(QStringLiteral("address-editor") + tag);
        CustomerProfile::showCustomDialogProvince(pane, m_service);
        QTest::keyClicks(dialog(QStringLiteral("cityPicker"))->findChild<QLineEdit *>(), QStringLiteral("a"));
        shoot(QStringLiteral("city-picker") + tag);
        // Each dialog is removed after its picture, or it would still be in the next one.
        closeDialogs();
        CustomerProfile::showCustomDialogCity(pane, m_service);
        shoot(QStringLiteral("province-picker") + tag);
        closeDialogs();
        // Leaves the address editor, so the next dialogs are pictured over the overview.
        m_service->click(QStringLiteral("back"));
        CustomerProfile::showLanguageDialog(pane, m_service);
        shoot(QStringLiteral("sms-language") + tag);
        closeDialogs();
        m_pane->findChild<QAbstractButton *>(QStringLiteral("profileTypeRow"))->click();
        // The dialog opens some time after the click, so it is waited for before the picture is
        // taken.
        QTRY_VERIFY(dialog(QStringLiteral("toSupplierDialog")));
        shoot(QStringLiteral("type-switch") + tag);
        closeDialogs();
    }
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    S::load(QStringLiteral("en"));
    // The window is shared by all tests, so its size goes back to what it was.
    m_window->resize(size);
}

// Widgets need an application object, which this macro creates before the tests run.
QTEST_MAIN(tst_PartyProfile)
#include "tst_partyprofile.moc"
