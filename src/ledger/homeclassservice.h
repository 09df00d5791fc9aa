// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "addbusinessstate.h"
#include "addpartystate.h"
#include "businessliststate.h"
#include "entrydetailsstate.h"
#include "entryformstate.h"
#include "entryphotostate.h"
#include "entrysaveinput.h"
#include "ledgerstate.h"
#include "panetable.h"
#include "partyliststate.h"
#include "partylistreadahead.h"
#include "partyprofilestate.h"
#include "setdatebottom.h"

#include <amountfield.h>
#include <appclock.h>
#include <commonmodel.h>
#include <listsorttarget.h>
#include <notifier.h>
#include <partysearch.h>
#include <reportmodel.h>
#include <sqlhelper.h>

#include <QColor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QVariantMap>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <vector>

#include <memory>
#include <optional>
#include <utility>

class BusinessReportService;
class LedgerListModel;
class PartyListModel;
class PartyReportService;

// The customers section's state: the party list, the open ledger, the entry
// form, the entry details and which panes stand beside the list. Panes read
// its fields, write through its operations and repaint on changed(). The
// operations live in one .cpp per area; the state of each area is a struct
// with its own reset. The two reports are parts of their own, built here as
// its children (businessReport(), partyReport()); their panes repaint on the
// part's changed(), and the section only opens and closes them.
class HomeClassService : public Notifier, public PartyFilterTarget
{
    Q_OBJECT

public:
    explicit HomeClassService(QObject *parent = nullptr);
    ~HomeClassService() override;

    // ---- The section as a whole (homeclassservice.cpp) ----
    // The pane flags after `op` (the one table in panetable.cpp), then notifies.
    void applyPane(PaneOp op);

    PaneFlags flags;

    // The shared selection: the party whose ledger is open, the form's side
    // and mode, the entry in the details pane.
    QString selectedPartyId;
    QString name;
    QString selectedPartyPhone;
    int selectedPartyType = -1;
    QString selectedPartyPhotoPath;
    QString selectedPartyInitials;
    QString formBankIcon;
    void setFormBankIcon(const QString &icon) { formBankIcon = icon; }
    QString formOrigin;
    QString formSide;
    QString formMode;
    QString entrySide;
    QString entryMode;
    QString editEntryId;
    QString entryPartyPhone;
    QString selectedEntryId;
    QString ledgerPartyId; // empty until a ledger was loaded

    // The widgets dialogs and messages of the service are shown over, and the
    // details pane's. Never dereferenced as widgets here: handed to UiBridge.
    QPointer<QObject> context;
    QPointer<QObject> c;

    // ---- Section start, header, listeners, party list (homeclassservice_list.cpp) ----
    PartyListState partyList;
    QCoro::Task<> homeResume(QPointer<QObject> context);
    QCoro::Task<> loadAllData(QPointer<QObject> context);
    // The reload after a save that wrote only `parties`' entries: their rows
    // read again and put in place, the rest kept, with the list, totals and
    // caption a full load would give. Loads all again when anything else may
    // have changed since the list was read (`before` and `after` frame the
    // save's writes).
    void reloadSavedParties(QPointer<QObject> context, const QStringList &parties,
                            SQLHelper::WriteMark before, SQLHelper::WriteMark after);
    // The party list of `businessId` read ahead of the home while the splash
    // shows, a slice of parties per event-loop turn, on the application's
    // instance. A section's next load takes it while nothing was written
    // through the database since it began; otherwise that load reads anew.
    void readPartyListAhead(const QString &businessId);
    bool hasPartyListAhead() const;
    // The party list's rows (shownParties), reset on every filter run.
    PartyListModel *partyListModel() const { return m_partyListModel; }
    // The open ledger's rows: a load or search resets them, a load's later
    // steps append.
    LedgerListModel *ledgerListModel() const { return m_ledgerListModel; }
    // The start of the section's own instance, in its order: fetchingFB,
    // homeResume, resetHomeData, the listeners, setBName, getBanks, cancleBank.
    void startSection(QPointer<QObject> context);
    void resetHomeData();
    QCoro::Task<> setBName();
    void setTopName(const QString &text);
    void setLoadingTrue();
    void setLoadingFalse();
    void clientListen();
    void startListen();
    QCoro::Task<> fetchingFB(QPointer<QObject> context);
    QCoro::Task<> fetch2();
    QCoro::Task<> call();
    // The "tel:" link of the help line through the launcher; false when it did not open.
    static bool openHelpLine();
    // Filter, sort and search.
    void loadCustomerFiltersData(QString filter, QString sort);
    void followOpenParty();
    void calculateCustomersBalances();
    void calculateSearchBalance();
    void filterData(QString filter, QString sort) override;
    void setSorting(QString filter, QString sort) override;
    void selectSortType(QString type) override;
    // What the party sheet highlights.
    QObject *sortOwner() override { return this; }
    QString storedFilter() const override { return partyList.sheetFilter; }
    QString storedSort() const override { return partyList.sheetSort; }
    QString partyTypeFlag() const override;
    void clearFilter();
    void Search(QString text);
    // Search as the field is typed into: the keystrokes of one event-loop
    // turn make one Search.
    void searchTyped(QString text);
    // A click into the search field: search mode, without a notice.
    void searchFieldEntered() { partyList.searchActive = true; }
    // The party report row under the pointer; empty for none.
    void setHoveredEntry(const QString &id) { partyList.hoveredEntryId = id; }
    void clearSearch();
    void setVisibleSearch();
    // The list pane.
    void partyRowTap(int row);
    QCoro::Task<> generateExampleDocument();

