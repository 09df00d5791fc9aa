// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "ledgerlistmodel.h"

#include <firebasedata.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <QCoro/QCoroTimer>

namespace {

Q_LOGGING_CATEGORY(lcLedgerData, "tolvarane.ledger.data", QtInfoMsg)

// The first page fills a screen; later steps read pages until their time is
// up, so no step holds the event loop long.
constexpr int kFirstPage = 60;
constexpr int kStepPage = 200;
constexpr qint64 kStepMilliseconds = 12;

constexpr quint32 kHeaderRed = 0xFFF7333D;
constexpr quint32 kHeaderGreen = 0xFF44AB54;
constexpr quint32 kSettled = 0xFF9494B8;

// The text is looked for anywhere in the stored figures, so "50" finds both 150 and 2500. Callers
// test lines only while a search is active; an empty text would match every line.
bool matches(const SQLHelper::LedgerLine &line, const QString &text)
{
    // Amounts as stored: figures and a point, no grouping.
    return line.notes.contains(text, Qt::CaseInsensitive) || line.amountText.contains(text)
           || line.subamountText.contains(text);
}

} // namespace

// Makes the given party the open one and starts its ledger. The selected fields are set first
// because getData, though not awaited, runs at once through its first page and setTotal, which
// reads selectedPartyType.
void HomeClassService::showLedger(const CommonModel &row)
{
    applyPane(PaneOp::ShowLedger);
    selectedPartyType = int(row.type);
    selectedPartyPhone = row.phone;
    name = row.name;
    selectedPartyId = row.id;
    selectedPartyPhotoPath = row.image;
    selectedPartyInitials = row.initials;
    if (row.type == 2)
        formBankIcon = row.bankIcon;
    formOrigin = QStringLiteral("home");
    getData(selectedPartyId, context);
    notifyListeners();
}

void HomeClassService::clearOpenParty()
{
    if (!ledgerPartyId.isEmpty() && Session::currentRecord == ledgerPartyId)
        Session::currentRecord.clear();
    selectedPartyId.clear();
    name.clear();
    selectedPartyPhone.clear();
    selectedPartyPhotoPath.clear();
    selectedPartyInitials.clear();
    // A ledger still being read in steps stops at its next step.
    ++ledger.loadSerial;
    resetLedgerData();
    listLedgerRows(true);
    setTotal();
}

void HomeClassService::resetLedgerData()
{
    // The load count outlives a reload.
    const quint64 serial = ledger.loadSerial;
    // The old balance stays until getData has read the new one; setTotal puts it to 0 for a ledger
    // without entries.
    const double balance = ledger.ledgerBalance;
    ledger.reset();
    ledger.loadSerial = serial;
    ledger.ledgerBalance = balance;
    ledgerPartyId.clear();
}

// Loads a ledger in steps: the sums and the first page at once, the rest between turns of the
// event loop. The last call wins, as each takes the next loadSerial: with load 4 still waiting, a
// new one becomes 5, and 4 ends when it wakes and finds 5.
QCoro::Task<> HomeClassService::getData(QString partyId, QPointer<QObject> context)
{
    QPointer<HomeClassService> self(this);
    const quint64 serial = ledger.loadSerial + 1;
    resetLedgerData();
    ledger.loadSerial = serial;
    Session::currentRecord = partyId;
    this->context = context;
    ledgerPartyId = partyId;

    const auto summary = SQLHelper::getLedgerSummary(partyId);
    if (!summary) {
        qCWarning(lcLedgerData) << "ledger not read, party" << partyId;
        listLedgerRows(true);
        setTotal();
        co_return;
    }
    ledger.entryCount = summary->entries;
    ledger.partyName = summary->name;
    ledger.partyPhone = summary->phone;
    if (summary->entries > 0)
        ledger.collectionDate = summary->paydate;
    // Gave less got: 500 given and 200 received leave 300, and a negative result means more was
    // received.
    ledger.ledgerBalance = summary->gave - summary->got;
    ledger.allLedgerRows.reserve(summary->entries);

    ledger.totalGave = summary->gave;
    ledger.totalGot = summary->got;

    SQLHelper::PageKey key;
    // The first page starts from the sums of the whole ledger, and each later one from the key
    // handed back with the page before.
    key.sums = {summary->gave, summary->got, summary->gave - summary->got};
    int pageSize = kFirstPage;
    bool firstStep = true;
    for (;;) {
        QElapsedTimer step;
        step.start();
        bool atEnd = false;
        // The loop condition lets the first step read a single page. 500 lines come as 60, 200,
        // 200 and 40, the last three in one step if they fit in its time.
        do {
            auto page = SQLHelper::getLedgerPageNewest(partyId, key, pageSize);
            if (!page) {
                qCWarning(lcLedgerData) << "ledger page not read, party" << partyId << "after"
                                        << ledger.allLedgerRows.size();
                atEnd = true;
                break;
            }
            const int first = int(ledger.allLedgerRows.size());
            ledger.allLedgerRows.append(std::move(page->lines));
            // A search typed while the rows come in covers them too.
            if (ledger.ledgerSearchActive) {
                for (int at = first; at < ledger.allLedgerRows.size(); ++at) {
                    if (matches(ledger.allLedgerRows.at(at), ledger.ledgerSearchText))
                        ledger.ledgerRows.append(at);
                }
            }
            key = std::move(page->next);
            atEnd = page->atEnd;
            pageSize = kStepPage;
        } while (!firstStep && !atEnd && step.elapsed() < kStepMilliseconds);
        // Set before the rows are listed, because listLedgerRows tells the model from it whether
        // more will follow.
        ledger.complete = atEnd;
        listLedgerRows(firstStep);
        if (firstStep) {
            // The header, the totals and the first screen at once.
            firstStep = false;
            // The totals come from the summary, not from the rows read, so they cover the whole
            // ledger from the first step and need no update later. setTotal also tells the
            // listeners.
            setTotal();
        } else {
            notifyListeners();
        }
        if (atEnd)
            co_return;

        QTimer turn;
        turn.setSingleShot(true);
        turn.start(0);
        co_await turn;
        if (!self || self->ledger.loadSerial != serial)
            co_return; // a later load took over
    }
}

