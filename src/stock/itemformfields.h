// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QVBoxLayout;
class QWidget;

// The four labelled fields that add and edit an item: the name (11
// characters), the unit (chosen, never typed; a click or Enter asks for the
// unit dialog), the sale and purchase rates (20 characters each, any text).
// Laid out left to right in every language, as the item forms read.
class ItemFormFields : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxName = 11;
    static constexpr int kMaxRate = 20;

    // Adds the labels and fields to `layout`; objectNames `prefix` + "Name",
    // "Unit", "SaleRate", "PurchaseRate".
    ItemFormFields(QVBoxLayout *layout, QWidget *parent, const QString &prefix);

    QLineEdit *name = nullptr;
    QLineEdit *unit = nullptr;
    QLineEdit *saleRate = nullptr;
    QLineEdit *purchaseRate = nullptr;

    // Puts `text` into the field unless it holds it already, so the cursor
    // of the field being typed in stays where it is.
    static void show(QLineEdit *field, const QString &text);

    // The edit screen's name: a stored name longer than can be typed is shown
    // whole, yet nothing typed or pasted takes the name past kMaxName
    // characters; shortening it is always allowed. showName() then puts the
    // stored text in.
    void keepLongerStoredName();
    void showName(const QString &text);

signals:
    void unitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class NameLimit;
    NameLimit *m_nameLimit = nullptr;
};
