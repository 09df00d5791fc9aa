// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonservice.h>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class HomeClassService;
class KitAppBar;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QStackedWidget;

// A customer's or supplier's profile: name, phone, CNIC, address, photo and
// SMS settings, read from the section's service and written through it.
class CustomerProfile : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerProfile(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

    // The dialogs of the pane, each over the window of `context`.
    static QCoro::Task<> SelectPartybottomSheet(QPointer<QObject> context, HomeClassService *service,
                                                QString name, QString phone);
    static void SelectPartybottomSheetSupplier(QPointer<QObject> context, HomeClassService *service);
    static void showLanguageDialog(QPointer<QObject> context, HomeClassService *service);
    // The city picker (the city field's) and the province picker (the province field's).
    static void showCustomDialogProvince(QPointer<QObject> context, HomeClassService *service);
    static void showCustomDialogCity(QPointer<QObject> context, HomeClassService *service);
    // The party's country-code dialog: a pick becomes the profile's dial code.
    void countryDialog();

    // What tests read.
    KitAppBar *appBar() const { return m_bar; }
    QStackedWidget *pages() const { return m_pages; }
    QAbstractButton *photoButton() const { return m_photo; }
    // "NeverSet", "File", "Removed" or "Network": what the circle shows.
    QString photoShown() const { return m_photoShown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The photo circle's diameter.
    static constexpr int s_photoSize = 96;

    void buildOverview(QWidget *page);
    QWidget *buildEditor(const QString &name, QWidget *fields, const QString &key);
    QLineEdit *field(const QString &name, QWidget *parent, bool readOnly);
    void refresh();
    void showPhoto();
    void retranslateUi();
    void followCountryPick();

    QPointer<HomeClassService> m_service;
    KitAppBar *m_bar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QAbstractButton *m_photo = nullptr;
    QLineEdit *m_nameShown = nullptr;
    QLineEdit *m_mobileShown = nullptr;
    QLineEdit *m_cnicShown = nullptr;
    QLineEdit *m_addressShown = nullptr;
    QAbstractButton *m_typeRow = nullptr;
    QLabel *m_typeText = nullptr;
    QAbstractButton *m_smsSwitch = nullptr;
    QAbstractButton *m_ledgerSwitch = nullptr;
    QLabel *m_languageShown = nullptr;
    QList<QLabel *> m_captions;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_mobileEdit = nullptr;
    QLineEdit *m_cnicEdit = nullptr;
    QLineEdit *m_flat = nullptr;
    QLineEdit *m_landmark = nullptr;
    QLineEdit *m_pincode = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_province = nullptr;
    QList<QAbstractButton *> m_saveButtons;
    // The phone editor's chip shows the profile's dial code through its own
    // country selection; a pick there goes to the service.
    CommonService m_phoneCountry;
    QString m_photoShown;
    QString m_networkAddress;
    QPixmap m_networkPicture;
    int m_shownPage = -1;
};