// The balance text carries no sign: -250 shows as the prefix and 250, in green with the you_gave
// label, and a positive balance in red with you_got. A bank has one label for both, so there the
// colour alone shows the direction.
void HomeClassService::setTotal()
{
    const bool bank = selectedPartyType == 2;
    if (ledger.entryCount > 0) {
        const double balance = ledger.ledgerBalance;
        if (balance > 0) {
            ledger.ledgerBalanceText = Session::currencyPrefix + TextForm::decimalPattern(balance);
            ledger.ledgerBalanceColor = kHeaderRed;
            ledger.ledgerBalanceLabel = bank ? S::of().balance() : S::of().you_got();
        } else if (balance < 0) {
            ledger.ledgerBalanceText = Session::currencyPrefix + TextForm::decimalPattern(-balance);
            ledger.ledgerBalanceColor = kHeaderGreen;
            ledger.ledgerBalanceLabel = bank ? S::of().balance() : S::of().you_gave();
        } else {
            ledger.ledgerBalanceText = S::of().rs_0();
            ledger.ledgerBalanceColor = kSettled;
            ledger.ledgerBalanceLabel = bank ? S::of().balance() : S::of().setteled();
        }
    } else {
        // Needed because resetLedgerData keeps the former balance, and ledgerMenuChoice would
        // otherwise judge by it whether a payment date can be set.
        ledger.ledgerBalance = 0;
        ledger.ledgerBalanceText = S::of().rs_0();
        ledger.ledgerBalanceColor = kSettled;
        ledger.ledgerBalanceLabel = S::of().setteled();
    }
    calculateBalances();
}

void HomeClassService::calculateBalances()
{
    // The prefix ends with a blank: the totals show two before the figure.
    if (ledger.entryCount > 0) {
        ledger.totalGaveText = Session::currencyPrefix + u' '
                               + TextForm::decimalPattern(ledger.totalGave);
        ledger.totalGotText = Session::currencyPrefix + u' '
                              + TextForm::decimalPattern(ledger.totalGot);
    } else {
        ledger.totalGaveText = Session::currencyPrefix + QStringLiteral(" 0");
        ledger.totalGotText = ledger.totalGaveText;
    }
    notifyListeners();
}

// ledgerRows holds positions in allLedgerRows, not copies. They stay valid while pages come in
// because new lines are appended at the end. The scan covers the lines read so far, and getData
// tests later ones against the same text.
void HomeClassService::ledger_filterSearchResults(const QString &text)
{
    ledger.ledgerSearchText = text;
    ledger.ledgerRows.clear();
    ledger.ledgerSearchActive = !text.isEmpty();
    if (ledger.ledgerSearchActive) {
        const QList<SQLHelper::LedgerLine> &all = ledger.allLedgerRows;
        for (int at = 0; at < all.size(); ++at) {
            if (matches(all.at(at), text))
                ledger.ledgerRows.append(at);
        }
    }
    listLedgerRows(true);
    notifyListeners();
}

// Replacing hands the model every shown row; otherwise it gets just those it lacks. With 60 held
// and 260 shown, positions 60 to 259 are added. qMin keeps the count from going negative if fewer
// are shown than held.
void HomeClassService::listLedgerRows(bool replaced)
{
    const int shown = ledger.shownCount();
    const int from = replaced ? 0 : qMin(m_ledgerListModel->heldCount(), shown);
    QList<int> rows;
    rows.reserve(shown - from);
    for (int at = from; at < shown; ++at)
        rows.append(ledger.shownIndex(at));
    if (replaced)
        m_ledgerListModel->resetRows(std::move(rows));
    else
        m_ledgerListModel->appendRows(std::move(rows), !ledger.complete);
}

void HomeClassService::ledger_clearSearch()
{
    ledger.ledgerSearchActive = false;
    ledger.ledgerSearchText.clear();
    ledger_filterSearchResults(QString());
    UiBridge::releaseFocus();
    notifyListeners();
}

