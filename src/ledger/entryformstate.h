// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appclock.h>
#include <contactsmodels.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <optional>

// A text field of the form as the pane binds it: the text and where its
// cursor stands. The service moves the cursor; the pane follows.
struct FormTextField
{
    QString text;
    int cursor = 0;

    // The text with the cursor at its end.
    void setText(const QString &value)
    {
        text = value;
        cursor = int(value.size());
    }
};

// The entry form: amount and calculator, details, bill number, date and time, the counter-party choice.
struct EntryFormState
{
    // The pick lists of the counter-party pickers; getBanks fills both.
    QList<ContactsModels> pickList;
    QList<ContactsModels> allPickParties;
    bool pickerAddMode = false;
    // The business the pick lists were read for; empty when getBanks filled them.
    QString pickListBusinessId;

    // The entry being edited; empty (and -1) for a new entry.
    QString editEntryFbId;
    QString editEntryLink;
    QString editEntryServerId;
    int editEntryImageCount = -1;
    bool loadedPartyLink = false;

    // Amount and calculator.
    FormTextField amountController;
    FormTextField expressionController;
    FormTextField resultController;
    double calcResult = 0.0; // survives resets: an expression with an empty first operand reads it
    bool calcRowVisible = false;
    bool invalidAmount = false;
    // Moves on each time the amount field is to take the keyboard focus.
    int amountFocus = 0;

    // Details, bill number, date and time.
    FormTextField notesController;
    FormTextField billNoController;
    QDateTime pickedDate = now();
    QDate entryDateOnly;
    QString entryDateLabel = QStringLiteral("Text");
    QString entryDay;
    QString entryMonth;
    QString entryDate;
    QString entryTime;
    QTime entryTimeOfDay = now().time();
    QString entryDateTime;

    // Item lines; the save's own state is EntrySaveState.
    int itemLineCount = 0;

    // The counter-party choice: [0] Cash, [1] Bank or Party.
    std::array<bool, 2> counterToggles{false, false};
    bool cashLinked = false;
    bool partyLinked = false;
    QString counterPartyId;
    QString counterPartyFbId;
    QString counterPartyName;
    QString counterPartyPhone;
    bool counterPartyIsNew = false;
    bool counterLinkDropped = false;
    QString previousCounterPartyId;
    bool counterBoxVisible = false;
    QString counterLabel;
    QString counterPickedFbId;

    // The form's clock; tests set `clock` to fix today.
    static inline std::function<QDateTime()> clock;
    static QDateTime now() { return clock ? clock() : AppClock::now(); }

    // Back to the values of construction; the pick lists, the picker's mode
    // and the calculator's running value stay.
    void reset()
    {
        EntryFormState fresh;
        fresh.pickList = std::move(pickList);
        fresh.allPickParties = std::move(allPickParties);
        fresh.pickerAddMode = pickerAddMode;
        fresh.pickListBusinessId = pickListBusinessId;
        fresh.calcResult = calcResult;
        fresh.amountFocus = amountFocus;
        *this = std::move(fresh);
    }
};
