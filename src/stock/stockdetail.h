// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class KitAppBar;
class QScrollArea;
class QVBoxLayout;
class StockDetailService;

// The stock entry detail pane beside an item's ledger: the title bar, the
// movement's card (item, quantity, rate, amount, details, bill number, party,
// photos, Edit Entry), the backup card and the Delete Entry card. It makes
// its service with itself, for the entry it was opened on; later movements
// reach that service over "stockDetails". It keeps no state of its own and is
// rebuilt on every change.
class StockDetail : public QWidget
{
    Q_OBJECT

public:
    explicit StockDetail(const QString &entryId, QWidget *parent = nullptr);
    ~StockDetail() override;

    StockDetailService *service() const { return m_service; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void addHead(QVBoxLayout *card);
    void addFigures(QVBoxLayout *card);
    void addTexts(QVBoxLayout *card);
    void addParty(QVBoxLayout *card);
    void addPhotos(QVBoxLayout *card);
    void addCards(QVBoxLayout *column);
    void openPhotos();

    StockDetailService *m_service = nullptr;
    KitAppBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
};
