// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A party picker's search over a book's fields: what a keystroke, the clear
// icon, an opening, the add-new form and Continue do to the rows shown and
// the choice it announces.
#include <commonservice.h>
#include <notifier.h>
#include <partysearch.h>
#include <recordingpresenter.h>
#include <uibridge.h>

#include <QSignalSpy>
#include <QtTest>

// Replays short lists of written steps against a PartySearch over three fixed parties and compares
// what is left behind. steps_data() gives a row its steps and expected end state; steps() lends
// the search its own local variables as fields, runs the steps in order, then reads those
// variables, the signal spies and the presenter. The presenter and the country code are
// process-wide, so init() sets them before each row and cleanup() resets them after it.
class tst_PartySearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void steps_data();
    void steps();

private:
    // Counts focus releases beside the messages the base records; the count runs on until init()
    // zeroes it.
    struct FocusPresenter : RecordingPresenter
    {
        int released = 0;
        void releaseFocus() override { ++released; }
    };
    FocusPresenter m_presenter;
};

void tst_PartySearch::init()
{
    // The presenter lives as long as the test object, so a row would otherwise start with the
    // messages and releases of the row before.
    m_presenter.messages.clear();
    m_presenter.released = 0;
    UiBridge::setPresenter(&m_presenter);
    // A code other than +92 is needed here: steps() expects +92 after an opening, and that check
    // would prove nothing if the row began with it.
    CommonService().setCountryCode(QStringLiteral("+44"), QStringLiteral("GB"));
}

void tst_PartySearch::cleanup()
{
    // Qt Test runs this after a failed row too, so the bridge does not keep a pointer to
    // m_presenter past the row.
    UiBridge::setPresenter(nullptr);
    CommonService().setCountryCode(QStringLiteral("+92"), QStringLiteral("PK"));
}

void tst_PartySearch::steps_data()
{
    // Steps, in order: filter:…, clear, open, add, phone:…, continue, pick:…,
    // reload (the same parties again, the typed name's matches shown), list
    // (the same parties again, all shown). `keepsFocus` is stock's clear icon.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("keepsFocus");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("clearVisible");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("picked"); // name|id|phone, "" for none
    QTest::addColumn<int>("focusReleased");

    const QStringList all{"1", "2", "3"};
    // Found anywhere in the name: Ali Traders is 2 and Bank ALIF is 3.
    QTest::newRow("a name, in any case") << QStringList{"filter:ali"} << false << "ali" << QStringList{"2", "3"}
                                         << true << false << "" << 0;
    // 3001 sits inside 923001234567, after the leading 92, and in neither of the other numbers.
    QTest::newRow("a phone's figures") << QStringList{"filter:3001"} << false << "3001" << QStringList{"1"}
                                       << true << false << "" << 0;
    QTest::newRow("no match") << QStringList{"filter:zzz"} << false << "zzz" << QStringList() << true << false
                              << "" << 0;
    // Typing the search empty differs from the clear icon: both show all rows, but here the icon
    // stays and the focus is not released.
    QTest::newRow("an emptied search shows all, the icon stays") << QStringList{"filter:ali", "filter:"} << false
                                                                 << "" << all << true << false << "" << 0;
    QTest::newRow("the clear icon") << QStringList{"filter:ali", "clear"} << false << "" << all << false << false
                                    << "" << 1;
    QTest::newRow("the clear icon keeps the focus (stock)") << QStringList{"filter:ali", "clear"} << true << ""
                                                            << all << false << false << "" << 0;
    QTest::newRow("an opening keeps the typed name") << QStringList{"filter:ali", "add", "open"} << false << "ali"
                                                     << QStringList{"2", "3"} << false << false << "" << 0;
    // The same parties as in the reload row below; without Shown::Matching, setParties() shows all
    // rows although the typed name stays.
    QTest::newRow("a new list shows all until the next keystroke") << QStringList{"filter:ali", "list"} << false
                                                                   << "ali" << all << true << false << "" << 0;
    QTest::newRow("a reloaded list keeps the matches") << QStringList{"filter:ali", "reload"} << false << "ali"
                                                       << QStringList{"2", "3"} << true << false << "" << 0;
    QTest::newRow("a row picked") << QStringList{"filter:ali", "pick:2"} << false << "ali" << QStringList{"2", "3"}
                                  << true << false << "Ali Traders|2|923331112223" << 0;
    // The name is trimmed for the announced party but not in the query. The number loses its
    // leading 0 and gains the code that the opening set, so 03001234567 becomes +92-3001234567.
    // The id is empty because the party is new, and the typed mobile outlasts the opening that
    // closes the form.
    QTest::newRow("continue: the typed name and number, dialled") << QStringList{"add", "filter:  Rashid ",
                                                                                 "phone:03001234567", "open",
                                                                                 "continue"}
                                                                  << false << "  Rashid " << QStringList()
                                                                  << false << false << "Rashid||+92-3001234567" << 0;
    // Blanks alone count as no name, so nothing is announced and the form stays open. The search
    // does not trim them: no name holds two blanks in a row, hence no rows.
    QTest::newRow("continue without a name") << QStringList{"add", "filter:  ", "phone:0300", "continue"} << false
                                             << "  " << QStringList() << true << true << "" << 0;
}

