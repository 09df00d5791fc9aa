// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QString>

#include <utility>

class ScenarioApp;

// A shopkeeper's steps in every book, each done through the window of one
// ScenarioApp as a person does it and waited for until the database holds
// it. Each answers false with why() saying which step went wrong, so the
// same steps serve a scenario's own desktop and the other desktop of its
// process (tests/scenarios/support/scenariodesktop.cpp).
class DeskWork
{
public:
    explicit DeskWork(ScenarioApp &app)
        : m_app(app)
    {
    }

    QString why() const { return m_why; }

    // The party ledger.
    bool addParty(const QString &name);
    bool openLedger(const QString &party);
    // A "You Gave" (gave) or "You Got" entry in the party's ledger; with
    // `photo`, the form's photo box clicked first (the file dialog's answer
    // is the caller's, ServiceDialogs::setOpenFile).
    bool addEntry(const QString &party, bool gave, const QString &amount, const QString &notes, bool photo = false);
    // The entry with these notes clicked: its details open (and read its photos).
    bool openEntry(const QString &party, const QString &notes);
    // The entry with these notes opened, Edit, the amount typed, Save.
    bool editEntry(const QString &party, const QString &notes, const QString &amount);
    bool deleteEntry(const QString &party, const QString &notes);
    // The cash book: Cash In (in) or Cash Out, an amount and details.
    bool addCash(bool in, const QString &amount, const QString &details);
    // The day's entry with these details opened, Edit, the amount typed, Save.
    bool editCash(const QString &details, const QString &amount);
    // The stock book: an item with the grid's fourth unit and its rates.
    bool addItem(const QString &name, const QString &saleRate, const QString &purchaseRate);
    // The item's row in the stock list clicked: its ledger opens.
    bool openItem(const QString &name);
    // A stock In of the item: quantity and rate.
    bool stockIn(const QString &item, const QString &qty, const QString &rate);
    // A cash bill of the picked items (name, quantity).
    bool addBill(const QList<std::pair<QString, QString>> &lines);
    // The staff book: a monthly member joining today, a present day, a salary.
    bool addStaff(const QString &name, const QString &salary);
    bool markPresent(const QString &name);
    bool giveSalary(const QString &name, const QString &amount);
    // More, Backup, "Backup Now" until the pane says the backup is up to date.
    bool backUp();

    // Rows of `table` not deleted.
    int count(const QString &table) const;

private:
    bool failStep(const QString &why);
    bool pick(const QList<std::pair<QString, QString>> &lines);

    ScenarioApp &m_app;
    QString m_why;
};
