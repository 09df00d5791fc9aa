// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <edititemactivity.h>
#include <edititemservice.h>
#include <testrows.h>
#include <unitgrid.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apputil.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <overlaydialog.h>
#include <recordingpresenter.h>
#include <s.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <storagepermission.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <QCoro/QCoroTask>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Seeded rows carry this stamp. It lies before kMoment, so an updated_at equal to kMoment shows
// that a save rewrote it.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
// init() freezes the clock here, which lets save() compare updated_at exactly instead of within a
// tolerance.
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");
// Path of the seeded business; addItem() and the stock moves build their own paths by appending to
// it.
const QString kBizPath = QStringLiteral("users/9/Business/b1");

// Reads the row straight from the table, past the service under test. With no matching row,
// value(0) yields an empty map, so a caller sees empty values rather than an index error.
QVariantMap item(const QString &id)
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Items WHERE id = ?"), {id}).value(0);
}

using TestRows::col;

// name|unit|cost|selling as stored.
QString stored(const QString &id)
{
    // Packs four columns into one string so a data row can state its whole outcome. Cost comes
    // before selling: Sugar in trays bought at 80 and sold at 150 gives "Sugar|tray|80|150", and a
    // NULL unit leaves "Sugar||80|150".
    const QVariantMap row = item(id);
    return QStringList({col(row, "name"), col(row, "unit"),
                        TextForm::amount(row.value("costPrice").toDouble()),
                        TextForm::amount(row.value("sellingPrice").toDouble())})
        .join(u'|');
}

// Finds a visible widget by object name, whichever top-level window holds it. Hidden widgets of
// the same name are skipped, and null means none is showing, which is what the tests wait for when
// a sheet closes.
template <typename T>
T *shown(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (T *found : top->findChildren<T *>(name)) {
            if (found->isVisible())
                return found;
        }
    }
    return nullptr;
}

} // namespace

// Checks the edit-item form at two levels: first EdititemService alone, then EditItemActivity
// driven by mouse and keys. Qt Test runs init() and cleanup() around each data row, so a row
// starts from a fresh database, clock, access right and message list, and may change global state
// as long as one of those two puts it back.
class tst_EditItem : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts, such as "Kilogram (kg)" and "Access Denied", are the English ones, so
    // the language must be loaded before the first test.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void loading_data();
    void loading();
    void noItemLeavesTheFormEmpty();
    void save_data();
    void save();
    void saveKeepsTheQuantityOfTheMoves();
    void failedUpdateSaysError();
    void newUnit_data();
    void newUnit();
    void photoShown_data();
    void photoShown();
    void photoPick_data();
    void photoPick();

    void viewShowsTheItem();
    void longerStoredNameIsHeldToTheLimit_data();
    void longerStoredNameIsHeldToTheLimit();
    void viewUrduLabels();
    void unitSheetMarksTheStoredUnit();
    void newUnitSheetFlow();
    void closeAndSavePublish();

private:
    // An invalid `photo`, the default, leaves the photo columns as the insert made them; a valid
    // but empty one is written as an empty string.
    QString addItem(const QString &name, const QVariant &unit, double cost, double selling,
                    const QVariant &photo = {});
    QString pictureFile();

    TestEnv m_env;
    // Collects the messages the service would show, so tests can compare the exact list; an empty
    // list means the user was told nothing.
    RecordingPresenter m_presenter;
    // Parent of the views the tests create with new, so destroying it destroys them too.
    std::unique_ptr<QWidget> m_window;
    // Path the fake file dialog answers with; empty stands for a dialog closed without a choice.
    QString m_picked;
    // Counts openings of the fake dialog, which separates "refused before asking" from "asked, but
    // nothing chosen".
    int m_fileAsks = 0;
};

