// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "busienssprofile.h"

#include "businessprovider.h"
#include "citypickerdialog.h"

#include <backrequest.h>
#include <colorclass.h>
#include <clickbox.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrydialog.h>
#include <countryflag.h>
#include <decoratedbox.h>
#include <entryfieldfilter.h>
#include <firebasedata.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <logocircle.h>
#include <navigator.h>
#include <networkimage.h>
#include <parentclass.h>
#include <providertree.h>
#include <s.h>
#include <uibridge.h>

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int s_strip = 100;
constexpr int s_top = 30;
constexpr int s_band = 300;

QColor primary()
{
    return ColorClass::color(ColorClass::primaryColor);
}

BoxDecoration tileDecoration(bool chosen)
{
    return CommonHelper::languageDecoreType(chosen ? primary() : QColor(Qt::transparent));
}

QValidator *allowList(QObject *parent)
{
    return new EntryFieldFilter(EntryFieldFilter::BillNo, parent); // the text allow-list
}

} // namespace

BusienssProfile::BusienssProfile(const QString &businessId, QWidget *parent)
    : QWidget(parent)
    , m_provider(new BusinessProvider(this))
{
    setObjectName(QStringLiteral("BusienssProfile"));
    BackRequest::install(this, [this] { close(); });
    setFocusPolicy(Qt::StrongFocus);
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
    m_band = new ClickBox(none, [this] { close(); }, area);
    m_band->setObjectName(QStringLiteral("businessProfileClosingBand"));
    m_band->setFocusPolicy(Qt::NoFocus);
    m_band->setFixedHeight(s_band);
    areaLayout->addStretch(1);
    areaLayout->addWidget(m_band);
    areaLayout->addStretch(1);
    row->addWidget(area, 2);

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
    m_stack->addWidget(buildTextPanel([] { return S::of().bEmail(); },
                                      &BusinessProvider::emailController,
                                      [] { return S::of().email(); }, 30,
                                      [this] { m_provider->saveEmail(); }));
    m_stack->addWidget(buildAddressPanel());

    connect(m_provider, &BusinessProvider::changed, this, &BusienssProfile::refresh);
    if (CommonService *common = ProviderTree::of<CommonService>())
        connect(common, &CommonService::changed, this, &BusienssProfile::refresh);
    retranslateUi();
    m_provider->getData(QString());
    refresh();
}

