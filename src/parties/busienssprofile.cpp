// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "busienssprofile.h"

#include "businessprovider.h"
#include "citypickerdialog.h"

#include <backrequest.h>
#include <clickbox.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrydialog.h>
#include <decoratedbox.h>
#include <firebasedata.h>
#include <kitappbar.h>
#include <kitstyle.h>
#include <logocircle.h>
#include <navigator.h>
#include <networkimage.h>
#include <providertree.h>
#include <kitaccessible.h>
#include <s.h>
#include <uibridge.h>

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows one business in a window layer and keeps its widgets in step with a BusinessProvider,
// which holds the field texts, the pending choices and the flags of the open panels. Clicks call
// the provider, and its changed signal runs refresh, which rereads that state, picks the stack
// page and fills the widgets. The constructor must build the pages first, because they fill the
// lists that refresh and retranslateUi walk. The logo is read from disk or fetched over the
// network, and a late reply is dropped once it is no longer wanted.
constexpr int s_strip = 100;
constexpr int s_top = 30;
constexpr int s_band = 300;

} // namespace

BusienssProfile::BusienssProfile(const QString &businessId, QWidget *parent)
    : QWidget(parent)
    , m_provider(new BusinessProvider(this))
{
    setObjectName(QStringLiteral("BusienssProfile"));
    BackRequest::install(this, [this] { close(); });
    // It takes the keys for Escape, but is no stop of Tab's: its rows are.
    setFocusPolicy(Qt::ClickFocus);
    // It lies over the window as a dialog does, named by its title.
    KitAccessible::setRole(this, QAccessible::Dialog);
    m_provider->setBusinessId(businessId);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addSpacing(s_top);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // Mirrored with the layout: the strip stays where the sidebar is.
    row->addSpacing(s_strip);
    outer->addLayout(row, 1);

    m_pane = new QWidget(this);
    m_pane->setObjectName(QStringLiteral("businessProfilePane"));
    KitStyle::screen(m_pane);
    auto *paneLayout = new QVBoxLayout(m_pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    m_bar = CommonHelper::appbar(QString(), [this] { closeButtonClicked(); }, m_pane);
    if (auto *title = m_bar->findChild<QLabel *>(QStringLiteral("kitAppBarTitle"))) {
        m_leading.append(title);
        title->setWordWrap(true);
        // Room for two wrapped lines and 2 px more: a line spacing of 20 gives 42 px.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    }
    paneLayout->addWidget(m_bar);
    m_stack = new QStackedWidget(m_pane);
    paneLayout->addWidget(m_stack, 1);
    row->addWidget(m_pane, 1);

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("businessProfileBlank"));
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    BoxDecoration none;
    // The band calls close() directly, so unlike closeButtonClicked it ends the page even while a
    // panel is open.
    m_band = new ClickBox(none, [this] { close(); }, area);
    m_band->setObjectName(QStringLiteral("businessProfileClosingBand"));
    m_band->setFocusPolicy(Qt::NoFocus);
    m_band->setFixedHeight(s_band);
    // Equal stretches above and below hold the band at mid-height.
    areaLayout->addStretch(1);
    areaLayout->addWidget(m_band);
    areaLayout->addStretch(1);
    row->addWidget(area, 2);

    // The order of these calls is the page number: main list 0, name 1, phone 2, owner 3, type 4,
    // category 5, email 6, address 7. The flags in refresh follow the same order, so a new panel
    // needs its place in both.
    m_stack->addWidget(buildMainList());
    m_stack->addWidget(buildTextPanel([] { return S::of().YourBusinessName(); },
                                      &BusinessProvider::nameController,
                                      [] { return S::of().name(); }, 0,
                                      [this] { m_provider->SaveBName(); }));
    m_stack->addWidget(buildPhonePanel());
    m_stack->addWidget(buildTextPanel([] { return S::of().owner_name(); },
                                      &BusinessProvider::ownerController,
                                      [] { return S::of().owner_name(); }, 0,
                                      [this] { m_provider->SaveOwnerName(); }));
    m_stack->addWidget(buildTilePanel(true));
    m_stack->addWidget(buildTilePanel(false));
    // At most 30 characters here; the 0 passed for the name and owner panels sets no limit of its
    // own.
    m_stack->addWidget(buildTextPanel([] { return S::of().bEmail(); },
                                      &BusinessProvider::emailController,
                                      [] { return S::of().email(); }, 30,
                                      [this] { m_provider->saveEmail(); }));
    m_stack->addWidget(buildAddressPanel());

    // Connected only after the pages exist, since refresh uses labels and boxes that the builders
    // create.
    connect(m_provider, &BusinessProvider::changed, this, &BusienssProfile::refresh);
    if (CommonService *common = ProviderTree::of<CommonService>())
        connect(common, &CommonService::changed, this, &BusienssProfile::refresh);
    retranslateUi();
    m_provider->getData(QString());
    // Shows the provider's state even if getData has sent no signal by now.
    refresh();
}

BusienssProfile *BusienssProfile::open(QWidget *window, const QString &businessId,
                                       std::function<void()> closed)
{
    auto *page = new BusienssProfile(businessId);
    // Tied to destruction, not to hiding, so the page has to be deleted on closing for the
    // callback to run; the branch without a navigator sets WA_DeleteOnClose for that.
    if (closed)
        connect(page, &QObject::destroyed, [closed = std::move(closed)] { closed(); });
    Navigator *navigator = GlobalKey::navigatorKey();
    if (navigator && window && navigator->window() == window->window()) {
        navigator->pushTransparent(page);
    } else {
        // No navigator around the window: a child layer of the window itself.
        page->setAttribute(Qt::WA_DeleteOnClose);
        // setParent hides a widget, so show() has to come after it. A null window leaves the page
        // a top-level window.
        page->setParent(window);
        if (window) {
            page->setGeometry(window->rect());
            window->installEventFilter(page);
        }
        page->show();
        page->raise();
    }
    page->setFocus();
    return page;
}

// Keeps the child layer as large as its window, which a layout would otherwise have to do. The
// event is passed on, so the window still handles its own resize.
bool BusienssProfile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

int BusienssProfile::shownPage() const
{
    return m_stack->currentIndex();
}

void BusienssProfile::closeButtonClicked()
{
    if (m_provider->anyPanelOpen()) {
        // The empty key closes the panel, and the early return keeps the page open; it takes
        // another press to close the page.
        m_provider->Visibility(QString());
        return;
    }
    FirebaseData::businessAPI(true); // not awaited
    close();
}

void BusienssProfile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        m_provider->title = S::of().bProfile();
        m_provider->setTypeCategoryText();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        alignLeading();
    }
    QWidget::changeEvent(event);
}