void tst_EditItem::init()
{
    // cleanup() leaves the database open, so it is closed here before the environment is renewed.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Must agree with the id that insertBusiness() is checked to return below, and with the
    // business id 1 that addItem() passes.
    Session::businessId = QStringLiteral("1");
    // This list is static and would carry steps over from an earlier row, making the contains()
    // checks below meaningless.
    FirebaseData::startedSteps.clear();
    // Pins connectivity to a fixed answer, so results don't depend on the machine's network;
    // cleanup() lifts the override with nullopt.
    HelperFunctions::setConnectivityOverride(false);
    AppClock::fixed = [] { return QDateTime::fromString(kMoment, TextForm::kStorage); };
    // Default right for tests that don't care about access; save() and photoPick() overwrite it
    // from their data rows.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    StoragePermission::handler = nullptr;
    // A failure here, as with any failed check in init(), makes Qt Test skip the test body instead
    // of running it on a half-built state.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 760);
    KitPresenter::install(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    // Keyboard focus needs an active window; without this wait the hasFocus() check in
    // viewShowsTheItem() could fail for reasons unrelated to the form.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Set after KitPresenter::install(), so that the recorder is the last presenter put in place
    // before the test body runs.
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    m_picked.clear();
    m_fileAsks = 0;
    // Stands in for the open-file dialog. It counts the call before checking the filter, so a
    // request with a wrong group or wrong extensions shows up as asked but returns no file, and a
    // row expecting a written photo then fails.
    ServiceDialogs::setOpenFile([this](QObject *, const QString &group, const QStringList &ext) {
        ++m_fileAsks;
        if (group != QLatin1String("images") || ext != QStringList{"jpg", "png"})
            return QString();
        return m_picked;
    });
}

void tst_EditItem::cleanup()
{
    // The views go first, while the presenter and the other hooks they may use are still in place.
    m_window.reset();
    // The tests' callbacks capture local lists by reference, and those are gone by now, so no
    // subscription may outlive the test.
    EventBus::removeAll(QStringLiteral("newEntry"));
    EventBus::removeAll(QStringLiteral("closeProfile"));
    ServiceDialogs::setOpenFile(nullptr);
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    StoragePermission::handler = nullptr;
    // Undoes the switch to Urdu made by viewUrduLabels(), whose effect would otherwise reach the
    // tests after it.
    S::load(QStringLiteral("en"));
}

// Seeds one item in business 1 and returns its id as text, the form oncreate() takes. The name
// doubles as the last part of the item's path, so "Sugar" ends in "/Inventory/Sugar", which the
// stock test relies on.
QString tst_EditItem::addItem(const QString &name, const QVariant &unit, double cost,
                              double selling, const QVariant &photo)
{
    const qint64 id = SQLHelper::insertItem(1, name, unit.toString(), cost, selling,
                                            kBizPath + QStringLiteral("/Inventory/") + name,
                                            kStamp, name);
    // toString() turns a null variant into an empty string, so a real NULL has to be written in a
    // second step.
    if (unit.isNull())
        SqlExec::change(QStringLiteral("UPDATE Items SET unit = NULL WHERE id = ?"), {id});
    // isValid() rather than isNull() or a test for emptiness: QVariant("") must still be written.
    // The non-empty storage_path lets photoPick() see that a new picture clears it.
    if (photo.isValid())
        SqlExec::change(QStringLiteral("UPDATE Items SET local_path = ?, storage_path = ? WHERE id = ?"),
                        {photo, QStringLiteral("https://photos.example/p.jpg"), id});
    return QString::number(id);
}

// Writes a small real image into the test environment. Repeated calls overwrite the same file.
QString tst_EditItem::pictureFile()
{
    const QString path = m_env.path() + QStringLiteral("/picked.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
    return path;
}

void tst_EditItem::loading_data()
{
    QTest::addColumn<QVariant>("unit");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("selling");
    QTest::addColumn<QString>("unitShown");
    // The stored code, as opposed to unitShown, which is the label: "kg" is kept while "Kilogram
    // (kg)" is displayed. For a custom unit both are the same text.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("purchaseText");
    QTest::addColumn<QString>("saleText");
    QTest::newRow("catalogue unit") << QVariant("kg") << 80.0 << 150.0 << "Kilogram (kg)" << "kg"
                                    << "80" << "150";
    QTest::newRow("custom unit") << QVariant("tray") << 12.5 << 12.0 << "tray" << "tray" << "12.5"
                                 << "12";
    // Rates are shown with at most two decimals, so 2.456 becomes "2.46", and a cost of 0 is shown
    // as "0" rather than left blank.
    QTest::newRow("no unit stored") << QVariant() << 0.0 << 2.456 << "" << "" << "0" << "2.46";
    QTest::newRow("a custom unit named like a code") << QVariant("pcs") << 1.0 << 1.0
                                                     << "Pieces (pcs)" << "pcs" << "1" << "1";
}

void tst_EditItem::loading()
{
    QFETCH(QVariant, unit);
    QFETCH(double, cost);
    QFETCH(double, selling);
    QFETCH(QString, unitShown);
    QFETCH(QString, selected);
    QFETCH(QString, purchaseText);
    QFETCH(QString, saleText);
    const QString id = addItem(QStringLiteral("Sugar"), unit, cost, selling);
    EdititemService s;
    // oncreate() fills the form by itself, as newUnit() relies on; calling getItems() once more
    // must leave the same values.
    s.oncreate(id);
    s.getItems();
    QCOMPARE(s.itemId, id);
    QCOMPARE(s.itemNameController, QStringLiteral("Sugar"));
    QCOMPARE(s.unitController, unitShown);
    QCOMPARE(s.selectedUnit, selected);
    QCOMPARE(s.loadedUnit, selected);
    QCOMPARE(s.purchaseRateController, purchaseText);
    QCOMPARE(s.saleRateController, saleText);
    // The size is the same in each row, so loading a custom unit such as "tray" adds no entry to
    // the list.
    QCOMPARE(s.unitList.size(), 28);
    QCOMPARE(s.photoShown(), EdititemService::Photo::None);
}

// Covers an empty id, the literal text "null" and an id with no row. All three load as an empty
// form, but saving differs: the first two stay silent, while 999 reports "error".
void tst_EditItem::noItemLeavesTheFormEmpty()
{
    for (const QString &id : {QString(), QStringLiteral("null"), QStringLiteral("999")}) {
        EdititemService s;
        s.oncreate(id);
        QVERIFY(s.itemNameController.isEmpty());
        QVERIFY(s.unitController.isEmpty());
        QVERIFY(s.saleRateController.isEmpty());
        // The fields are filled so that the required-field checks pass and the outcome depends on
        // the id alone.
        s.itemNameController = QStringLiteral("X");
        s.unitController = s.selectedUnit = QStringLiteral("kg");
        s.saleRateController = s.purchaseRateController = QStringLiteral("1");
        QCoro::waitFor(s.saveClicked());
        // Nothing written; an unknown id is a failed update.
        QCOMPARE(m_presenter.messages, id == QLatin1String("999") ? QStringList{"error"} : QStringList{});
        // The recorder is shared by the three rounds of the loop, so an "error" must not be
        // carried into the next comparison.
        m_presenter.messages.clear();
    }
}

void tst_EditItem::save_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QVariant>("storedUnit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newUnit"); // "" keeps the loaded one
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<QStringList>("told");
    // Expected stored() string. It lists cost before selling, the reverse of the sale and purchase
    // columns above: sale 5 with purchase 4 reads "Tea|tray|4|5".
    QTest::addColumn<QString>("after");

    const QString before = QStringLiteral("Sugar|tray|80|150");
    QTest::newRow("read-only device") << "r" << QVariant("tray") << "Tea" << "" << "1" << "1"
                                      << QStringList{"Access Denied"} << before;
    QTest::newRow("untouched custom unit is kept") << "rw" << QVariant("tray") << "Tea" << "" << "5"
                                                   << "4" << QStringList{} << "Tea|tray|4|5";
    // The blanks around " Tea " are trimmed before storing, and "rwd" is accepted for editing just
    // as "rw" is.
    QTest::newRow("rwd may edit") << "rwd" << QVariant("tray") << " Tea " << "" << "5" << "4"
                                  << QStringList{} << "Tea|tray|4|5";
    // "12.5.5" is not empty, so it passes the required check, but it doesn't parse as a number.
    // The save goes through without a message and the selling price drops from 150 to 0.
    QTest::newRow("unreadable sale rate is 0") << "rw" << QVariant("tray") << "Sugar" << "" << "12.5.5"
                                               << "80" << QStringList{} << "Sugar|tray|80|0";
    // Blanks pass the required check, so there is no message, yet nothing is written. An empty
    // name, in the next row, does produce one.
    QTest::newRow("a name of blanks saves nothing") << "rw" << QVariant("tray") << "   " << "" << "5"
                                                    << "4" << QStringList{} << before;
    QTest::newRow("empty name") << "rw" << QVariant("tray") << "" << "" << "5" << "4"
                                << QStringList{"Name Required"} << before;
    QTest::newRow("empty sale rate") << "rw" << QVariant("tray") << "Sugar" << "" << "" << "4"
                                     << QStringList{"Rate(Sale) Required"} << before;
    QTest::newRow("empty purchase rate") << "rw" << QVariant("tray") << "Sugar" << "" << "5" << ""
                                         << QStringList{"Rate(Purchase) Required"} << before;
    // A NULL unit loads as an empty field and blocks the save until one is chosen, as the next row
    // does.
    QTest::newRow("no unit stored") << "rw" << QVariant() << "Sugar" << "" << "5" << "4"
                                    << QStringList{"Unit Required"} << "Sugar||80|150";
    QTest::newRow("no unit stored, then one chosen") << "rw" << QVariant() << "Sugar" << "kg" << "5"
                                                     << "4" << QStringList{} << "Sugar|kg|4|5";
    QTest::newRow("custom unit typed") << "rw" << QVariant("kg") << "Sugar" << "bori" << "5" << "4"
                                       << QStringList{} << "Sugar|bori|4|5";
}

void tst_EditItem::save()
{
    QFETCH(QString, access);
    QFETCH(QVariant, storedUnit);
    QFETCH(QString, name);
    QFETCH(QString, newUnit);
    QFETCH(QString, sale);
    QFETCH(QString, purchase);
    QFETCH(QStringList, told);
    QFETCH(QString, after);

    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    const QString id = addItem(QStringLiteral("Sugar"), storedUnit, 80, 150);
    QStringList newEntry;
    // Declared after the list, so it is destroyed before the list its callback writes to.
    QObject owner;
    EventBus::subscribe(QStringLiteral("newEntry"), &owner, [&newEntry](const QString &m) { newEntry << m; });
    EdititemService s;
    s.oncreate(id);
    s.getItems();
    s.itemNameController = name;
    s.saleRateController = sale;
    s.purchaseRateController = purchase;
    // Two ways to set a unit: "kg" is picked from the list, where it sits at index 3, and other
    // text goes through addNewUnit() as if typed.
    if (newUnit == QLatin1String("kg"))
        s.selectUnit(s.unitList.at(3));
    else if (!newUnit.isEmpty())
        s.addNewUnit(newUnit);
    QCoro::waitFor(s.saveClicked());

    QCOMPARE(m_presenter.messages, told);
    QCOMPARE(stored(id), after);
    // An empty message list isn't enough to mean success: the row with a name of three blanks
    // tells the user nothing and still must not write.
    const bool written = told.isEmpty() && !name.trimmed().isEmpty();
    QCOMPARE(item(id).value("isEdited").toInt(), written ? 1 : 0);
    // The upload step must start exactly when the row was written, so refused saves are checked
    // here too.
    QCOMPARE(FirebaseData::startedSteps.contains(QStringLiteral("itemsAPI")), written);
    if (written) {
        QCOMPARE(col(item(id), "updated_at"), kMoment);
        // The edited row stays marked as not synced, while isEdited is set to 1.
        QCOMPARE(item(id).value("isSynced").toInt(), 0);
        // The event may arrive after saveClicked() has finished, so the check retries until a
        // timeout.
        QTRY_COMPARE(newEntry, QStringList{QStringLiteral("true")});
    }
}

// Saving a changed name must also refresh the cached qty from the item's stock moves.
void tst_EditItem::saveKeepsTheQuantityOfTheMoves()
{
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 10, 12);
    const QString path = kBizPath + QStringLiteral("/Inventory/Sugar/Stock/");
    // First move brings in 10; the second takes out 4, so the moves add up to 6.
    QVERIFY(SQLHelper::insertStock(id, "10.0", "0", "10.0", "0", "100.0", QString(), kStamp,
                                   path + "a", kStamp, QString(), "Items", "a")
            > 0);
    QVERIFY(SQLHelper::insertStock(id, "0", "4.0", "10.0", "40.0", "0", QString(), kStamp,
                                   path + "b", kStamp, QString(), "Items", "b")
            > 0);
    // A stale cache: the save must count the moves, not keep or zero it.
    QVERIFY(SqlExec::change(QStringLiteral("UPDATE Items SET qty = 99 WHERE id = ?"), {id}) == 1);

    EdititemService s;
    s.oncreate(id);
    // Only the name is changed; unit and rates are saved as oncreate() loaded them.
    s.itemNameController = QStringLiteral("Fine Sugar");
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(col(item(id), "name"), QStringLiteral("Fine Sugar"));
    // 10 - 4 = 6. A result of 99 would mean the stale value was kept, and 0 that it was wiped.
    QCOMPARE(item(id).value("qty").toDouble(), 6.0);
    for (const ItemModel &low : SQLHelper::getlowStockItems(QStringLiteral("1")))
        QVERIFY(low.id != id);
}

