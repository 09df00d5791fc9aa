// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <currencymodel.h>
#include <notifier.h>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class CurrencyListModel;

// The More section's state: which pane shows, the Backup row's state, the
// business currency and the operations the rows start. Each More screen makes
// its own; the dialogs it opens are handed this instance.
class MoreService : public Notifier
{
    Q_OBJECT

public:
    explicit MoreService(QObject *parent = nullptr);

    // ---- state (moreservice.cpp) ----
    // ISO code of the business currency's country: the currency row's flag.
    QString countryCode = QStringLiteral("PK");
    // The four panes; exactly one is set after any selection.
    bool visibleSettings = false;
    bool visibleHelpSupport = false;
    bool visibleBackup = true;
    bool visibleAboutUs = false;
    QList<CurrencyModel> currencyList;
    QList<CurrencyModel> fullCurrencyList;
    // The currency dialog's rows: currencyList, reset whenever it is made.
    CurrencyListModel *currencyModel() const { return m_currencyModel; }
    // The current business row's `currency`; null until read.
    QString businessCurrency;
    // Invalid until resume has counted the rows waiting for upload.
    QColor backupStatusColor;
    QString backupStatus;
    // The name typed in the delete-business dialog.
    QString businessNameController;
    void setTypedBusinessName(const QString &text) { businessNameController = text; }

    // Loads the currency rows, the backup state, the business currency and
    // its country. Started by the screen, not awaited.
    QCoro::Task<> resume();

    // The pane selectors.
    void setVisible();
    void setVisiblehelpSupport();
    void showbackUp();
    void setVisibleAboutUS();

    // A back request on the section: the first within two seconds is refused
    // with "Press again to exit"; returns whether the pop may go ahead.
    bool backRequested();
    QDateTime lastBackPress;
    // ---- end of state ----

    // ---- links (moreservice_links.cpp) ----
    // Asks the screen for the call dialog (callDialogRequested).
    QCoro::Task<> showAlertDialog(QPointer<QObject> context);
    QCoro::Task<> call();
    QCoro::Task<> whatsapp();
    QCoro::Task<> launchWeb();
    QCoro::Task<> launchPrivacy();
    QCoro::Task<> launchterms();
    // ---- end of links ----

    // ---- logout (moreservice_logout.cpp) ----
    // The Logout row's two checks: online, and no row waiting for upload
    // (a count that failed counts as waiting). True when the confirmation
    // dialog may open; each refusal shows its toast.
    QCoro::Task<bool> logoutChecks();
    // The confirmation's Logout: nothing without a connection, else the
    // session's logout, which ends on the splash screen.
    QCoro::Task<> logout();
    // ---- end of logout ----

    // ---- business deletion (moreservice_business.cpp) ----
    // Reads `username`, empties businessNameController and asks the screen
    // for the delete-business dialog (businessDialogRequested).
    QCoro::Task<> showBusinessDialog(QPointer<QObject> context);
    // The dialog's Delete: businessNameController against `name`, exactly.
    // A match starts the deletion of the current business (not awaited) and
    // answers true; a mismatch shows "Incorrect Name!".
    bool confirmBusinessDelete(const QString &name);
    // Soft-deletes the business, then makes the first remaining one current
    // and shows a new home window, or, with none left, asks for the
    // add-business screen (showAddBusiness).
    QCoro::Task<> DeleteBusinessSingle(QString businessId);
    // ---- end of business deletion ----

    // ---- currency (moreservice_currency.cpp) ----
    QCoro::Task<> getCurrencyList();
    void filterSearchResults(const QString &text);
    QCoro::Task<> setCountryCode(QString name, QString symbol, QString isoCode);
    // ---- end of currency ----

signals:
    // The screen opens the dialogs the service cannot draw.
    void callDialogRequested(QPointer<QObject> context);
    void businessDialogRequested(QPointer<QObject> context, const QString &name);
    // The add-business screen in place of the top screen: no business is left.
    void showAddBusiness();

private:
    CurrencyListModel *m_currencyModel = nullptr;
};
