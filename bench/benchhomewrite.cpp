// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The home after a write, on the large business at 100,000 and at 1,000,000
// entries (10,000 parties each): a party's ledger opened from the home's list,
// "You Gave", an amount typed, then from the click on Save until the home's
// party list holds the party's new balance and is painted; beside the sums
// every list read took before (the whole business's, through QtSql and
// SQLite's C interface). Once for a party of the usual size and once for the
// party with the long ledger.

#include "benchaccount.h"
#include "benchcapi.h"

#include <homeclassservice.h>
#include <partylistmodel.h>
#include <partylistpane.h>

#include <homescreen.h>

#include <kitpresenter.h>
#include <navigator.h>

#include <providertree.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

constexpr int kBusiness = 1;

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Gives the first visible descendant of that name, passing over hidden ones. Null when there is
// none, which lets turnUntil poll with it until the widget appears.
template<typename T>
T *shownChild(QWidget *root, const QString &name)
{
    for (T *child : root->findChildren<T *>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

// The event loop turned until `done`, a minute at most.
bool turnUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    // done is asked before the first turn, so a condition that already holds costs no event
    // processing. The limit is checked between turns; one long handler can overrun it.
    while (!done()) {
        if (limit.elapsed() > 60000)
            return false;
        // Returns at once when no event is waiting, so the loop spins instead of sleeping and adds
        // no pause of its own to a timed save.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Works the screens by mouse and keyboard. showHome must succeed before save, which uses m_pane
// without a check. The navigator is borrowed and must outlive this object.
class HomeWrites
{
public:
    explicit HomeWrites(Navigator &navigator)
        : m_navigator(navigator)
    {
    }

    // The home shown and painted.
    bool showHome()
    {
        m_navigator.pushAndRemoveAll(new HomeScreen);
        // m_pane is looked up anew on each turn and is null while the top is not a HomeScreen, so
        // it does not keep pointing into a screen replaced meanwhile. The wait for a row gives
        // save a list to search.
        const bool shown = turnUntil([&] {
            m_pane = qobject_cast<HomeScreen *>(m_navigator.top())
                         ? m_navigator.top()->findChild<PartyListPane *>()
                         : nullptr;
            return m_pane && m_pane->isVisible() && m_pane->listView()->model()->rowCount() > 0;
        });
        // grab renders the widgets before it returns, so the first painting is over before a save
        // is timed.
        m_navigator.grab();
        return shown;
    }

    // One save in the ledger of `party`: ms from the click on Save until the
    // home's list shows the party's new balance and is painted; -1 when a step fails.
    double save(qint64 party, int amount)
    {
        QListView *list = m_pane->listView();
        QAbstractItemModel *model = list->model();
        // Looked up afresh for each save, as the row found last time need not be the party's row
        // after a reload.
        const auto rowOf = [&] {
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row, 0).data(PartyListModel::IdRole).toString() == QString::number(party))
                    return row;
            }
            return -1;
        };
        const int row = rowOf();
        if (row < 0)
            return -1;
        const QModelIndex index = model->index(row, 0);
        // The row must be scrolled into view first: visualRect is in viewport coordinates, and a
        // click at the centre of a row outside the view would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QWidget *top = m_navigator.top();
        QWidget *gave = nullptr;
        // The lambda stores the widget and tests it in one go, so gave is set whenever turnUntil
        // returns true.
        if (!turnUntil([&] { return (gave = shownChild<QWidget>(top, QStringLiteral("Redbutton"))); }))
            return -1;
        QTest::mouseClick(gave, Qt::LeftButton, {}, gave->rect().center());
        QLineEdit *field = nullptr;
        if (!turnUntil([&] { return (field = shownChild<QLineEdit>(top, QStringLiteral("amountField"))); }))
            return -1;
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QString::number(amount));
        // Not waited for, unlike the two before: the button must be visible as soon as the amount
        // is typed, or the save counts as failed.
        QWidget *saveButton = shownChild<QWidget>(top, QStringLiteral("entrySave"));
        if (!saveButton)
            return -1;
        // The old balance is read before the click, and the timer starts right before it, so work
        // done inside the click's handler is counted too.
        const QString before = balanceOf(party);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(saveButton, Qt::LeftButton, {}, saveButton->rect().center());
        // The list's rows change only by its reload, whole or of the saved party.
        if (!turnUntil([&] { return model->rowCount() > 0 && balanceOf(party) != before; }))
            return -1;
        m_navigator.grab();
        const double took = ms(timer);
        // Whatever the save leaves running ends before the next.
        QElapsedTimer settle;
        settle.start();
        turnUntil([&] { return settle.elapsed() > 1500; });
        return took;
    }