void tst_EditItem::failedUpdateSaysError()
{
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 10, 12);
    EdititemService s;
    s.oncreate(id);
    QStringList newEntry;
    QObject owner;
    EventBus::subscribe(QStringLiteral("newEntry"), &owner, [&newEntry](const QString &m) { newEntry << m; });
    // The row is deleted after loading, so the form is complete and passes its checks, but the
    // update finds nothing to change.
    QVERIFY(SqlExec::change(QStringLiteral("DELETE FROM Items"), {}) >= 0);
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("error")});
    QVERIFY(!FirebaseData::startedSteps.contains(QStringLiteral("itemsAPI")));
    // The form keeps what was typed and can be saved again.
    QCOMPARE(s.itemNameController, QStringLiteral("Sugar"));
    // A failed save must not announce a new entry, nor start the upload step checked above.
    QVERIFY(newEntry.isEmpty());
}

void tst_EditItem::newUnit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shownAfterReload");
    QTest::newRow("empty is refused") << "" << false << "Kilogram (kg)";
    // Only truly empty text is refused. Unlike the item name, a unit is neither trimmed nor
    // rejected when it is all blanks.
    QTest::newRow("blanks are a unit") << "   " << true << "   ";
    QTest::newRow("custom") << "tray" << true << "tray";
    // "ltr" is stored and shown as typed at first; the label "Litre (ltr)" appears once the item
    // is loaded again and the code is matched.
    QTest::newRow("typed as a code becomes that unit") << "ltr" << true << "Litre (ltr)";
}

