// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <typeindex>
#include <unordered_map>

// The application-wide services the root provides. The root registers one
// factory per service type; a screen asks for the type and gets the one
// instance, made on first request and released with the root.
//
// Who owns each service instance, and for how long:
//
//   service                      owner                          lifetime
//   ---------------------------  -----------------------------  -------------------------------
//   CommonService, SplashProvider, LoginService, HomeClassService, CustomerService,
//   NewBookService, MoreService, CustomerInOutService, AddContactsService,
//   AllStockService              ProviderTree (parent: MyApp)   first request .. the root goes
//   HomeClassService (section's) CustomerHome (parent)          the customers section shown
//   BusinessReportService,       each HomeClassService (parent) its HomeClassService
//   PartyReportService
//   PartyListReadAhead           the root's HomeClassService    from the splash's read on
//   MoreService (section's)      More (parent)                  the More section shown
//   AllStockService (section's)  StockHome (parent)             the stock section shown
//   AllStockService (dialog's)   the add-item dialog (parent)   the dialog open
//   CashReportService            CashReport (parent)            the cash section shown
//   BillBookService              BillBookHome (parent)          the bill section shown
//   BillBookDetailsService       BillBookDetails (parent)       the details screen
//   BillInOutService             InvoiceInOut (parent)          the bill form
//   StaffHomeService             StaffBookHome (parent)         the staff section shown
//   CreateStaffService           StaffFormPane (parent)         the pane
//   StaffLedgerService           StaffLedger (parent)           the pane
//   StockInOutService            StockInOut (parent)            the stock form
//   StockDetailService           StockDetail (parent)           the screen
//   EdititemService              EditItemActivity (parent)      the screen
//   ItemReportService            BusinessItemsReportActivity    the screen
//   ItemReportledgerService      ItemLedgerReportActivity       the screen
//   EnterLockService             EnterLock (parent)             the PIN screen
//   ForgotService                ForgotPin (parent)             the screen
//   CustomerProfileService       BankProfile (parent)           the pane
//   CommonService (a field's)    the pane or dialog with a      the pane or dialog
//                                country chip (member/parent)
//
// The customers, More and stock sections keep an instance of their own beside
// the root's, so each build of a section starts from a fresh state; the
// section's panes read the section's instance, never the root's.
class ProviderTree
{
public:
    ProviderTree() = delete;

    // `owner` (the root) parents every instance made from the factories.
    static void setOwner(QObject *owner);

    template<class T>
    static void provide(std::function<T *()> factory)
    {
        add(std::type_index(typeid(T)), [factory] { return static_cast<QObject *>(factory()); });
    }

    // nullptr when nothing provides T (a screen built outside the root).
    template<class T>
    static T *of()
    {
        return static_cast<T *>(lookUp(std::type_index(typeid(T))));
    }

    // True once the instance of that type has been made.
    static bool isCreated(const std::type_index &type);
    // Forgets every factory and instance (the root is going away, or a test ends).
    static void clear();

private:
    struct Entry
    {
        std::function<QObject *()> factory;
        QPointer<QObject> instance;
    };
    static void add(std::type_index type, std::function<QObject *()> factory);
    static QObject *lookUp(std::type_index type);

    static inline std::unordered_map<std::type_index, Entry> s_entries;
    static inline QPointer<QObject> s_owner;
};