void tst_PartySearch::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, keepsFocus);
    QFETCH(QString, picked);

    const QStringList names{"Corner Store", "Ali Traders", "Bank ALIF"};
    const QStringList phones{"923001234567", "923331112223", "0099887"};
    QList<ContactsModels> parties(names.size());
    for (qsizetype at = 0; at < names.size(); ++at) {
        // Ids count from 1, so pick:2 takes parties.at(1), Ali Traders.
        parties[at].id = QString::number(at + 1);
        parties[at].name = names.at(at);
        parties[at].phone = phones.at(at);
    }
    // The search writes into these through its fields. Declared ahead of it, they are destroyed
    // after it, since locals go in reverse order.
    QString query, phone;
    QList<ContactsModels> all, shown;
    bool clearVisible = false, adding = false;
    Notifier owner;
    QSignalSpy notices(&owner, &Notifier::changed);
    PartySearch search({.query = query, .phone = phone, .all = all, .shown = shown, .clearVisible = clearVisible,
                        .adding = adding},
                       {.clearReleasesFocus = !keepsFocus}, &owner);
    // Attached before the first list is set, so a choice announced by loading alone would count
    // against the row.
    QSignalSpy picks(&search, &PartySearch::picked);
    search.setParties(parties);

    bool continued = false;
    for (const QString &step : std::as_const(steps)) {
        // All that follows the first colon, blanks included; "filter:" gives an empty string,
        // which is the emptied search.
        const QString argument = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("filter:")))
            search.filter(argument);
        else if (step == QLatin1String("clear"))
            search.clear();
        else if (step == QLatin1String("open"))
            search.open();
        else if (step == QLatin1String("add"))
            search.addNew();
        else if (step.startsWith(QLatin1String("phone:")))
            search.setPhone(argument);
        else if (step == QLatin1String("continue"))
            continued = search.continueNewParty();
        else if (step.startsWith(QLatin1String("pick:")))
            search.pick(parties.at(argument.toInt() - 1));
        else if (step == QLatin1String("reload"))
            search.setParties(parties, PartySearch::Shown::Matching);
        else if (step == QLatin1String("list"))
            search.setParties(parties);
    }

    QTEST(query, "query");
    QStringList shownIds;
    for (const ContactsModels &row : std::as_const(shown))
        shownIds.append(row.id);
    QTEST(shownIds, "shown");
    QTEST(clearVisible, "clearVisible");
    QTEST(adding, "adding");
    QTEST(m_presenter.released, "focusReleased");
    if (picked.isEmpty()) {
        QCOMPARE(picks.count(), 0);
    } else {
        QCOMPARE(picks.count(), 1);
        const auto row = picks.first().first().value<ContactsModels>();
        QCOMPARE(row.name + u'|' + row.id + u'|' + row.phone, picked);
    }
    // Continue returns true exactly when a party was announced; a refusal leaves one message, a
    // success none.
    if (steps.contains(QLatin1String("continue"))) {
        QCOMPARE(continued, !picked.isEmpty());
        QCOMPARE(m_presenter.messages,
                 picked.isEmpty() ? QStringList{QStringLiteral("Name required!")} : QStringList());
    }
    if (steps.contains(QLatin1String("open")))
        QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));
    // Every step but a typed mobile, a pick and the lists notifies the book.
    QVERIFY(notices.count() > 0);
}

QTEST_MAIN(tst_PartySearch)
#include "tst_partysearch.moc"