void tst_EditItem::newUnit()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shownAfterReload);
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 10, 12);
    EdititemService s;
    s.oncreate(id);
    s.newUnitController = typed;
    QCOMPARE(s.newUnitNext(), accepted);
    if (!accepted) {
        QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Unit Name is Required")});
        // A refused entry leaves the unit in use untouched.
        QCOMPARE(s.selectedUnit, QStringLiteral("kg"));
    } else {
        QCOMPARE(s.unitController, typed);
        QCOMPARE(s.selectedUnit, typed);
        QCoro::waitFor(s.saveClicked());
        QCOMPARE(col(item(id), "unit"), typed);
    }
    // A second service reads the database rather than the first one's fields. In the refused row
    // no save took place, so it still finds the original kg.
    EdititemService reloaded;
    reloaded.oncreate(id);
    QCOMPARE(reloaded.unitController, shownAfterReload);
}

void tst_EditItem::photoShown_data()
{
    QTest::addColumn<QVariant>("localPath");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("permission");
    // The enum travels as int, which Qt Test can fetch and print without a registered metatype.
    QTest::addColumn<int>("photo");
    using P = EdititemService::Photo;
    QTest::newRow("never set") << QVariant() << false << true << int(P::None);
    QTest::newRow("empty") << QVariant("") << false << true << int(P::None);
    // None means no photo was ever recorded; Missing means local_path holds something but no
    // picture can be shown. The text "deleted" counts as the latter.
    QTest::newRow("deleted") << QVariant("deleted") << false << true << int(P::Missing);
    QTest::newRow("file in the folder") << QVariant("1709800000000000") << true << true << int(P::File);
    QTest::newRow("file gone") << QVariant("1709800000000000") << false << true << int(P::Missing);
    // The file is present here, so Missing comes from the denied permission alone.
    QTest::newRow("no storage permission") << QVariant("1709800000000000") << true << false
                                           << int(P::Missing);
}