    // ---- Ledger, its menu and search, collection date, phone (homeclassservice_ledger.cpp) ----
    LedgerState ledger;
    // `row` is the party list's row of the picked party.
    void showLedger(const CommonModel &row);
    QCoro::Task<> getData(QString partyId, QPointer<QObject> context);
    // Empties the ledger; the phone dialog's fields back to their defaults.
    void resetLedgerData();
    // No party open any more: the selection and the ledger go, and a ledger
    // load under way stops. The business switch and a reload that finds the
    // open party gone call it.
    void clearOpenParty();
    // The header's balance, label and colour and the two totals, over every
    // entry of the party (not only those read yet).
    void setTotal();
    void calculateBalances();
    void ledger_filterSearchResults(const QString &text);
    void ledger_clearSearch();
    // The three-dot menu for a party type: (value, text), in order.
    static QList<std::pair<QString, QString>> ledgerMenuEntries(int partyType);
    QCoro::Task<> ledgerMenuChoice(QString value, QPointer<QObject> context);
    // The collection-date dialog, or the phone dialog for a party without a phone.
    QCoro::Task<> showSetDate(QPointer<QObject> context);
    QCoro::Task<> savePayDate(QString date);
    QCoro::Task<> reMovePayDate();
    void showPhoneDialog(QPointer<QObject> context, QString name);
    void countryDialog(QPointer<QObject> context);
    void setCountryCode(QString dialCode, QString isoCode);
    void setPhoneNumberText(QString text);
    QCoro::Task<> savePhone(QString name);

    // ---- Entry form, calculator and pickers (homeclassservice_form.cpp) ----
    EntryFormState form;
    // The calculator over the form's amount fields; Enter shows any value it
    // reads, the bound checked on it.
    AmountField formAmount{{.text = form.amountController.text,
                            .line = form.expressionController.text,
                            .result = form.resultController.text,
                            .carried = form.calcResult,
                            .rowVisible = form.calcRowVisible,
                            .invalid = form.invalidAmount,
                            .focus = form.amountFocus},
                           {.enter = AmountField::Enter::AnyValue},
                           this};
    // The counter-party pickers' search over the fields of the party list
    // and the form it shares them with; a choice lands in UserSelected.
    PartySearch *pickerSearch = new PartySearch({.query = partyList.addPartyNameController,
                                                 .phone = partyList.addPartyPhoneController,
                                                 .all = form.allPickParties,
                                                 .shown = form.pickList,
                                                 .clearVisible = partyList.searchClearVisible,
                                                 .adding = form.pickerAddMode},
                                                {}, this);
    void redEntry();
    void greenEntry();
    QCoro::Task<> setData(QString partyId, QString partyPhone, QString side, QString origin,
                          int partyType, QString mode, QString entryId,
                          QPointer<QObject> context);
    void resetValues();

