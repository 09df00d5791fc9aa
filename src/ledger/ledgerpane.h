// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonservice.h>

#include <QPointer>
#include <QWidget>

class DecoratedBox;
class ElidingLabel;
class HomeClassService;
class KitButton;
class LedgerListModel;
class LedgerRowDelegate;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SetDateBottom;
class ThreeDotSpinner;

// The selected party's ledger, drawn from the section's service: the header
// with the party, its collection date and balance; the summary bar with the
// search and the totals; the entries newest first; the two entry buttons.
class LedgerPane : public QWidget
{
    Q_OBJECT

public:
    explicit LedgerPane(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

    QLineEdit *searchField() const { return m_search; }
    QListView *listView() const { return m_list; }
    LedgerListModel *model() const;
    QPushButton *collectionStrip() const { return m_strip; }
    // Its two lines as shown, whole.
    QString collectionStripText() const;
    QToolButton *menuButton() const { return m_menu; }
    QLabel *balanceLabel() const { return m_balance; }
    QLabel *balanceCaption() const { return m_balanceCaption; }
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *firstEntryLabel() const { return m_firstEntry; }
    KitButton *redButton() const { return m_red; }
    KitButton *greenButton() const { return m_green; }
    ThreeDotSpinner *loadingIndicator() const { return m_loading; }
    QWidget *privacyBanner() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void queueSearch(const QString &text);
    void openMenu();
    void placePrivacyBanner();
    void fitColumns();
    void openSetDate(QPointer<QObject> context, SetDateBottom sheet);
    void openPhoneDialog(QPointer<QObject> context, QString name);
    void openCountryDialog(QPointer<QObject> context);

    QPointer<HomeClassService> m_service;
    // The phone dialog's country, which its chip and the country list follow.
    CommonService m_phoneCountry;

    QLabel *m_avatar = nullptr;
    QPushButton *m_title = nullptr;
    QPushButton *m_strip = nullptr;
    ElidingLabel *m_stripLines[2] = {};
    QLabel *m_balance = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QToolButton *m_menu = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_ledgerPage = nullptr;
    QLabel *m_firstEntry = nullptr;
    QWidget *m_loadingPage = nullptr;
    ThreeDotSpinner *m_loading = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_captions[3] = {};
    QLabel *m_totals[3] = {};
    QWidget *m_columns[3] = {};
    LedgerRowDelegate *m_delegate = nullptr;
    QStackedWidget *m_rows = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_empty = nullptr;
    KitButton *m_red = nullptr;
    KitButton *m_green = nullptr;
    DecoratedBox *m_privacy = nullptr;
    QString m_pendingSearch;
    bool m_searchQueued = false;
};
