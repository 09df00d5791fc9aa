// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QPointer>

class CurrencyListModel;
class MoreService;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;

// "Select Currency": the catalogue's rows with their flags, searched by name;
// a tap sets the business currency. A panel as tall as the window; a tap
// beside it closes the dialog without a change.
class CurrencyDialog : public OverlayDialog
{
    Q_OBJECT

public:
    CurrencyDialog(QWidget *window, MoreService *service);

    static constexpr int panelWidth = 500;
    static constexpr int flagSize = 40;

    MoreService *service() const { return m_service; }
    QLineEdit *searchField() const { return m_search; }
    QListView *listView() const { return m_list; }
    QLabel *emptyText() const { return m_empty; }

protected:
    QRect cardGeometry() const override;

private:
    void showRows();
    void pick(const QModelIndex &index);

    QPointer<MoreService> m_service;
    CurrencyListModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_empty = nullptr;
};