    // Form state and calculator.
    QCoro::Task<> getTransaction();
    void resetSelectData();
    void clearSelectedItems();
    void getItemCount();
    void topTexts(double value);
    QString calculate_history();
    void onChange(const QString &text);
    std::optional<double> evalExpression(const QString &text);
    void backSpace();
    void setTime(const QString &time);
    void selectedDate();
    void itemsService();
    // The close control's confirmed close (and the plain close of a new entry).
    void closeEntryForm();
    // Field edits the pane passes on as they happen.
    void setNotes(const QString &text);
    void setBillNo(const QString &text);
    void setPickedDate(const QDate &date);
    void setEntryTimeOfDay(const QTime &time);
    // The amount text the save stores: the Enter value of an expression, the
    // result text of a plain number (which the save then cleans). Nothing,
    // with "Invalid Amount" shown, when an expression does not evaluate.
    std::optional<QString> amountToStore();
    // Hands the form's fields to the save, with the amount to store.
    void takeFormForSave(const QString &amount);
    // The form's Save: the amount to store (else "Invalid Amount"), the
    // form's fields handed over, then the save over `context`.
    void saveEntry(QPointer<QObject> context);

    // Counter-party pickers (homeclassservice_pickers.cpp).
    enum class PickerKind { Bank, Party };
    void seletedInout(int index, QPointer<QObject> context);
    void seletedCash(int index, QPointer<QObject> context);
    void clearparty();
    void partyDialog2(QPointer<QObject> context);
    void partyDialog(QPointer<QObject> context);
    // Both pickers open alike: fresh search, lists of this business, dial code +92.
    void openPicker(PickerKind kind, QPointer<QObject> context);
    void UserSelected(const QString &name, const QString &id, const QString &fbId,
                      const QString &phone);
    void filterSearchResultsParty(const QString &text);
    void filterSearchResultsParty2(const QString &text);
    void clearPickerSearch();
    void AddClick();
    void setPickerPhone(const QString &text);
    // Reads the pick lists again when they belong to another business.
    void reloadPickListsIfStale();
    // Continue of the add form: true when the typed party was chosen.
    bool continueNewParty();

    // ---- Save, after-save steps, photos (homeclassservice_save.cpp) ----
    EntryPhotoState photos;       // the form's slots
    EntryPhotoState detailPhotos; // the details pane's slots
    QCoro::Task<> btnSaveClick(QPointer<QObject> context);
    void getImages();
    void showSavedImages();
    void detail_showSavedImages();
    QCoro::Task<> getTrxImagesById(QString slot);
    QCoro::Task<> detail_getTrxImagesById(QString slot);
    // The form's values a save reads; btnSaveClick takes them from the form.
    EntrySaveInput saveInput;
    EntrySaveState saveState;
    // Photos picked in the form get their rows and files; inside the save's transaction.
    void saveImagesPath(qint64 entryId, const QString &entryRecordPath, const QString &stamp);
    QCoro::Task<> completeTrx(QString amountText, QString entryId, QString stamp);
    QCoro::Task<> showCorrectMark(double balance, QString amountText, QString entryId);
    QCoro::Task<> sendNoto(double balance, QString amountText, QString entryId);
    QCoro::Task<> sendNotification(QString entryId, QString setting, double balance,
                                   QString amountText, QString partyPhone);
    // Form slots: removal asked, removal, downloads, spinner off.
    void picOneDeleteDialog(QPointer<QObject> context);
    void picTwoDeleteDialog(QPointer<QObject> context);
    void picThreeDeleteDialog(QPointer<QObject> context);
    void askPhotoRemoval(int position, QPointer<QObject> context);
    void picOnedlt();
    void picTwodlt();
    void picThreedlt();
    // Form slot `position` (0 to 2): a stored photo needs "rwd", a picked one does not.
    void removePhotoAt(int position);
    QCoro::Task<> donwnload1(ImageModel photo);
    QCoro::Task<> donwnload2(ImageModel photo);
    QCoro::Task<> donwnload3(ImageModel photo);
    void hideprogress(QString slot);
    // Details slots.
    QCoro::Task<> detail_donwnload1(ImageModel photo);
    QCoro::Task<> detail_donwnload2(ImageModel photo);
    QCoro::Task<> detail_donwnload3(ImageModel photo);
    void detail_hideprogress(QString slot);
    // A tap on a details slot's download control.
    void detail_slotTapped(QString slot);

