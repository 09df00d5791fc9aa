// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "numbertexts.h"

#include <datepattern.h>
#include <imagemodel.h>
#include <textform.h>

#include <optional>
#include <utility>

// How the party ledger's lists and reports read a row's texts: amounts, the
// bill suffix, a bank's logo and pick-list phones (avatar texts: Initials). Shared by the ledger, the party lists and the business report so
// they agree on every row.
class LedgerRows
{
public:
    LedgerRows() = delete;

    // The one rule every reader of a stored amount or quantity follows: a
    // number as it is when finite; NULL and the empty text read as 0; a text
    // of an optional "-", digits and at most one point reads as its decimal;
    // anything else (exponents, "NaN", "12abc", blanks) is refused: nothing.
    // The gate of records from outside admits amounts by it.
    static std::optional<double> decimal(const QVariant &value);
    // The SQL condition of a column whose value decimal() refuses.
    static QString refusedAmountSql(const QString &column);
    // The SQL condition, on unqualified Transactions columns, of an entry the
    // ledger, its sums and the party list leave out: either amount refused.
    // The partial index of those entries is made on this very text, which a
    // query must repeat to read that index.
    static QString unreadableAmountsSql();

    struct Notes
    {
        QString details;   // before "_bill_"
        QString bill;      // the bill number after it
    };
    // The stored notes of a ledger, cash or stock entry carry its bill number
    // after "_bill_"; the two halves and the one stored text. Of notes holding
    // the suffix more than once the bodies and reports take the piece after the
    // first one as the bill, the detail panes the piece after the last one.
    enum class BillPiece { Second, Last };
    static Notes splitNotes(const QString &notes, BillPiece piece = BillPiece::Second);
    static QString joinNotes(const QString &details, const QString &bill);
    // Whether the stored notes carry a bill number at all.
    static bool hasBill(const QString &notes);
    // A stored photo taken off an entry being edited: never uploaded, its row
    // goes; uploaded, it is marked for the upload to report. Then every photo
    // of its id leaves `photos`; false, and `photos` as it was, when the
    // database refused.
    static bool removeStoredPhoto(QList<ImageModel> &photos, const ImageModel &photo);

    // The logo asset of a bank or wallet, by the first catalogue word the name
    // holds (any letter case).
    static QString bankIcon(const QString &bankName);
    // The figures of a stored phone in the international form ("92...").
    static QString pickListPhone(const QString &stored);
    // When a party was last active: the later of its own change and its
    // entries' change, labelled "Today • 03:15 PM" when that stored time holds
    // `today` ("yyyy-MM-dd"), else with the list date. When either time does
    // not read, no moment and the label is `tUpdate` as stored.
    struct Activity
    {
        QString label;
        std::optional<DatePattern::Fields> latest;
    };
    static Activity lastActivity(const QString &clientUpdated, const QString &tUpdate,
                                 const QString &today);
    // The party path of a link to another party's entry (the part before
    // "/Transactions/"), or "" when the link names no ledger entry.
    static QString linkedPartyPath(const QString &link);

    // The condition of a page read in (t.date, t.id) order that starts after
    // the entry (`date`, `id`), its values appended to `values`; "" before the
    // first page (`id` 0). SQLite orders NULL dates first.
    static QString afterEntry(const QVariant &date, qint64 id, QVariantList &values);

    // The list labels (TextForm::kListDate) of the storage times of one list,
    // as ParentClass::dateFormat_month_eng(kStorage, kListDate, time) writes
    // them. Each day's part and each minute's part is written once for the
    // list and the labels are joined from them: a long list has few of either.
    class ListDates
    {
    public:
        ListDates();
        // Nothing unless `stored` is a storage time with every field in range;
        // the caller labels any other text its own way.
        std::optional<QString> label(const QString &stored);

    private:
        QString m_dayPattern;    // the pattern up to the time of day
        QString m_timePattern;   // TextForm::kListTime
        QHash<qint64, QString> m_days;
        QList<QString> m_times;  // by minute of the day, made when first met
    };

    // The party of the entry a line is linked to, as the line shows it.
    struct Linked
    {
        bool found = false;
        bool isBank = false;
        QString bankIcon;
        QString name;   // the party's name, or a bank's account number
    };

    // What the ledger's and the report's readers make alike of each entry:
    // the amounts and the running sums, the list date, the notes, the linked
    // party and the shared texts. One builder serves one list; a paged list
    // hands it from page to page, so its caches keep serving.
    class LineBuilder
    {
    public:
        struct Sums
        {
            double gave = 0;
            double got = 0;
            double balance = 0;
        };

        // `reader` names the reader in the warnings.
        explicit LineBuilder(const char *reader);

        // Reads the entry's amounts and adds them to the running sums. False,
        // with a warning naming the id and the sums unchanged, when one of them
        // does not read as a number.
        bool take(const QVariant &id, const QVariant &amount, const QVariant &subamount);
        double gave() const { return m_gave; }
        double got() const { return m_got; }
        const Sums &sums() const { return m_sums; }
        void setSums(const Sums &sums) { m_sums = sums; }

        // The list label of a well-formed storage time; nothing for any other text.
        std::optional<QString> listDate(const QString &stored) { return m_dates.label(stored); }
        // A line's notes, bill and linked party from the stored notes and link;
        // the linked fields stay as they are when the link names no party here.
        template<typename Line>
        void putNotesAndLink(Line &line, const QVariant &storedNotes, const QVariant &link)
        {
            Notes split = notes(storedNotes);
            line.notes = std::move(split.details);
            line.bill = std::move(split.bill);
            const Linked &party = linked(link);
            if (party.found) {
                line.linkedIsBank = party.isBank;
                line.bankIcon = party.bankIcon;
                line.linkedName = party.name;
            }
        }
        // The parties `links` name, read in a few statements ahead of the
        // lines, where each line would read its own.
        void lookUpParties(const QList<QVariant> &links);
        // The "###.##" text of an amount, one text per value for the list.
        QString amountText(double value);
        // `text`, sharing one copy with the equal texts the list has met.
        QString shared(const QString &text);

    private:
        // Notes and bill number of the stored notes (NULL as empty).
        static Notes notes(const QVariant &stored);
        // The party the link names an entry of; not found for a link to no
        // ledger entry or to a party that is not here. Looked up once per party.
        const Linked &linked(const QVariant &link);
        // The party of a Clients row (phone, type, name); not found for none.
        static Linked linkedOf(const QVariantMap &row);

        const char *m_reader;
        Sums m_sums;
        double m_gave = 0;
        double m_got = 0;
        ListDates m_dates;
        QHash<QString, Linked> m_linked;
        NumberTexts<&TextForm::amount> m_amounts;
        QSet<QString> m_texts;
    };
};
