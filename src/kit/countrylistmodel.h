// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractListModel>
#include <QPointer>

class CommonService;

// The rows of the service's countryList, in its order, for a list view.
// Follows the service's change notifications.
class CountryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { DialCodeRole = Qt::UserRole + 1, IsoCodeRole };

    explicit CountryListModel(CommonService *service, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Reads the service's list again.
    void refresh();

private:
    QPointer<CommonService> m_service;
};
