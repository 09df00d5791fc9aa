// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class BillBookDetailsService;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The selected bill as a bill card, with Edit Entry and Delete Entry. It makes
// its own BillBookDetailsService for as long as it is shown; later selections
// reach that service over "changeBill". It keeps no state of its own and is
// rebuilt whenever the service notifies.
class BillBookDetails : public QWidget
{
    Q_OBJECT

public:
    BillBookDetails(const QString &billId, const QString &source, const QString &businessId,
                    const QString &partyId, QWidget *parent = nullptr);
    ~BillBookDetails() override;

    BillBookDetailsService *service() const { return m_service; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void addBusiness(QVBoxLayout *card);
    void addHeading(QVBoxLayout *card);
    void addParty(QVBoxLayout *card);
    void addItems(QVBoxLayout *card);
    void addTotals(QVBoxLayout *card);
    void addDetails(QVBoxLayout *card);
    void addPhotos(QVBoxLayout *card);
    void addActions(QVBoxLayout *column);
    void paintActions();
    void openPhotos();

    BillBookDetailsService *m_service = nullptr;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
};