    // ---- Add party, bank catalogue, bank profile close (homeclassservice_addparty.cpp) ----
    AddPartyState addParty;
    void showContacts();
    // The catalogue (its first row chosen) and the pickers' party lists.
    QCoro::Task<> getBanks();
    void cancleBank();
    void clearItem();
    void cancleContact();
    void goToNextScreen();
    // The kind chips.
    void customerSelect();
    void supplierSelect();
    void bankSelect();
    // The fields as they are typed, and the drop-down's pick (a catalogue row).
    void setAddPartyName(const QString &text);
    void setAddPartyMobile(const QString &text);
    void setAccountTitle(const QString &text);
    void selectBank(int row);
    // The pane's title and name hint as shown (the defaults for empty texts).
    QString addPartyTitle() const;
    QString addPartyNameHint() const;
    // Continue: the mobile field's length first, whatever the kind, then SaveClient.
    QCoro::Task<> addPartyContinue();
    QCoro::Task<> SaveClient();
    QCoro::Task<> saveClient(QString name, QString phone);
    QCoro::Task<> AddBank();
    // ---- end of add party ----

    // ---- Business list, switch, entry download, refresh (homeclassservice_business.cpp) ----
    BusinessListState business;
    // Opens the list and starts onreate.
    void showbusiness();
    void showAddB();
    void cancleBusines();
    QCoro::Task<> business_getData();
    // A row click; ignored while a download runs.
    void businessSelect(CommonModel business);
    // The delete confirmation of a listed business over `context`.
    void showBusinessDialog(CommonModel business, QPointer<QObject> context);
    // The dialog's Delete: true (the dialog closes) when `typed` is the name exactly.
    bool confirmBusinessDelete(const CommonModel &business, const QString &typed);
    QCoro::Task<> DeleteBusiness(CommonModel business);
    QCoro::Task<> DeleteBusinessSingle(QString businessId);
    // Switch now, or download the entries first.
    QCoro::Task<> checkStatus(CommonModel business);
    // Makes `business` (id, name, currency text) current at once: the
    // preferences, the session's business, the prefix, every right-hand pane
    // closed and the home reloaded. The switch, a new business and the
    // server refresh all end here.
    void switchNow(const CommonModel &business);
    // The entry download of the selected business, one page per step.
    QCoro::Task<> getTransactionsPaginatedByClientId2();
    QCoro::Task<> getTransactionsPaginatedByClientIdPagination2(QString pageAddress);
    // False when the page could not be kept. Stored in parts, the event loop
    // turning between them.
    QCoro::Task<bool> saveTransaction2(QJsonArray records);
    QCoro::Task<> reloadData();
    void dismissProgressDialog();
    QCoro::Task<> refreshToken2(QString stepName, QString pageAddress);
    // The refresh from the service when the list opens.
    QCoro::Task<> onreate();
    QCoro::Task<> businessFromFirebase();
    QCoro::Task<> migratedMultiDevices();
    // ---- end of business list ----

    // ---- Add business (homeclassservice_addbusiness.cpp) ----
    AddBusinessState newBusiness;
    void setAddBusinessName(QString text);
    // The pane's button: a new business from the typed name, made current at
    // once (switchNow). Needs "rw"; a blank name stores nothing.
    QCoro::Task<> addBusiness(QPointer<QObject> context);
    // The pane's close control: the name emptied, the business list back.
    void cancelAddBusiness();
    // ---- end of add business ----

