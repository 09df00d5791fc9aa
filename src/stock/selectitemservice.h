// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>
#include <notifier.h>
#include <openingstepservice.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

class SelectItemsModel;

// What the item picker edits: the business's items with their ticks,
// quantities and rates. Writes nothing to the database; a successful save
// hands the lines to the target's list (ParentClass::selectedItems for "cash"
// and "trans", else ParentClass::selectedItemsINOUt), the total to
// ParentClass::itemsTotal and "true" on "addItems".
//
// Rows are addressed as shown rows (the search filter's view); every edit
// lands on the shown row's own item in allItems.
class SelectItemService : public Notifier, public OpeningStepService
{
    Q_OBJECT

public:
    enum class SaveOutcome {
        Closed,  // nothing to pick from: closes without a result
        Refused, // a ticked line lacks a quantity or a rate
        Saved,
    };

    // `target` picks the result list; in mode "edit" the previous pick is
    // read from that same list, which is where each editor keeps its lines.
    explicit SelectItemService(QString target, QObject *parent = nullptr);

    // The process-wide list a target reads and writes.
    static QList<ItemModel> &linesOf(const QString &target);

    QString target() const { return m_target; }
    QString searchController;
    int focusedRow = -1;
    double pickTotal = 0;
    QString totalCaption;
    QString searchHint;
    QString direction;
    bool qtyFocused = false;
    bool rateFocused = false;
    int errorCount = 0;
    bool isSaving = false;
    // The business's items are being downloaded before the load reads them.
    bool isDownloading = false;

    // Every item of the open picker, and per item its three texts (same index).
    const QList<ItemModel> &allItems() const { return m_allItems; }
    const QStringList &qtyControllers() const { return m_qtyTexts; }
    const QStringList &rateControllers() const { return m_rateTexts; }
    const QStringList &amountControllers() const { return m_amountTexts; }
    // The shown rows: indexes into allItems, in its order.
    const QList<int> &shownItems() const { return m_shown; }
    int shownCount() const { return int(m_shown.size()); }
    // The picker's rows: its header, then the shown rows.
    SelectItemsModel *listModel() const { return m_model; }
    // -1 when `row` is not a shown row.
    int itemAt(int row) const;
    const ItemModel &shownItem(int row) const { return m_allItems.at(itemAt(row)); }
    QString qtyText(int row) const;
    QString rateText(int row) const;
    QString amountText(int row) const;

    // Back to the values at creation; notifies.
    void resetData();
    // Loads the items (waits for the database); replaces every item and its
    // texts. Items not downloaded yet are downloaded first when online.
    QCoro::Task<> getData(QString entryMode, QString direction, QString mode);
    // Loading again with the arguments of the last load.
    QCoro::Task<> reload();
    // The failed-download sheet's Retry: the load again, its download first.
    void runOpeningStep() override;
    void calculateTotal();
    void filterSearchResults(const QString &text);

    // The row's quantity (rate) text rewritten from its item: "###.##" when
    // above 0, else empty. Answers the text.
    QString setInitialData(int row);
    QString setInitialDataRate(int row);

    void qtyFocus(int row);
    void edrateFocus(int row);
    // Typing in a row's quantity (rate) field; taken only while that field of
    // that row has the focus. The typed text is kept as it is, unless it holds
    // something other than figures and a point: then it loses those, and the
    // answer is the text the field must show.
    QString qtyChanged(int row, const QString &text);
    QString rateChanged(int row, const QString &text);
    // The focus left the row's field: both texts take their "###.##" form.
    void fieldDone(int row);
    // Ends a quantity edit: the row's item takes `item`'s picked quantity,
    // unit price and line amount, then the total.
    void textField(int row, const ItemModel &item);

    // Ticks an unticked row, unticks a ticked one.
    void toggle(int row);

    // The save control: the access test, then save(). A second call while
    // one runs does nothing.
    QCoro::Task<> saveClick();
    SaveOutcome save(const QString &target);

    // Opens the add-item dialog and listens to "selection" (once per picker).
    void addItem();
    // One "selection" message: a new item at the end; false when refused.
    bool addSelection(const QString &message);

signals:
    // The picker closes; `saved` when with a result.
    void closeRequested(bool saved);
    // The download the load started for the business's items failed; the
    // load then listed what the local table holds.
    void downloadFailed();

private:
    void setItems(QList<ItemModel> items);
    // The shown rows were made again: the list resets.
    void listShownRows();
    // A shown row's item or texts changed: its row repaints.
    void rowChanged(int row);
    void refreshAmountText(int at);
    static QString figure(double value);
    static QString typedText(const QString &text);

    QString m_target;
    QString m_entryMode;
    QString m_mode;
    QList<ItemModel> m_allItems;
    QStringList m_qtyTexts;
    QStringList m_rateTexts;
    QStringList m_amountTexts;
    QList<int> m_shown;
    bool m_selectionHeard = false;
    SelectItemsModel *m_model = nullptr;
};
