// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "overlaydialog.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class CommonService;
class CountryListModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;

// "Select Country": the catalogue with a search field over the window, 500
// wide, left to right in every language. A tap on a row picks that country
// and closes the dialog; a tap outside closes it without a pick.
class CountryDialog : public OverlayDialog
{
    Q_OBJECT

public:
    CountryDialog(QWidget *window, CommonService *service);

    QLineEdit *searchField() const { return m_search; }
    QListView *listView() const { return m_list; }
    // True while the catalogue refill is still pending.
    bool isLoading() const { return m_loading; }
    // Sends a pick to `handler` instead of the service's selection, for a
    // form that keeps its own country (a profile's phone).
    using PickHandler = std::function<void(const QString &dialCode, const QString &isoCode)>;
    void setPickHandler(PickHandler handler) { m_pickHandler = std::move(handler); }

protected:
    QRect cardGeometry() const override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    QCoro::Task<> loadCatalogue();
    void showRows();
    void pick(const QModelIndex &index);

    QPointer<CommonService> m_service;
    CountryListModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_empty = nullptr;
    bool m_loading = true;
    PickHandler m_pickHandler;
};