void tst_EditItem::photoShown()
{
    QFETCH(QVariant, localPath);
    QFETCH(bool, fileThere);
    QFETCH(bool, permission);
    QFETCH(int, photo);
    StoragePermission::handler = [permission](bool) { return permission; };
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 1, 1, localPath);
    // addItem() writes nothing for an invalid variant, so the NULL is forced here to keep "never
    // set" distinct from "empty".
    if (localPath.isNull())
        SqlExec::change(QStringLiteral("UPDATE Items SET local_path = NULL WHERE id = ?"), {id});
    // local_path holds the bare file name; folder and ".jpg" are added to reach the file.
    // QFile::copy() refuses to overwrite, so this also fails if a file was left over from an
    // earlier row.
    if (fileThere)
        QVERIFY(QFile::copy(pictureFile(), AppUtil::createFolderInAppDocDir() + localPath.toString()
                                               + QStringLiteral(".jpg")));
    EdititemService s;
    s.oncreate(id);
    QCOMPARE(int(s.photoShown()), photo);
}

void tst_EditItem::photoPick_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("storedPhoto");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::newRow("rw, first photo") << "rw" << false << true << true << true;
    QTest::newRow("read-only") << "r" << false << true << false << false;
    // "rw" may add a first photo, but replacing a stored one takes "rwd". The refusal comes before
    // the dialog, hence asked is false.
    QTest::newRow("rw may not replace a stored photo") << "rw" << true << true << false << false;
    QTest::newRow("rwd replaces a stored photo") << "rwd" << true << true << true << true;
    QTest::newRow("nothing chosen") << "rw" << false << false << true << false;
}

