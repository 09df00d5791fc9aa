// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class HomeClassService;
class QFrame;
class QScrollArea;
class QVBoxLayout;

// One ledger entry's details, drawn from the section's service: the card with
// amount, party, notes, origin, counter party, item lines, photos and running
// balance, then the backup and delete strips. Rebuilt on every change.
class TransDetails : public QWidget
{
    Q_OBJECT

public:
    explicit TransDetails(QWidget *parent = nullptr);

    void setService(HomeClassService *service);
    // The entry and its party's type, as the layout hands them over.
    QString entryId;
    int partyType = -1;

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void addHeader(QVBoxLayout *card);
    void addItems(QVBoxLayout *card);
    void addPhotos(QVBoxLayout *card);
    void addStrips(QVBoxLayout *column);
    QWidget *window() const;

    QPointer<HomeClassService> m_service;
    QWidget *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
};