private:
    // A party not in the list gives an empty text. That would differ from the old balance while
    // the list is emptied, which is why save asks for rows as well as for a changed balance.
    QString balanceOf(qint64 party) const
    {
        QAbstractItemModel *model = m_pane->listView()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(PartyListModel::IdRole).toString() == QString::number(party))
                return index.data(PartyListModel::BalanceTextRole).toString();
        }
        return {};
    }

    Navigator &m_navigator;
    // Null until showHome finds it; it belongs to the screen's widget tree, not to this object.
    PartyListPane *m_pane = nullptr;
};

} // namespace

// Measures one account size after the other and reports in a second pass, because the growth needs
// both sizes. Exit code 1 means that a step failed, 2 that the target was missed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started = account.start(app, QStringLiteral("The home after a write."), 5);
    if (!started)
        return 1;
    const int runs = *started;
    // start hands back just the run count, so the folder is parsed from the arguments again. parse
    // does not end the program on an unknown option, as process would. runs and only are declared
    // so that their values are not taken for positional arguments.
    const QString cacheDir = [&] {
        QCommandLineParser parser;
        const QCommandLineOption cache(QStringLiteral("cache-dir"), QString(), QStringLiteral("folder"),
                                       QCoreApplication::applicationDirPath());
        parser.addOption(cache);
        parser.addOptions({QCommandLineOption(QStringLiteral("runs"), QString(), QStringLiteral("n")),
                           QCommandLineOption(QStringLiteral("only"), QString(), QStringLiteral("list"))});
        parser.parse(QCoreApplication::arguments());
        return parser.value(cache);
    }();
    S::load(QStringLiteral("en"));
    const QString business = QString::number(kBusiness);

    BenchFigures small;
    small.entries = 100000;
    small.bigPartyEntries = 10000;
    // The order matters: growth divides by the first size, and the last is treated as the large
    // one.
    const QList<BenchFigures> sizes = {small, BenchFigures()};
    // A party of the usual size, and the long ledger.
    const QList<std::pair<QString, int>> parties = {{QStringLiteral("a party of the usual size"), 5},
                                                    {QStringLiteral("the party with the long ledger"), 0}};
    // Indexed by party, then by size, in the order of the loops below; plainQt and plainC are
    // indexed by size alone.
    QList<QList<double>> medians(parties.size());
    QList<double> plainQt;
    QList<double> plainC;
    ProviderTree::provide<HomeClassService>([] { return new HomeClassService; });
    for (const BenchFigures &figures : sizes) {
        // Negative means failure, zero that the cached account was used, and a positive value the
        // seconds spent generating it.
        const double generated = account.install(BenchAccount::cacheFile(cacheDir, figures), figures);
        if (generated < 0 || !SQLHelper::db().isOpen()) {
            BenchAccount::say(QStringLiteral("could not install the account of %1 entries").arg(figures.entries));
            return 1;
        }
        if (generated > 0)
            BenchAccount::say(QStringLiteral("the account of %1 entries was generated in %2 s and cached")
                                  .arg(figures.entries).arg(generated, 0, 'f', 1));
        Session::businessId = business;
        AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
        AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("923001234567"));
        AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Bench Traders"));
        AppSharedPref::saveIntInfo(QStringLiteral("userId"), 7);
        // Read and write: the access a save asks for.
        AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
        HelperFunctions::setConnectivityOverride(false);

        // Each size gets a window of its own. GlobalKey is given its address, so that is cleared
        // below before the end of this pass destroys the navigator.
        Navigator navigator;
        GlobalKey::setNavigator(&navigator);
        KitPresenter::install(&navigator);
        navigator.resize(1280, 800);
        // Without this, isVisible would be false for the children as well, and the waits in
        // showHome and save would run into their limit.
        navigator.show();
        HomeWrites writes(navigator);
        if (!writes.showHome()) {
            BenchAccount::say(QStringLiteral("the home showed no party list"));
            return 1;
        }
        for (qsizetype p = 0; p < parties.size(); ++p) {
            const qint64 party = BenchAccount::partyId(kBusiness, parties.at(p).second, figures);
            QList<double> times;
            // One save more than runs: with 5 runs the amounts go from 100 to 105 and the last
            // five times are kept. The amount must not be 0, as save waits for the balance to
            // change.
            for (int run = 0; run <= runs; ++run) {
                const double took = writes.save(party, 100 + run);
                if (took < 0) {
                    BenchAccount::say(QStringLiteral("the save in party %1 did not reach the home").arg(party));
                    return 1;
                }
                if (run > 0) // the first is the warm-up
                    times.append(took);
            }
            medians[p].append(BenchAccount::median(times));
        }
        plainQt.append(BenchAccount::medianMs(runs, [&] { BenchAccount::plainPartySums(business); }));
        plainC.append(BenchAccount::medianMs(runs, [&] { BenchCApi::scan(BenchAccount::partySumsSql(), {business}); }));
        // An empty widget takes the home's place, and the deferred deletions are sent by hand,
        // since no exec loop runs here to deliver them. The old screens are thus cleared away
        // while the navigator still exists.
        navigator.pushAndRemoveAll(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GlobalKey::setNavigator(nullptr);
        BenchCApi::close();
    }

    int exit = 0;
    for (qsizetype p = 0; p < parties.size(); ++p) {
        for (qsizetype s = 0; s < sizes.size(); ++s) {
            const double app = medians.at(p).at(s);
            const bool large = s == sizes.size() - 1;
            // The small size divides by itself and gives 1. With 60 ms there, 84 ms at the large
            // size gives 1.4 and 96 ms gives 1.6.
            const double growth = app / medians.at(p).at(0);
            BenchAccount::say(QStringLiteral("home after a save in %1, %2 entries: %3 ms (the whole business's "
                                             "sums: QtSql %4 ms, C API %5 ms)%6")
                                  .arg(parties.at(p).first).arg(sizes.at(s).entries).arg(app, 0, 'f', 1)
                                  .arg(plainQt.at(s), 0, 'f', 1).arg(plainC.at(s), 0, 'f', 1)
                                  .arg(large ? QStringLiteral("; %1x the 100,000's").arg(growth, 0, 'f', 2)
                                             : QString()));
            // The target is a party of the usual size's; the long ledger's is shown beside it.
            const bool targeted = p == 0 && large;
            // Both limits must hold: 96 ms after 60 ms fails on growth though it is far below 200
            // ms.
            const bool met = app < 200 && growth <= 1.5;
            if (targeted && !met)
                exit = 2;
            // Rows without a target carry an empty target text and no verdict, neither met nor
            // missed.
            BenchAccount::record({QStringLiteral("home after a write: Save until the list is painted, %1, %2 entries%3")
                                      .arg(parties.at(p).first).arg(sizes.at(s).entries)
                                      .arg(large ? QStringLiteral(" (%1x the 100,000's)").arg(growth, 0, 'f', 2)
                                                 : QString()),
                                  BenchAccount::msText(app), BenchAccount::msText(plainQt.at(s)),
                                  BenchAccount::msText(plainC.at(s)),
                                  BenchAccount::ratioText(app / plainQt.at(s)) + QStringLiteral(" / ")
                                      + BenchAccount::ratioText(app / plainC.at(s)),
                                  targeted ? QStringLiteral("< 200 ms, <= 1.5x the 100,000's") : QString(),
                                  targeted ? std::optional<bool>(met) : std::nullopt});
        }
    }
    return exit;
}
