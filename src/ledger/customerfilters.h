// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QPointer>
#include <QString>

class HomeClassService;
class QButtonGroup;

// The party filter and sort sheet over the section: a balance filter, a sort
// key and a party type. Every choice is recorded in the service at once
// (setSorting, selectSortType); "View Result" applies the pair (filterData)
// and closes the sheet. Each opening starts at "all" and "recent".
class CustomerFilters : public OverlayDialog
{
    Q_OBJECT

public:
    CustomerFilters(QWidget *window, HomeClassService *service);

    // Opens the sheet over the window of `context` and returns at once.
    static CustomerFilters *CustomerFilter(QWidget *context, HomeClassService *service);

    QString filter() const { return m_filter; }
    QString sort() const { return m_sort; }
    // The same as a click on the choice with that key.
    void chooseFilter(const QString &filter);
    void chooseSort(const QString &sort);
    void chooseType(const QString &type);
    void viewResult();

protected:
    QRect cardGeometry() const override;

private:
    QButtonGroup *addChoices(const QString &title, const QList<std::pair<QString, QString>> &choices,
                             const QString &checked, std::function<void(const QString &)> onPick);

    QPointer<HomeClassService> m_service;
    QString m_filter = QStringLiteral("all");
    QString m_sort = QStringLiteral("recent");
    QButtonGroup *m_filters = nullptr;
    QButtonGroup *m_sorts = nullptr;
    QButtonGroup *m_types = nullptr;
};