    // ---- Party profile, saves, SMS, type switch, deletion, cities (homeclassservice_profile.cpp) ----
    PartyProfileState profile;
    // True when the device may edit ("rw"); else the "Access Denied" dialog.
    QCoro::Task<bool> profileMayEdit();
    // The pane: open, load, empty, title, editors, photo, close.
    void showCustomerProfiles();
    QCoro::Task<> getDataCustomerProfile(QString partyId);
    void resetDateCustomerProfile();
    void topTextCustomerProfil(QString title);
    // "name", "phone", "cnic", "address" or "back".
    void click(QString key);
    QCoro::Task<> getImagesCustomerProfil(QString partyId);
    void cancelCustomerProfile();
    // The pane's close control: back to the overview (the party read again)
    // while an editor is open, else the party upload and the pane closed.
    void closeCustomerProfile(QString partyId);
    // Field edits the pane passes on as they are typed.
    void setProfileField(PartyProfileState::Field field, QString text);
    // The four saves: "name", "phone", "cnic" or "address".
    QCoro::Task<> updateName(QString field, QPointer<QObject> context, QString partyId);
    // SMS settings (homeclassservice_profile_sms.cpp).
    QCoro::Task<> enableSms();
    QCoro::Task<> enableSmsledger();
    QCoro::Task<> saveNotification();
    QCoro::Task<> saveNotifications(QString language);
    // The language dialog's title for the preference `language`, stored; notifies.
    void setSmsDialogTitle();
    static QString smsDialogTitleFor(const QString &language);
    // Type switch and deletion (homeclassservice_profile_type.cpp).
    QCoro::Task<> getInfo(QString name);
    // The customer-to-supplier dialog's (title, text), and the
    // supplier-to-customer one's, by the preference `language`.
    static std::pair<QString, QString> toSupplierTexts(const QString &language, const QString &name);
    static std::pair<QString, QString> toCustomerTexts(const QString &language, const QString &name);
    // `newType` 1 makes the open party a supplier, 0 a customer.
    QCoro::Task<> switchtchtoSupplier(int newType, QPointer<QObject> context);
    // The ledger menu's switch entry: the dialog for the open party's type.
    void openTypeSwitch(QPointer<QObject> context);
    QCoro::Task<> deleteDialog(QPointer<QObject> context, QString partyId);
    QCoro::Task<> deleteCustomer(QPointer<QObject> context, QString partyId);
    // Cities and provinces (homeclassservice_profile_cities.cpp).
    QCoro::Task<> getCitiesList();
    QCoro::Task<> getCity();
    void getCitiList();
    void getProvinceList();
    void filterSearchResultsCity(QString query);
    void selecCitiy(QString name);
    void selecprovince(QString name);
    void allListCustomerProfil();
    // ---- end of party profile ----

    // ---- Entry details, edit and delete (homeclassservice_details.cpp) ----
    EntryDetailsState details;
    void showDetails(QString entryId, QString partyKind, QPointer<QObject> context);
    QCoro::Task<> detail_setData(QString entryId, QString partyKind, QPointer<QObject> context);
    void cancleDetails();
    QCoro::Task<> detail_setTotal();
    void resetDetailsData();
    // The pane's edit button: "rw" opens the form on the entry, else "Access Denied".
    void detail_editEntry(QPointer<QObject> context);
    void detail_EditTran(QPointer<QObject> context);
    void detail_openShetTrans();
    void details_redEntry();
    void details_greenEntry();
    // The shown entry into the form in mode "edit" on `side`.
    void openDetailsInForm(const QString &side);
    // The pane's delete strip: "rwd" asks to confirm, else "Access Denied".
    void detail_deleteDialog(QPointer<QObject> context);
    QCoro::Task<> detail_deleteTrans(QPointer<QObject> context);
    // A tap on the photo row: the viewer over the entry's photos once the
    // first one is on disk, else only a repaint.
    void detail_openPhotos();
    // False for entries other books own and for "Online" and "EasyLoad" ones.
    static bool isEditableLink(const QString &link);

    // ---- Reports: business report (businessreportservice*.cpp) ----
    // The report's state is its own service, the section's part; the pane
    // and the statement open and close here.
    BusinessReportService &businessReport() { return *m_businessReport; }
    const BusinessReportService &businessReport() const { return *m_businessReport; }
    void showBusinessReport();
    void closeBusinessReport();
    // ---- end of business report ----