// The registered functions look their strings up when called, so running them again yields the new
// language. refresh follows because the row hints and the city prompt are set by refreshers.
void BusienssProfile::retranslateUi()
{
    for (const auto &text : m_texts)
        text();
    alignLeading();
    refresh();
}

void BusienssProfile::alignLeading()
{
    // AlignAbsolute stops Qt from mirroring the value again: on a right-to-left page AlignRight is
    // chosen here and would otherwise end up on the left.
    const Qt::Alignment start = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    for (QLabel *l : std::as_const(m_leading))
        l->setAlignment(Qt::AlignAbsolute | start | Qt::AlignVCenter);
}

void BusienssProfile::refresh()
{
    const BusinessProvider &p = *m_provider;
    m_bar->setTitle(p.title.isEmpty() ? S::of().bProfile() : p.title);
    m_registeredPhone->setText(p.registeredPhone);
    // A later panel lies above an earlier one.
    const bool flags[] = {p.editName, p.editPhone, p.editOwner, p.editType,
                          p.editCategory, p.editEmail, p.editAddress};
    // The last set flag wins: with editName and editType both true, page becomes 1 and then 4.
    // With no flag set it stays 0, the main list.
    int page = 0;
    for (int i = 0; i < 7; ++i)
        if (flags[i])
            page = i + 1;
    // Compared before the switch, so focus moves only when the page really changes and not on each
    // refresh while someone types.
    const bool opened = m_stack->currentIndex() != page;
    m_stack->setCurrentIndex(page);
    // Focus waits for the next turn of the event loop, and the timer is dropped if the field is
    // gone by then. Pages without a focus proxy, such as the tile panels, are left alone.
    if (opened && page > 0 && m_stack->currentWidget()->focusProxy())
        QTimer::singleShot(0, m_stack->currentWidget()->focusProxy(),
                           [w = m_stack->currentWidget()->focusProxy()] { w->setFocus(); });
    {
        // setText emits textChanged, whose handler writes to the provider; the flag holds that
        // back while the provider is the source.
        const QScopedValueRollback<bool> guard(m_filling, true);
        // Equal texts are skipped because setText would move the cursor to the end.
        for (const auto &[edit, member] : std::as_const(m_fields))
            if (edit->text() != p.*member)
                edit->setText(p.*member);
    }
    // The codes are those of the last tile in each panel. The type box also needs otherTypeChosen,
    // while for the category the code alone is enough.
    m_otherType->setVisible(p.pendingType == QStringLiteral("6") && p.otherTypeChosen);
    m_otherCategory->setVisible(p.pendingCategory == QStringLiteral("110"));
    for (const auto &refresher : m_refreshers)
        refresher();
    // Fetching comes first because it clears a network logo that no longer applies, which showLogo
    // would otherwise still draw.
    fetchNetworkLogo();
    showLogo();
}

