// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class CommonService;
class CountryCodeChip;
class KitButton;
class LoginLoader;
class LoginService;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QToolButton;

// The login screen of a desktop without an account: the QR code for the
// phone application to scan, or the phone number with its four-digit code;
// the not-migrated notice; the notice of the remote configuration; and the
// loader over the first download. It reads the LoginService given to
// setService() and rebuilds on its changed(); the country chip follows the
// CommonService given to setCommonService(). A window narrower than
// kNarrowWidth shows only a notice to use the phone application.
class QrClass : public QWidget
{
    Q_OBJECT

public:
    explicit QrClass(QWidget *parent = nullptr);
    ~QrClass() override;

    // The service the screen reads, writes through and follows; the previous
    // one is let go.
    void setService(LoginService *service);
    LoginService *service() const;
    void setCommonService(CommonService *common);

    static constexpr int kNarrowWidth = 1000;
    static constexpr int kQrBox = 250;
    static constexpr int kQrWidth = 200;
    // Modules of white inside the drawn code; the white box around it adds more.
    static constexpr int kQrQuietZone = 2;

    // The login screen's reader of the remote configuration; started, not awaited.
    QCoro::Task<> checkupdate();

    // The remote configuration's texts as the screen holds them.
    QString noticeTitle() const { return linkText; }
    QString linkLabel() const { return alertText; }
    QString link() const { return web_link; }

    bool isPasswordMode() const { return passwordMode; }
    bool isPasswordVisible() const { return passwordVisible; }
    bool isNarrow() const;

    // Settings of the login form.
    static QString supportPhoneNumber();
    static QString termsAddress();

signals:
    void noticeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *setupNarrowNotice();
    QWidget *setupLoginLayout();
    QWidget *setupInstructions(QWidget *parent);
    QWidget *setupQrPane(QWidget *parent);
    QWidget *setupNotMigratedPane(QWidget *parent);
    QWidget *setupPasswordPane(QWidget *parent);
    QWidget *setupFooter(QWidget *parent);
    void setupLifecycle();
    void retranslateUi();

    void getLock();
    void rebuild();
    void showQrCode();
    void flipMode();
    void flipPasswordVisible();
    QCoro::Task<> signIn();
    void backFromNotMigrated();
    void openCountryDialog();
    void openTerms();
    void openLink();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void updateBackIcon();

    QPointer<LoginService> m_service;
    QPointer<CommonService> m_common;

    bool passwordMode = false;
    bool passwordVisible = false;
    QString linkText;
    QString alertText;
    QString web_link;

    QString m_shownQrId;
    qreal m_shownRatio = 0;
    bool m_syncingFields = false;
    Qt::ApplicationState m_appState = Qt::ApplicationActive;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_narrowPage = nullptr;
    QWidget *m_loginPage = nullptr;
    QPointer<LoginLoader> m_loader;

    QStackedWidget *m_panes = nullptr;
    QWidget *m_qrPane = nullptr;
    QWidget *m_notMigratedPane = nullptr;
    QWidget *m_passwordPane = nullptr;

    QStackedWidget *m_qrStack = nullptr;
    QWidget *m_qrSpinner = nullptr;
    QLabel *m_qrImage = nullptr;

    QLabel *m_notMigratedTitle = nullptr;
    QPushButton *m_notMigratedButton = nullptr;
    QAbstractButton *m_backLink = nullptr;

    CountryCodeChip *m_chip = nullptr;
    QLineEdit *m_mobile = nullptr;
    QLineEdit *m_code = nullptr;
    QToolButton *m_eye = nullptr;
    KitButton *m_signIn = nullptr;

    QLabel *m_notice = nullptr;
    QLabel *m_fileNotice = nullptr;
    QPushButton *m_linkButton = nullptr;
    QLabel *m_support = nullptr;
};