// The first value of a pair is what ledgerMenuChoice compares, not a position: payment date is
// fifth in the list and has "6". A change here needs the same change there. Types other than 0 and
// 2 get the supplier wording.
QList<std::pair<QString, QString>> HomeClassService::ledgerMenuEntries(int partyType)
{
    const S &s = S::of();
    if (partyType == 2) {
        return {{QStringLiteral("1"), s.bank_profile()},
                {QStringLiteral("4"), s.report_()},
                {QStringLiteral("5"), s.delete_bank_account()}};
    }
    const bool customer = partyType == 0;
    return {{QStringLiteral("1"), customer ? s.customerProfile() : s.supplier_profile()},
            {QStringLiteral("2"), customer ? s.switch_to_supplier() : s.switch_to_customer()},
            {QStringLiteral("4"), s.report_()},
            {QStringLiteral("5"), customer ? s.delete_customer() : s.delete_supplier()},
            {QStringLiteral("6"), s.payment_date()}};
}

QCoro::Task<> HomeClassService::ledgerMenuChoice(QString value, QPointer<QObject> context)
{
    QPointer<HomeClassService> self(this);
    if (value == QLatin1String("1")) {
        showCustomerProfiles();
    } else if (value == QLatin1String("2")) {
        openTypeSwitch(context);
    } else if (value == QLatin1String("4")) {
        showCustomerReport();
    } else if (value == QLatin1String("5")) {
        co_await deleteDialog(context, selectedPartyId);
        if (!self)
            co_return;
    } else if (value == QLatin1String("6")) {
        if (ledger.ledgerBalance > 0) {
            co_await showSetDate(context);
            if (!self)
                co_return;
        }
    }
    notifyListeners();
}

QCoro::Task<> HomeClassService::showSetDate(QPointer<QObject> context)
{
    QPointer<HomeClassService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canWrite(access)) {
        ParentClass::showToast();
        co_return;
    }
    if (ledger.shownCount() == 0)
        co_return;
    // Without a phone number the dialog for it takes the place of the date sheet. Saving the
    // number does not open the sheet afterwards, so the date has to be chosen from the menu again.
    if (ledger.partyPhone.isEmpty()) {
        showPhoneDialog(context, ledger.partyName);
        co_return;
    }
    SetDateBottom sheet;
    sheet.SetDateBottoms(ledger.partyName, ledger.collectionDate);
    emit setDateRequested(context, sheet);
}

QCoro::Task<> HomeClassService::savePayDate(QString date)
{
    QPointer<HomeClassService> self(this);
    const QString partyId = ledgerPartyId;
    if (SQLHelper::SavePayDate(date, partyId) < 1) {
        UiBridge::showToast(QStringLiteral("PayDate error!"));
        co_return;
    }
    if (context)
        getData(partyId, context);
    // Sent after the local save and the start of the reload. No member is used after the wait, so
    // the service may be gone by then.
    co_await FirebaseData::sendSingleClientToFirebase();
    Q_UNUSED(self);
}

QCoro::Task<> HomeClassService::reMovePayDate()
{
    if (SQLHelper::SavePayDate(QString(), ledgerPartyId) < 1)
        UiBridge::showToast(QStringLiteral("PayDate error!"));
    else
        ledger.collectionDate.clear();
    notifyListeners();
    co_return;
}

// Each opening starts from an empty number and the +92 default, dropping a country picked earlier.
// The parameter hides the member of the same name.
void HomeClassService::showPhoneDialog(QPointer<QObject> context, QString name)
{
    ledger.phoneNumberField.clear();
    ledger.phoneDialCode = QStringLiteral("+92");
    ledger.phoneIsoCode = QStringLiteral("PK");
    notifyListeners();
    emit phoneDialogRequested(context, name);
}

void HomeClassService::countryDialog(QPointer<QObject> context)
{
    emit countryDialogRequested(context);
}

void HomeClassService::setCountryCode(QString dialCode, QString isoCode)
{
    ledger.phoneDialCode = dialCode;
    ledger.phoneIsoCode = isoCode;
    notifyListeners();
}

void HomeClassService::setPhoneNumberText(QString text)
{
    ledger.phoneNumberField = text;
}

QCoro::Task<> HomeClassService::savePhone(QString name)
{
    Q_UNUSED(name); // travels with the dialog; the row is found by the party's id
    QString number = ledger.phoneNumberField.trimmed();
    if (number.isEmpty())
        co_return;
    QString dialCode = ledger.phoneDialCode;
    dialCode.remove(u'+');
    // With "+92" chosen, "0301" is stored as "92-301": the plus goes, and one leading zero gives
    // way to the dial code.
    if (number.startsWith(u'0'))
        number.remove(0, 1);
    const QString partyId = Session::currentRecord;
    if (SQLHelper::updateClientPhone(partyId, dialCode + u'-' + number) < 1) {
        UiBridge::showToast(QStringLiteral("Phone number not saved!"));
        co_return;
    }
    // The reload brings the new number into ledger.partyPhone, which showSetDate tests.
    getData(partyId, context);
}