BusienssProfile *BusienssProfile::open(QWidget *window, const QString &businessId,
                                       std::function<void()> closed)
{
    auto *page = new BusienssProfile(businessId);
    if (closed)
        connect(page, &QObject::destroyed, [closed = std::move(closed)] { closed(); });
    Navigator *navigator = GlobalKey::navigatorKey();
    if (navigator && window && navigator->window() == window->window()) {
        navigator->pushTransparent(page);
    } else {
        // No navigator around the window: a child layer of the window itself.
        page->setAttribute(Qt::WA_DeleteOnClose);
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

QLabel *BusienssProfile::label(const std::function<QString()> &text, int size, bool bold,
                               QWidget *parent)
{
    auto *l = new QLabel(parent);
    KitStyle::caption(l, KitStyle::Caption::Title, ParentClass::changeSize(size),
                      bold ? QFont::Bold : QFont::Normal);
    m_texts.push_back([l, text] { l->setText(text()); });
    return l;
}

QLineEdit *BusienssProfile::field(Field member, const std::function<QString()> &hint,
                                  QWidget *parent, bool allowListed)
{
    auto *edit = new QLineEdit(parent);
    KitStyle::field(edit, ParentClass::changeSize(15));
    if (allowListed)
        edit->setValidator(allowList(edit));
    m_texts.push_back([edit, hint] { edit->setPlaceholderText(hint()); });
    connect(edit, &QLineEdit::textChanged, this, [this, member](const QString &text) {
        if (!m_filling)
            m_provider->*member = text;
    });
    m_fields.append({edit, member});
    return edit;
}

QWidget *BusienssProfile::saveButton(std::function<void()> save, QWidget *parent)
{
    KitButton *button = CommonHelper::buttonRed(QString(), std::move(save), parent);
    button->setObjectName(QStringLiteral("businessProfileSave"));
    button->setMinimumWidth(200);
    m_texts.push_back([button] { button->setText(S::of().save().toUpper()); });
    return button;
}

QWidget *BusienssProfile::buildMainList()
{
    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("businessProfileMainList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(scroll);
    auto *content = new QWidget(scroll);
    // The main list runs left to right in every language.
    content->setLayoutDirection(Qt::LeftToRight);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    auto *logoArea = new QWidget(content);
    logoArea->setFixedSize(200, 200);
    m_logo = new LogoCircle(200, logoArea);
    connect(m_logo, &LogoCircle::clicked, this,
            [this] { m_provider->getImagesCustomerProfil(this); });
    BoxDecoration cameraLook;
    cameraLook.fill = primary();
    cameraLook.radius = 23;
    auto *camera = new ClickBox(cameraLook, [this] { m_provider->getImagesCustomerProfil(this); },
                                logoArea);
    camera->setObjectName(QStringLiteral("businessLogoCamera"));
    camera->setFixedSize(46, 46);
    camera->move(200 - 46 - 6, 200 - 46 - 6);
    auto *cameraIcon = new QLabel(camera);
    cameraIcon->setPixmap(KitIcons::pixmap(QStringLiteral("camera"), Qt::white, 24,
                                           devicePixelRatioF()));
    cameraIcon->setGeometry(11, 11, 24, 24);
    cameraIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(logoArea, 0, Qt::AlignHCenter);

    QLabel *caption = label([] { return S::of().user_phone(); }, 15, true, content);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    m_registeredPhone = new QLabel(content);
    KitStyle::caption(m_registeredPhone, KitStyle::Caption::Title, 15, QFont::Bold);
    m_registeredPhone->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_registeredPhone);

    struct RowSpec
    {
        Field shown;
        std::function<QString()> hint;
        QString icon;
        QString key;
    };
    const QList<RowSpec> rows{
        {&BusinessProvider::nameController, [] { return S::of().YourBusinessName(); },
         QStringLiteral("kit:person"), QStringLiteral("bName")},
        {&BusinessProvider::phoneController, [] { return S::of().mobile_number(); },
         QStringLiteral("kit:phone"), QStringLiteral("bPhone")},
        {&BusinessProvider::ownerController, [] { return S::of().owner_name(); },
         QStringLiteral("kit:person"), QStringLiteral("ownerName")},
        {&BusinessProvider::typeController, [] { return S::of().business_type_small(); },
         QStringLiteral(":/assets/svg/shop_add.svg"), QStringLiteral("type")},
        {&BusinessProvider::categoryController, [] { return S::of().business_category(); },
         QStringLiteral(":/assets/svg/briefcase.svg"), QStringLiteral("Bcat")},
        {&BusinessProvider::addressController, [] { return S::of().business_address(); },
         QStringLiteral(":/assets/svg/location.svg"), QStringLiteral("address")},
        {&BusinessProvider::emailController, [] { return S::of().email(); },
         QStringLiteral(":/assets/svg/envelope.svg"), QStringLiteral("email")},
    };
    for (const RowSpec &spec : rows) {
        BoxDecoration look = CommonHelper::strokeboxDecoration();
        look.radius = 10;
        const QString key = spec.key;
        auto *box = new ClickBox(look, [this, key] { m_provider->Visibility(key); }, content);
        box->setObjectName(QStringLiteral("businessRow_") + key);
        box->setFixedHeight(60);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(14, 0, 14, 0);
        auto *text = new QLabel(box);
        text->setObjectName(QStringLiteral("rowText"));
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxLayout->addWidget(text, 1);
        auto *icon = new QLabel(box);
        const qreal dpr = devicePixelRatioF();
        icon->setPixmap(spec.icon.startsWith(QLatin1String("kit:"))
                            ? KitIcons::pixmap(spec.icon.mid(4), KitStyle::iconInk(), 24, dpr)
                            : KitIcons::cachedSvg(spec.icon, QSize(24, 24), dpr));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxLayout->addWidget(icon);
        layout->addWidget(box);
        const Field shown = spec.shown;
        const auto hint = spec.hint;
        m_refreshers.push_back([this, text, shown, hint] {
            const QString value = m_provider->*shown;
            const bool empty = value.trimmed().isEmpty();
            KitStyle::caption(text, empty ? KitStyle::Caption::Muted : KitStyle::Caption::Body,
                              ParentClass::changeSize(15));
            text->setText(empty ? hint() : value);
        });
    }
    layout->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    return scroll;
}

QWidget *BusienssProfile::panelPage(const std::function<QString()> &heading, QWidget *headingEnd,
                                    QWidget *content, QWidget *save, bool saveScrolls)
{
    auto *page = new QWidget(m_stack);
    KitStyle::screen(page);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(12, 12, 12, 12);
    auto *card = new QFrame(page);
    KitStyle::card(card, 12);
    pageLayout->addWidget(card, 1);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    cardLayout->setSpacing(12);
    auto *headingRow = new QHBoxLayout;
    QLabel *title = label(heading, 16, true, card);
    m_leading.append(title);
    headingRow->addWidget(title, 1);
    if (headingEnd)
        headingRow->addWidget(headingEnd);
    cardLayout->addLayout(headingRow);
    if (saveScrolls) {
        auto *scroll = new QScrollArea(card);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        KitStyle::list(scroll);
        auto *inner = new QWidget(scroll);
        auto *innerLayout = new QVBoxLayout(inner);
        innerLayout->setContentsMargins(4, 4, 4, 4); // room for the tiles' shadow
        innerLayout->addWidget(content);
        if (save) {
            innerLayout->addSpacing(40);
            innerLayout->addWidget(save, 0, Qt::AlignHCenter);
        }
        innerLayout->addStretch(1);
        scroll->setWidget(inner);
        inner->setAutoFillBackground(false); // the card shows through
        cardLayout->addWidget(scroll, 1);
    } else {
        cardLayout->addWidget(content);
        cardLayout->addStretch(1);
        if (save)
            cardLayout->addWidget(save, 0, Qt::AlignHCenter);
    }
    return page;
}

QWidget *BusienssProfile::buildTextPanel(const std::function<QString()> &heading, Field member,
                                         const std::function<QString()> &hint, int maxLength,
                                         std::function<void()> save)
{
    auto *box = CommonHelper::outlinedBox(QStringLiteral("panelFieldBox"));
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(14, 0, 14, 0);
    QLineEdit *edit = field(member, hint, box);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    boxLayout->addWidget(edit);
    QWidget *page = panelPage(heading, nullptr, box, saveButton(std::move(save), nullptr), false);
    page->setFocusProxy(edit);
    return page;
}

QWidget *BusienssProfile::buildPhonePanel()
{
    auto *box = CommonHelper::outlinedBox(QStringLiteral("panelFieldBox"));
    // Phone numbers read left to right in every language.
    box->setLayoutDirection(Qt::LeftToRight);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 0, 14, 0);
    BoxDecoration none;
    auto *selector = new ClickBox(none, [this] {
        UiBridge::releaseFocus();
        countryDialog(this, m_provider);
    }, box);
    selector->setObjectName(QStringLiteral("businessCountrySelector"));
    m_country = selector;
    auto *selectorLayout = new QHBoxLayout(selector);
    selectorLayout->setContentsMargins(4, 0, 4, 0);
    auto *flag = new QLabel(selector);
    auto *dial = new QLabel(selector);
    KitStyle::caption(dial, KitStyle::Caption::Body, 15);
    auto *arrow = new QLabel(selector);
    arrow->setPixmap(KitIcons::pixmap(QStringLiteral("arrow_down"), KitStyle::iconInk(), 18,
                                      devicePixelRatioF()));
    for (QLabel *l : {flag, dial, arrow}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        selectorLayout->addWidget(l);
    }
    m_refreshers.push_back([this, flag, dial] {
        flag->setPixmap(CountryFlag::pixmap(m_provider->isoCode, QSize(28, 20), devicePixelRatioF()));
        dial->setText(m_provider->dialCode);
    });
    boxLayout->addWidget(selector);
    boxLayout->addWidget(CommonHelper::rule(QFrame::VLine, box));
    QLineEdit *number = field(&BusinessProvider::phoneController,
                              [] { return S::of().mobile_number(); }, box, false);
    number->setObjectName(QStringLiteral("businessPhoneField"));
    number->setMaxLength(12);
    number->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The stored form holds digits and one "-" only.
    number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9-]*")), number));
    boxLayout->addWidget(number, 1);
    QWidget *page = panelPage([] { return S::of().business_phone_number(); }, nullptr, box,
                              saveButton([this] { m_provider->SavePhone(); }, nullptr), false);
    page->setFocusProxy(number);
    return page;
}