    // ---- Reports: party report (partyreportservice.cpp) ----
    // The report's state is its own service, the section's part; its pane
    // and its statement's open and close here (homeclassservice_reports_party.cpp).
    PartyReportService &partyReport() { return *m_partyReport; }
    const PartyReportService &partyReport() const { return *m_partyReport; }
    void showCustomerReport();
    void cancelCustomerReport();
    // The PDF action: the statement's pane over the fixed inputs, once the
    // report took them.
    QCoro::Task<> cReport_generateExampleDocument();
    void cancelCustomerTranReportPdf();
    // ---- end of party report ----

    // ---- Reports: statements' openers (homeclassservice_reports_pdf.cpp) ----
    // The business report's PDF action: refuses an empty report and one of
    // 1000 rows or more, else takes the inputs and opens the statement.
    void CustomerTransRepot();
    void showBusinesReport();
    void cancelBusinesReport();
    // The parties list's close control.
    void closePartiesPdf();
    // ---- end of statements' openers ----

signals:
    // What a screen shows for the service, which draws no widgets; the
    // screens connect them in setService(). Unconnected, the step stops there.
    // The PIN screen over `context`'s window (the shell wires it).
    void pinLockRequested(QObject *context);
    void setDateRequested(QPointer<QObject> context, SetDateBottom sheet);
    void phoneDialogRequested(QPointer<QObject> context, QString name);
    void countryDialogRequested(QPointer<QObject> context);
    void pickerRequested(HomeClassService::PickerKind kind, QPointer<QObject> context);
    // The no-network sheet: `tag` set for no connection, none for a failed
    // download; its Retry runs this service's opening step.
    void networkSheetRequested(QObject *context, std::optional<QString> tag);
    void deleteBusinessRequested(QPointer<QObject> context, CommonModel business);
    // The type-switch dialog for the open party.
    void typeSwitchRequested(QPointer<QObject> context);
    // "Delete Entry": the screen calls detail_deleteTrans on OK.
    void deleteConfirmationRequested(QPointer<QObject> context);
    // The full-screen photo viewer over the entry's photos.
    void photoViewerRequested(const QList<ImageModel> &photos);
    // The party list read ahead is complete and waits for the home.
    void partyListReadAhead();

private:
    // The party list read ahead behind the splash: made by the first
    // readPartyListAhead, the application's instance's.
    PartyListReadAhead *m_readAhead = nullptr;
    // The read ahead of that business, its rows read to the end, while it holds.
    std::optional<PartyListReadAhead::Read> takePartyListAhead(const QString &businessId);
    // The section's start reads the party list's sums once: its first load
    // leaves the pick lists made from the same rows for getBanks to take.
    bool m_sharePartyRead = false;
    // What the loaded list was built from and its rows' sums, in the rows'
    // order, so a save's reload can put one party's row in place.
    struct ListBasis
    {
        struct Sums
        {
            QString id;
            QString name;
            qint64 entries = 0;
            double gave = 0;
            double got = 0;
        };
        bool valid = false;
        QString businessId;
        QString today;
        QString prefix;
        bool dark = false;
        SQLHelper::WriteMark read;
        std::vector<Sums> sums;
    };
    ListBasis m_listBasis;
    void keepListBasis(const QList<SQLHelper::PartyListRow> &rows, const QString &today,
                       SQLHelper::WriteMark read);
    bool putSavedRows(const QStringList &parties, SQLHelper::WriteMark before,
                      SQLHelper::WriteMark after);
    // The save's first mark, taken before it writes.
    SQLHelper::WriteMark m_markBeforeSave;
    std::optional<QList<ContactsModels>> m_picksFromLoad;
    BusinessReportService *m_businessReport = nullptr;
    PartyListModel *m_partyListModel = nullptr;
    LedgerListModel *m_ledgerListModel = nullptr;
    PartyReportService *m_partyReport = nullptr;
    // The ledger's shown rows to its list: all of them afresh (`replaced`),
    // or those read since the last call.
    void listLedgerRows(bool replaced);
    // Hands shownParties to the list's model.
    void showPartyRows();
    // The parties of allParties the search text finds, in load order.
    QList<CommonModel> searchMatches(const QString &text) const;
    // The header totals over `rows`; clears the loading mark.
    void sumTotals(const QList<CommonModel> &rows);
    bool m_searchPending = false;
    // The report-duration dialog's view of each report's period.
};
