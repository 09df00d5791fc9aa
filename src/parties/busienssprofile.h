// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class BusinessProvider;
class KitAppBar;
class LogoCircle;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QUrl;

// The business profile, a page over the home window: a strip of 100 px at
// the start and 30 px at the top stay free, the rest is the pane and a
// transparent area beside it, 1 : 2, whose middle band of 300 px closes the
// page. The pane shows the main list or one edit panel of its provider.
class BusienssProfile : public QWidget
{
    Q_OBJECT

public:
    explicit BusienssProfile(const QString &businessId, QWidget *parent = nullptr);

    // Opens the profile of `businessId` over `window`; `closed` runs once it
    // has closed.
    static BusienssProfile *open(QWidget *window, const QString &businessId,
                                 std::function<void()> closed);

    // The country picker of the phone panel; a pick goes to `service`.
    static void countryDialog(QWidget *context, BusinessProvider *service);
    // The city picker of the address panel.
    static void showCustomDialogProvince(QWidget *context, BusinessProvider *service);

    BusinessProvider *service() const { return m_provider; }
    // The uploaded logo stands in for a logo file missing on this device.
    bool showsNetworkLogo() const { return !m_networkLogo.isNull(); }
    QWidget *pane() const { return m_pane; }
    QWidget *closingBand() const { return m_band; }
    // The page shown: 0 the main list, 1 to 7 the panels in the provider's order.
    int shownPage() const;
    // The app bar's close control: a panel closes, else the page (after
    // starting the upload of the business rows).
    void closeButtonClicked();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Field = QString BusinessProvider::*;

    QWidget *buildMainList();
    QWidget *buildTextPanel(const std::function<QString()> &heading, Field field,
                            const std::function<QString()> &hint, int maxLength,
                            std::function<void()> save);
    QWidget *buildPhonePanel();
    QWidget *buildTilePanel(bool types);
    QWidget *buildAddressPanel();
    QWidget *panelPage(const std::function<QString()> &heading, QWidget *headingEnd,
                       QWidget *content, QWidget *save, bool saveScrolls);
    QLineEdit *field(Field field, const std::function<QString()> &hint, QWidget *parent,
                     bool allowList = true);
    QLabel *label(const std::function<QString()> &text, int size, bool bold, QWidget *parent);
    QWidget *saveButton(std::function<void()> save, QWidget *parent);
    void retranslateUi();
    void refresh();
    // Headings and captions at the start of the line: the start of the
    // page's direction whatever the script of their text.
    void alignLeading();
    void fetchNetworkLogo();
    void showLogo();

    BusinessProvider *m_provider = nullptr;
    KitAppBar *m_bar = nullptr;
    QWidget *m_pane = nullptr;
    QWidget *m_band = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_registeredPhone = nullptr;
    LogoCircle *m_logo = nullptr;
    QWidget *m_otherType = nullptr;
    QWidget *m_otherCategory = nullptr;
    QWidget *m_addressSave = nullptr;
    QWidget *m_country = nullptr;
    // What refresh puts on screen and retranslateUi renames.
    std::vector<std::function<void()>> m_refreshers;
    std::vector<std::function<void()>> m_texts;
    QList<std::pair<QLineEdit *, Field>> m_fields;
    QList<QLabel *> m_leading;
    bool m_filling = false;
    QImage m_networkLogo;
    QString m_requestedLogo;
};