QWidget *BusienssProfile::buildTilePanel(bool types)
{
    struct TileSpec
    {
        QString code;
        QString icon;
        std::function<QString()> text;
        void (BusinessProvider::*pick)();
    };
    const QList<TileSpec> typeTiles{
        {"4", "shop1", [] { return S::of().retailer_shop(); }, &BusinessProvider::btnRetailer},
        {"3", "stock", [] { return S::of().wholesaler(); }, &BusinessProvider::btnWhole},
        {"1", "van", [] { return S::of().distributor(); }, &BusinessProvider::btndistributor},
        {"2", "industrial", [] { return S::of().manufacturer(); }, &BusinessProvider::btnManufac},
        {"5", "tools1", [] { return S::of().services(); }, &BusinessProvider::btnService},
        {"6", "store1", [] { return S::of().others(); }, &BusinessProvider::BtnOther},
    };
    const QList<TileSpec> categoryTiles{
        {"101", "kirana", [] { return S::of().kirana(); }, &BusinessProvider::btnKirana},
        {"102", "shirt", [] { return S::of().apparel(); }, &BusinessProvider::btnTextile},
        {"103", "drugs", [] { return S::of().medical(); }, &BusinessProvider::btnMedical},
        {"104", "electronic-circuit", [] { return S::of().electronics(); }, &BusinessProvider::btnElectronic},
        {"105", "smartphone", [] { return S::of().mobile(); }, &BusinessProvider::btnMobile},
        {"106", "car", [] { return S::of().automobile(); }, &BusinessProvider::btnAuto},
        {"107", "sports", [] { return S::of().sports(); }, &BusinessProvider::btnSports},
        {"108", "toys", [] { return S::of().kids_toys(); }, &BusinessProvider::btnToys},
        {"109", "hardware", [] { return S::of().hardware_tools(); }, &BusinessProvider::btnhardware},
        {"110", "otherCat", [] { return S::of().others_cat(); }, &BusinessProvider::btnOtherCat},
    };
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    const QList<TileSpec> &tiles = types ? typeTiles : categoryTiles;
    for (int i = 0; i < tiles.size(); ++i) {
        const TileSpec spec = tiles.at(i);
        // The provider is captured rather than reached through `this`: GCC 12's
        // vptr check of `(this->member->*pick)()` in a lambda reads a register
        // it never set, and the sanitizer build then calls through garbage.
        auto *tile = new ClickBox(tileDecoration(false), [provider = m_provider, pick = spec.pick] {
            (provider->*pick)();
        }, content);
        tile->setObjectName(QStringLiteral("tile_") + spec.code);
        tile->setFixedHeight(96);
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(8, 10, 8, 8);
        auto *icon = new QLabel(tile);
        icon->setPixmap(KitIcons::cachedSvg(QStringLiteral(":/assets/svg/") + spec.icon
                                                + QStringLiteral(".svg"),
                                            QSize(40, 40), devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        QLabel *name = label(spec.text, 13, false, tile);
        name->setAlignment(Qt::AlignCenter);
        for (QLabel *l : {icon, name}) {
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            tileLayout->addWidget(l);
        }
        grid->addWidget(tile, i / 2, i % 2);
        const QString code = spec.code;
        m_refreshers.push_back([this, tile, code, types] {
            const std::optional<QString> &pending =
                types ? m_provider->pendingType : m_provider->pendingCategory;
            tile->setDecoration(tileDecoration(pending && *pending == code));
        });
    }
    contentLayout->addLayout(grid);
    auto *otherBox = CommonHelper::outlinedBox(types ? QStringLiteral("otherTypeBox") : QStringLiteral("otherCategoryBox"), content);
    auto *otherLayout = new QHBoxLayout(otherBox);
    otherLayout->setContentsMargins(14, 0, 14, 0);
    QLineEdit *other = field(types ? &BusinessProvider::otherTypeController
                                   : &BusinessProvider::otherCategoryController,
                             [] { return S::of().others(); }, otherBox);
    otherLayout->addWidget(other);
    contentLayout->addSpacing(8);
    contentLayout->addWidget(otherBox);
    (types ? m_otherType : m_otherCategory) = otherBox;

    QWidget *save = saveButton(types ? std::function<void()>([this] { m_provider->BtnSave(); })
                                     : std::function<void()>([this] { m_provider->CatDone(); }),
                               nullptr);
    return panelPage(types ? std::function<QString()>([] { return S::of().select_type(); })
                           : std::function<QString()>([] { return S::of().select_category(); }),
                     nullptr, content, save, true);
}

QWidget *BusienssProfile::buildAddressPanel()
{
    BoxDecoration chipLook;
    chipLook.fill = ColorClass::color(ColorClass::chipCyan);
    chipLook.radius = 15;
    auto *chip = new ClickBox(chipLook, [this] { m_provider->getLocation(); }, nullptr);
    chip->setObjectName(QStringLiteral("getLocationChip"));
    chip->setFixedHeight(30);
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(10, 0, 12, 0);
    chipLayout->setSpacing(4);
    auto *pin = new QLabel(chip);
    pin->setPixmap(KitIcons::cachedSvg(QStringLiteral(":/assets/svg/location_red.svg"),
                                       QSize(18, 18), devicePixelRatioF()));
    QLabel *chipText = label([] { return S::of().get_location(); }, 12, false, chip);
    for (QLabel *l : {pin, chipText}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        chipLayout->addWidget(l);
    }

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 60); // room for the standing SAVE
    layout->setSpacing(6);
    auto addField = [&](const std::function<QString()> &text, Field member) {
        QLabel *caption = label(text, 14, false, content);
        m_leading.append(caption);
        layout->addWidget(caption);
        auto *box = CommonHelper::outlinedBox(QStringLiteral("panelFieldBox"), content);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(14, 0, 14, 0);
        QLineEdit *edit = field(member, text, box);
        boxLayout->addWidget(edit);
        layout->addWidget(box);
        layout->addSpacing(8);
        return edit;
    };
    QLineEdit *building = addField([] { return S::of().flat_building_number(); },
                                   &BusinessProvider::buildingController);
    addField([] { return S::of().area_locality_city(); }, &BusinessProvider::areaController);
    QLabel *cityCaption = label([] { return S::of().select_city(); }, 14, false, content);
    m_leading.append(cityCaption);
    layout->addWidget(cityCaption);
    BoxDecoration cityLook = CommonHelper::strokeboxDecoration();
    cityLook.radius = 10;
    auto *cityBox = new ClickBox(cityLook, [this] { showCustomDialogProvince(this, m_provider); },
                                 content);
    cityBox->setObjectName(QStringLiteral("businessCityField"));
    cityBox->setFixedHeight(50);
    auto *cityLayout = new QHBoxLayout(cityBox);
    cityLayout->setContentsMargins(14, 0, 14, 0);
    auto *city = new QLabel(cityBox);
    auto *arrow = new QLabel(cityBox);
    arrow->setPixmap(KitIcons::pixmap(QStringLiteral("arrow_down"), KitStyle::iconInk(), 20,
                                      devicePixelRatioF()));
    for (QLabel *l : {city, arrow})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    cityLayout->addWidget(city, 1);
    cityLayout->addWidget(arrow);
    layout->addWidget(cityBox);
    m_refreshers.push_back([this, city] {
        const QString value = m_provider->cityController;
        KitStyle::caption(city, value.isEmpty() ? KitStyle::Caption::Muted : KitStyle::Caption::Body,
                          ParentClass::changeSize(15));
        city->setText(value.isEmpty() ? S::of().select_city() : value);
    });

    QWidget *page = panelPage([] { return S::of().business_address(); }, chip, content, nullptr,
                              true);
    page->setFocusProxy(building);
    // SAVE stands at the bottom centre over the panel and does not scroll.
    m_addressSave = saveButton([this] { m_provider->SaveAddress(); }, page);
    auto *pageLayout = static_cast<QVBoxLayout *>(page->layout());
    pageLayout->addWidget(m_addressSave, 0, Qt::AlignHCenter);
    return page;
}

void BusienssProfile::retranslateUi()
{
    for (const auto &text : m_texts)
        text();
    alignLeading();
    refresh();
}

void BusienssProfile::alignLeading()
{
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
    int page = 0;
    for (int i = 0; i < 7; ++i)
        if (flags[i])
            page = i + 1;
    const bool opened = m_stack->currentIndex() != page;
    m_stack->setCurrentIndex(page);
    if (opened && page > 0 && m_stack->currentWidget()->focusProxy())
        QTimer::singleShot(0, m_stack->currentWidget()->focusProxy(),
                           [w = m_stack->currentWidget()->focusProxy()] { w->setFocus(); });
    {
        const QScopedValueRollback<bool> guard(m_filling, true);
        for (const auto &[edit, member] : std::as_const(m_fields))
            if (edit->text() != p.*member)
                edit->setText(p.*member);
    }
    m_otherType->setVisible(p.pendingType == QStringLiteral("6") && p.otherTypeChosen);
    m_otherCategory->setVisible(p.pendingCategory == QStringLiteral("110"));
    for (const auto &refresher : m_refreshers)
        refresher();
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
        m_requestedLogo.clear();
        return;
    }
    if (m_requestedLogo == p.storagePath)
        return;
    m_requestedLogo = p.storagePath;
    const QPointer<BusienssProfile> self(this);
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
    const QPointer<BusinessProvider> receiver(service);
    dialog->setPickHandler([receiver](const QString &dialCode, const QString &isoCode) {
        if (receiver)
            receiver->setCountryCode(dialCode, isoCode);
    });
    dialog->showOver();
}

void BusienssProfile::showCustomDialogProvince(QWidget *context, BusinessProvider *service)
{
    UiBridge::releaseFocus();
    CityPickerDialog::CitySource source = CityPickerDialog::sourceOf(
        service, [](const BusinessProvider &s) { return s.shownCities; },
        &BusinessProvider::allList);
    CityPickerDialog::showCity(context ? context->window() : nullptr, std::move(source));
}