void tst_EditItem::photoPick()
{
    QFETCH(QString, access);
    QFETCH(bool, storedPhoto);
    QFETCH(bool, choose);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    // QVariant("") is valid, so even the row without a photo gets an empty local_path together
    // with a filled storage_path.
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 1, 1,
                               storedPhoto ? QVariant("1709800000000000") : QVariant(""));
    const QVariantMap before = item(id);
    m_picked = choose ? pictureFile() : QString();
    EdititemService s;
    s.oncreate(id);
    QCoro::waitFor(s.getImages());

    QCOMPARE(m_fileAsks, asked ? 1 : 0);
    // A refusal and a cancelled dialog both write nothing, but only the refusal tells the user
    // "Access Denied".
    const bool refused = !asked;
    QCOMPARE(m_presenter.messages, refused ? QStringList{"Access Denied"} : QStringList{});
    const QVariantMap after = item(id);
    if (!written) {
        // Comparing the whole row also catches side effects such as a changed updated_at or sync
        // flag.
        QCOMPARE(after, before);
        QVERIFY(!FirebaseData::startedSteps.contains(QStringLiteral("itemsAPI")));
        return;
    }
    const QString name = col(after, "local_path");
    QVERIFY(name != col(before, "local_path"));
    QCOMPARE(name, s.photoName);
    // The new file name is made of 18 digits, stored without folder or extension.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{18}$")).match(name).hasMatch());
    const QString folder = AppUtil::createFolderInAppDocDir();
    QCOMPARE(s.photoFile, folder + name + QStringLiteral(".jpg"));
    QVERIFY(QFileInfo::exists(s.photoFile));
    // addItem() filled this column, so an empty value proves that the pick dropped the address of
    // the earlier picture.
    QCOMPARE(col(after, "storage_path"), QString());
    QCOMPARE(after.value("isSynced").toInt(), 0);
    QCOMPARE(s.photoShown(), EdititemService::Photo::File);
    QVERIFY(FirebaseData::startedSteps.contains(QStringLiteral("itemsAPI")));
    // Stored at once, whether or not the item is saved: a fresh view sees it.
    EdititemService fresh;
    // saveClicked() was not called in this test, so the photo can only have come from getImages()
    // itself.
    fresh.oncreate(id);
    QCOMPARE(fresh.photoShown(), EdititemService::Photo::File);
}

void tst_EditItem::viewShowsTheItem()
{
    const QString id = addItem(QStringLiteral("Basmati Rice X"), QStringLiteral("kg"), 80, 150);
    // Owned by m_window, which deletes the view in cleanup().
    auto *view = new EditItemActivity(id, m_window.get());
    view->resize(420, 700);
    view->show();
    auto *name = shown<QLineEdit>(QStringLiteral("editItemName"));
    QVERIFY(name);
    // A stored name longer than can be typed is shown whole.
    QCOMPARE(name->text(), QStringLiteral("Basmati Rice X"));
    QCOMPARE(shown<QLineEdit>(QStringLiteral("editItemUnit"))->text(), QStringLiteral("Kilogram (kg)"));
    QCOMPARE(shown<QLineEdit>(QStringLiteral("editItemSaleRate"))->text(), QStringLiteral("150"));
    QCOMPARE(shown<QLineEdit>(QStringLiteral("editItemPurchaseRate"))->text(), QStringLiteral("80"));
    QCOMPARE(view->photoShown(), QStringLiteral("none"));
    // Focus is set once the window system has processed the show, so it is waited for rather than
    // read at once.
    QTRY_VERIFY(name->hasFocus());

    // Typing is held to 11 characters once the name is that short.
    name->clear();
    // 13 keys are typed and the first 11 stay; the last two are dropped. The service field must
    // follow the edits without a save.
    QTest::keyClicks(name, QStringLiteral("ABCDEFGHIJKLM"));
    QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIJK"));
    QCOMPARE(view->service()->itemNameController, QStringLiteral("ABCDEFGHIJK"));
    auto *sale = shown<QLineEdit>(QStringLiteral("editItemSaleRate"));
    sale->clear();
    // 21 digits are typed and 20 are kept, so rates have a longer limit than names.
    QTest::keyClicks(sale, QStringLiteral("123456789012345678901"));
    QCOMPARE(sale->text().size(), 20);
}