// The add-business picture while there is no logo, the logo file when it may
// be shown, else the placeholder picture.
void BusienssProfile::showLogo()
{
    const BusinessProvider &p = *m_provider;
    if (p.localPath.isEmpty()) {
        m_logo->setImage({});
        m_logo->setPicture(QStringLiteral(":/assets/svg/add_business.svg"), 0.5);
        return;
    }
    const bool onDisk = !p.logoFile.isEmpty() && QFileInfo::exists(p.logoFile);
    // A file that cannot be decoded and a download that has not arrived both give a null image,
    // and so the placeholder.
    const QImage image = onDisk ? QImage(p.logoFile) : m_networkLogo;
    m_logo->setImage(image);
    if (image.isNull())
        m_logo->setPicture(QStringLiteral(":/assets/images/user_p.png"), 0.75);
}

void BusienssProfile::fetchNetworkLogo()
{
    const BusinessProvider &p = *m_provider;
    const bool onDisk = !p.logoFile.isEmpty() && QFileInfo::exists(p.logoFile);
    const QUrl url(p.storagePath);
    if (p.localPath.isEmpty() || onDisk || url.scheme() != QLatin1String("https")) {
        m_networkLogo = QImage();
        // Forgetting the request also makes a reply still on its way fail the comparison in the
        // callback.
        m_requestedLogo.clear();
        return;
    }
    // refresh runs often, so one address is requested once and not again while it stays the same.
    if (m_requestedLogo == p.storagePath)
        return;
    m_requestedLogo = p.storagePath;
    const QPointer<BusienssProfile> self(this);
    // The page may be gone or the address changed when the image arrives: if A was asked for and
    // then B, the image of A is dropped.
    auto done = [self, asked = p.storagePath](const QImage &image) {
        if (!self || self->m_requestedLogo != asked)
            return;
        self->m_networkLogo = image;
        self->showLogo();
    };
    NetworkImage::load(p.storagePath, this, done);
}

void BusienssProfile::countryDialog(QWidget *context, BusinessProvider *service)
{
    UiBridge::releaseFocus();
    // Every country dialog shares the application's list and its last search.
    CommonService *common = ProviderTree::of<CommonService>();
    if (!common) {
        // Without a shared service one is made on first use and kept for later dialogs; the
        // application object owns it.
        static QPointer<CommonService> standalone;
        if (!standalone) {
            standalone = new CommonService(qApp);
            standalone->setData();
        }
        common = standalone;
    }
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new CountryDialog(window, common);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog may outlive the provider, so a pick after its deletion is ignored.
    const QPointer<BusinessProvider> receiver(service);
    dialog->setPickHandler([receiver](const QString &dialCode, const QString &isoCode) {
        if (receiver)
            receiver->setCountryCode(dialCode, isoCode);
    });
    dialog->showOver();
}

// The picker gets a source built from the service, with a reader for shownCities, and needs the
// context only to find its window.
void BusienssProfile::showCustomDialogProvince(QWidget *context, BusinessProvider *service)
{
    UiBridge::releaseFocus();
    CityPickerDialog::CitySource source = CityPickerDialog::sourceOf(
        service, [](const BusinessProvider &s) { return s.shownCities; },
        &BusinessProvider::allList);
    CityPickerDialog::showCity(context ? context->window() : nullptr, std::move(source));
}
