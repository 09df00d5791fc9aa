// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class CashReportService;
class KitAppBar;
class QScrollArea;
class QVBoxLayout;

// The details pane of one cash entry, drawn from the screen's service: the
// card with direction, date, amount, party, details, bill number, stock lines,
// photos and the edit control, then the backup and delete cards. It keeps no
// state of its own and is rebuilt on every change while it shows.
class CashEntryDetails : public QWidget
{
    Q_OBJECT

public:
    explicit CashEntryDetails(QWidget *parent = nullptr);

    void setService(CashReportService *service);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void addHead(QVBoxLayout *card);
    void addParty(QVBoxLayout *card);
    void addTexts(QVBoxLayout *card);
    void addItems(QVBoxLayout *card);
    void addPhotos(QVBoxLayout *card);
    void addCards(QVBoxLayout *column);
    void openPhotos();

    QPointer<CashReportService> m_service;
    KitAppBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
};