// An over-long stored name may stay or shrink, but new text fits only into what is left of 11
// characters once the selection is removed.
void tst_EditItem::longerStoredNameIsHeldToTheLimit_data()
{
    QTest::addColumn<int>("from"); // the selection, or the cursor when `length` is 0
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("erase"); // Delete on the selection first
    QTest::addColumn<QString>("paste");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // The stored name is "Basmati Rice X", 14 characters.
    QTest::newRow("paste over the whole name")
        << 0 << 14 << false << "ABCDEFGHIJKLMNOP" << "" << "ABCDEFGHIJK";
    // Removing "Rice" leaves 10 characters, so there is room for one: the "B" of "Brown".
    QTest::newRow("paste over a part") << 8 << 4 << false << "Brown" << "" << "Basmati B X";
    // The name already exceeds 11, so nothing is inserted, and the existing text must not be cut
    // either.
    QTest::newRow("paste at a cursor") << 3 << 0 << false << "zz" << "" << "Basmati Rice X";
    // The selected "X" is removed, leaving 13 characters. That is still over the limit, so "Y" is
    // dropped and the trailing blank remains.
    QTest::newRow("type over the last letter") << 13 << 1 << false << "" << "Y" << "Basmati Rice ";
    // 12 characters remain, one over the limit, and that is accepted: shortening doesn't force a
    // cut to 11.
    QTest::newRow("shorten only") << 12 << 2 << true << "" << "" << "Basmati Rice";
    // "Basmati Ri" has 10 characters, so "c" fits and "e" does not.
    QTest::newRow("shorten, then type to the limit") << 10 << 4 << true << "" << "ce" << "Basmati Ric";
}

void tst_EditItem::longerStoredNameIsHeldToTheLimit()
{
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(bool, erase);
    QFETCH(QString, paste);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    const QString id = addItem(QStringLiteral("Basmati Rice X"), QStringLiteral("kg"), 80, 150);
    auto *view = new EditItemActivity(id, m_window.get());
    view->show();
    auto *name = shown<QLineEdit>(QStringLiteral("editItemName"));
    QCOMPARE(name->text(), QStringLiteral("Basmati Rice X"));
    name->setFocus();
    if (length > 0)
        name->setSelection(from, length);
    else
        name->setCursorPosition(from);
    if (erase)
        QTest::keyClick(name, Qt::Key_Delete);
    if (!paste.isEmpty()) {
        QGuiApplication::clipboard()->setText(paste);
        name->paste();
    }
    if (!keys.isEmpty())
        QTest::keyClicks(name, keys);
    QCOMPARE(name->text(), expected);
    // The service must hold the limited text too, since that is what a save would write.
    QCOMPARE(view->service()->itemNameController, expected);
}

void tst_EditItem::viewUrduLabels()
{
    // Loaded before the view is built, so its texts are in Urdu from the start. The translated
    // label is display only: the stored unit stays "kg", and the layout is not mirrored.
    S::load(QStringLiteral("ur"));
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 80, 150);
    auto *view = new EditItemActivity(id, m_window.get());
    view->show();
    QCOMPARE(shown<QLineEdit>(QStringLiteral("editItemUnit"))->text(), QStringLiteral("کلوگرام (kg)"));
    QCOMPARE(view->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(col(item(id), "unit"), QStringLiteral("kg"));
}

void tst_EditItem::unitSheetMarksTheStoredUnit()
{
    const QString kg = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 80, 150);
    auto *view = new EditItemActivity(kg, m_window.get());
    view->show();
    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("editItemUnit")), Qt::LeftButton);
    auto *grid = shown<UnitGrid>(QStringLiteral("unitGrid"));
    QVERIFY(grid);
    // The grid follows the order of the unit list, where kg is at index 3.
    QCOMPARE(grid->markedIndex(), 3);
    // The grid is one widget that holds the tiles, so the click has to be aimed at the centre of a
    // tile's rectangle; tile 0 is "pcs".
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tileRect(0).center());
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("selectUnitSheet")));
    QCOMPARE(shown<QLineEdit>(QStringLiteral("editItemUnit"))->text(), QStringLiteral("Pieces (pcs)"));
    QCOMPARE(view->service()->selectedUnit, QStringLiteral("pcs"));
    // Nothing reaches the item before a save.
    QCOMPARE(col(item(kg), "unit"), QStringLiteral("kg"));
    // shown() searches by object name, so the first view has to go or its visible fields could be
    // found instead of the second one's.
    delete view;

    const QString tray = addItem(QStringLiteral("Eggs"), QStringLiteral("tray"), 80, 150);
    view = new EditItemActivity(tray, m_window.get());
    view->show();
    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("editItemUnit")), Qt::LeftButton);
    // A custom unit has no tile, so nothing is marked.
    QCOMPARE(shown<UnitGrid>(QStringLiteral("unitGrid"))->markedIndex(), -1);
    // A click beside the sheet closes it without a change.
    QTest::mouseClick(shown<OverlayDialog>(QStringLiteral("selectUnitSheet")), Qt::LeftButton, {},
                      QPoint(3, 3));
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("selectUnitSheet")));
    QCOMPARE(view->service()->selectedUnit, QStringLiteral("tray"));
}

void tst_EditItem::newUnitSheetFlow()
{
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 80, 150);
    auto *view = new EditItemActivity(id, m_window.get());
    view->show();
    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("editItemUnit")), Qt::LeftButton);
    QTest::mouseClick(shown<KitButton>(QStringLiteral("addNewUnit")), Qt::LeftButton);
    // Choosing to add a unit replaces the selection sheet with the new-unit sheet, so the first
    // must be gone before the name field is used.
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("selectUnitSheet")));
    auto *field = shown<QLineEdit>(QStringLiteral("newUnitName"));
    QVERIFY(field);
    // Pressed with the field still empty: the user is told, and the sheet stays open for another
    // try.
    QTest::mouseClick(shown<KitButton>(QStringLiteral("newUnitNext")), Qt::LeftButton);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Unit Name is Required")});
    QVERIFY(shown<OverlayDialog>(QStringLiteral("newUnitSheet")));

    // 12 characters are typed and 11 are kept, the same limit as for item names.
    QTest::keyClicks(field, QStringLiteral("BigBoxOf12xx"));
    QCOMPARE(field->text(), QStringLiteral("BigBoxOf12x"));
    QTest::mouseClick(shown<KitButton>(QStringLiteral("newUnitNext")), Qt::LeftButton);
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("newUnitSheet")));
    QCOMPARE(shown<QLineEdit>(QStringLiteral("editItemUnit"))->text(), QStringLiteral("BigBoxOf12x"));

    // Reopened, the sheet shows the last text typed.
    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("editItemUnit")), Qt::LeftButton);
    QTest::mouseClick(shown<KitButton>(QStringLiteral("addNewUnit")), Qt::LeftButton);
    QTRY_VERIFY(shown<QLineEdit>(QStringLiteral("newUnitName")));
    QCOMPARE(shown<QLineEdit>(QStringLiteral("newUnitName"))->text(), QStringLiteral("BigBoxOf12x"));
}

void tst_EditItem::closeAndSavePublish()
{
    const QString id = addItem(QStringLiteral("Sugar"), QStringLiteral("kg"), 80, 150);
    QStringList close;
    QStringList newEntry;
    QObject owner;
    EventBus::subscribe(QStringLiteral("closeProfile"), &owner, [&close](const QString &m) { close << m; });
    EventBus::subscribe(QStringLiteral("newEntry"), &owner, [&newEntry](const QString &m) { newEntry << m; });
    auto *view = new EditItemActivity(id, m_window.get());
    view->show();
    auto *sale = shown<QLineEdit>(QStringLiteral("editItemSaleRate"));
    // With the old "150" selected, typing replaces it; otherwise the digits would be added to it.
    sale->selectAll();
    QTest::keyClicks(sale, QStringLiteral("175"));
    QTest::mouseClick(shown<KitButton>(QStringLiteral("editItemSave")), Qt::LeftButton);
    // The save started by the click may finish later, so the event is awaited before the stored
    // price is read.
    QTRY_COMPARE(newEntry, QStringList{QStringLiteral("true")});
    QCOMPARE(item(id).value("sellingPrice").toDouble(), 175.0);
    // The view stays open and can save again.
    QVERIFY(view->isVisible());
    QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("editItemClose")), Qt::LeftButton);
    QTRY_COMPARE(close, QStringList{QStringLiteral("true")});
}

// Creates the QApplication that the widgets need. The moc include below is required because a
// class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(tst_EditItem)
#include "tst_edititem.moc"
