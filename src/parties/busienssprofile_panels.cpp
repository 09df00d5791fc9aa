// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "busienssprofile.h"

#include "businessprovider.h"

#include <colorclass.h>
#include <clickbox.h>
#include <commonhelper.h>
#include <countryflag.h>
#include <decoratedbox.h>
#include <elidinglabel.h>
#include <entryfieldfilter.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <logocircle.h>
#include <parentclass.h>
#include <kitaccessible.h>
#include <s.h>
#include <uibridge.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds the main list and the seven edit panels that the constructor stacks as pages. The
// builders register work for later: translated strings go to m_texts, displayed provider values to
// m_refreshers and editable ones to m_fields, and retranslateUi and refresh then fill the widgets.
// The panels share the frame made by panelPage and the helpers for labels, fields and save
// buttons. Typing writes straight to a provider member, while clicks on rows, tiles and save
// buttons call provider methods. The registered functions hold plain widget pointers, so those
// widgets must live as long as the page.
QColor primary()
{
    return ColorClass::color(ColorClass::primaryColor);
}

// Both states use the same decoration and differ only in the colour passed, which is transparent
// for a tile that is not chosen.
BoxDecoration tileDecoration(bool chosen)
{
    return CommonHelper::languageDecoreType(chosen ? primary() : QColor(Qt::transparent));
}

// The parent has to own the validator, since QLineEdit does not take ownership of the one it is
// given.
QValidator *allowList(QObject *parent)
{
    return new EntryFieldFilter(EntryFieldFilter::BillNo, parent); // the text allow-list
}

} // namespace

// The label stays empty until retranslateUi runs the stored function. Passing a function instead
// of a string is what lets the text follow a change of language.
QLabel *BusienssProfile::label(const std::function<QString()> &text, int size, bool bold,
                               QWidget *parent)
{
    auto *l = new QLabel(parent);
    KitStyle::caption(l, KitStyle::Caption::Title, ParentClass::changeSize(size),
                      bold ? QFont::Bold : QFont::Normal);
    m_texts.push_back([l, text] { l->setText(text()); });
    return l;
}

// Binds a line edit to one QString member of the provider in both directions: typing stores the
// text through the handler here, and refresh copies the member back through m_fields. Storing is a
// plain assignment, so typing alone sends no changed signal.
QLineEdit *BusienssProfile::field(Field member, const std::function<QString()> &hint,
                                  QWidget *parent, bool allowListed)
{
    auto *edit = new QLineEdit(parent);
    KitStyle::field(edit, ParentClass::changeSize(15));
    if (allowListed)
        edit->setValidator(allowList(edit));
    m_texts.push_back([edit, hint] { edit->setPlaceholderText(hint()); });
    connect(edit, &QLineEdit::textChanged, this, [this, member](const QString &text) {
        // While refresh is filling the fields the text comes from the provider and must not be
        // written back.
        if (!m_filling)
            m_provider->*member = text;
    });
    m_fields.append({edit, member});
    return edit;
}

// The parent may be null: the panels pass the button on to panelPage, whose layout adopts it.
QWidget *BusienssProfile::saveButton(std::function<void()> save, QWidget *parent)
{
    KitButton *button = CommonHelper::buttonRed(QString(), std::move(save), parent);
    button->setObjectName(QStringLiteral("businessProfileSave"));
    button->setMinimumWidth(200);
    // Upper case is applied to the translated string at each language change, so the translations
    // can keep their normal case.
    m_texts.push_back([button] { button->setText(S::of().save().toUpper()); });
    return button;
}

// Builds page 0, where the rows only display values; a click on one hands its key to the provider,
// which decides the panel to open. It also creates m_logo and m_registeredPhone, which refresh
// uses without a null check.
QWidget *BusienssProfile::buildMainList()
{
    auto *scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("businessProfileMainList"));
    // The content follows the width of the view, so long row texts elide instead of widening the
    // list.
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
    // The fixed size lets the camera button be placed by plain coordinates over the logo.
    logoArea->setFixedSize(200, 200);
    m_logo = new LogoCircle(200, logoArea);
    connect(m_logo, &LogoCircle::clicked, this,
            [this] { m_provider->getImagesCustomerProfil(this); });
    BoxDecoration cameraLook;
    cameraLook.fill = primary();
    // Half of the 46 px side, which makes the button a circle.
    cameraLook.radius = 23;
    auto *camera = new ClickBox(cameraLook, [this] { m_provider->getImagesCustomerProfil(this); },
                                logoArea);
    camera->setObjectName(QStringLiteral("businessLogoCamera"));
    KitAccessible::setName(camera, [] { return KitAccessible::iconActionName(QStringLiteral("camera")); });
    camera->setFixedSize(46, 46);
    // 200 - 46 - 6 = 148, so the button ends 6 px short of the right and bottom edges.
    camera->move(200 - 46 - 6, 200 - 46 - 6);
    auto *cameraIcon = new QLabel(camera);
    cameraIcon->setPixmap(KitIcons::pixmap(QStringLiteral("camera"), Qt::white, 24,
                                           devicePixelRatioF()));
    // (46 - 24) / 2 = 11 centres the icon in the button.
    cameraIcon->setGeometry(11, 11, 24, 24);
    // Lets the click through to the ClickBox below; a child label would otherwise be the widget
    // under the mouse.
    cameraIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(logoArea, 0, Qt::AlignHCenter);

    QLabel *caption = label([] { return S::of().user_phone(); }, 15, true, content);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    // Made without label() because its text is a provider value, set by refresh, and not a
    // translation.
    m_registeredPhone = new QLabel(content);
    KitStyle::caption(m_registeredPhone, KitStyle::Caption::Title, 15, QFont::Bold);
    m_registeredPhone->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_registeredPhone);

    // One row of the list: the member it shows, the hint for an empty value, the icon and the key
    // passed to Visibility.
    struct RowSpec
    {
        Field shown;
        std::function<QString()> hint;
        QString icon;
        QString key;
    };
    // The order here is only the order on screen. Address stands before email although their stack
    // pages are 7 and 6, which works because a row opens its panel by key and not by position.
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
        // The key is captured by value, since the click comes long after the list of rows is gone.
        auto *box = new ClickBox(look, [this, key] { m_provider->Visibility(key); }, content);
        box->setObjectName(QStringLiteral("businessRow_") + key);
        box->setFixedHeight(60);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(14, 0, 14, 0);
        // A long name or address elides within the panel.
        auto *text = new ElidingLabel(box);
        text->setObjectName(QStringLiteral("rowText"));
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxLayout->addWidget(text, 1);
        auto *icon = new QLabel(box);
        const qreal dpr = devicePixelRatioF();
        // The prefix tells the two icon sources apart: "kit:person" loses its four leading
        // characters and is looked up as "person", while the other entries are resource paths
        // drawn as SVG.
        icon->setPixmap(spec.icon.startsWith(QLatin1String("kit:"))
                            ? KitIcons::pixmap(spec.icon.mid(4), KitStyle::iconInk(), 24, dpr)
                            : KitIcons::cachedSvg(spec.icon, QSize(24, 24), dpr));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        boxLayout->addWidget(icon);
        layout->addWidget(box);
        const Field shown = spec.shown;
        const auto hint = spec.hint;
        // Runs on each refresh. A value of spaces alone counts as empty and shows the muted hint;
        // other values are shown untrimmed in the body style.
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
    // Has to follow setWidget, which switches the automatic background fill on.
    content->setAutoFillBackground(false);
    return scroll;
}

// Frames a panel as a card with a heading row, the content and an optional save button.
// headingEnd, content and save may come without a parent, as the layouts adopt them; headingEnd
// and save may also be null.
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
    // A widget placed in the row gets its parent only now, when the row joins the layout of the
    // card.
    cardLayout->addLayout(headingRow);
    // The two forms differ in where the button sits: scrolling along 40 px below the content, or
    // fixed at the bottom of the card with the free space above it.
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
        // Takes up spare height, so short content stays at the top instead of being spread out.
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

// Builds a panel with a single field, used for the name, owner and email. A maxLength of 0 or less
// leaves the default limit of QLineEdit in place.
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
    // refresh gives the focus to this proxy when the page opens, so typing can start at once.
    page->setFocusProxy(edit);
    return page;
}

// Puts a country selector and the number field in one box. The number is bound to the provider
// like other fields, while flag and dial code are only displayed and change through the country
// dialog.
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
    // The labels cover most of the selector, so each must let the mouse through for the box to
    // receive the click.
    for (QLabel *l : {flag, dial, arrow}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        selectorLayout->addWidget(l);
    }
    // Both are reread on each refresh, which is how a newly picked country appears.
    m_refreshers.push_back([this, flag, dial] {
        flag->setPixmap(CountryFlag::pixmap(m_provider->isoCode, QSize(28, 20), devicePixelRatioF()));
        dial->setText(m_provider->dialCode);
    });
    boxLayout->addWidget(selector);
    boxLayout->addWidget(CommonHelper::rule(QFrame::VLine, box));
    // The false leaves out the text allow-list, because this field gets its own validator below
    // and a QLineEdit holds just one.
    QLineEdit *number = field(&BusinessProvider::phoneController,
                              [] { return S::of().mobile_number(); }, box, false);
    number->setObjectName(QStringLiteral("businessPhoneField"));
    number->setMaxLength(12);
    // The hint only steers on-screen keyboards; the validator is what restricts the input.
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

// Builds the type panel or the category panel from a table of tiles, two to a row. A click only
// calls the provider; the highlight changes when refresh next compares each code with the pending
// one.
QWidget *BusienssProfile::buildTilePanel(bool types)
{
    // One tile: the code compared with the pending choice, the name of its SVG file, its caption
    // and the provider method that a click calls.
    struct TileSpec
    {
        QString code;
        QString icon;
        std::function<QString()> text;
        void (BusinessProvider::*pick)();
    };
    // The list order is the order on screen and is independent of the codes. Code "6" is also
    // tested in refresh to show the text box, so the two must stay equal.
    const QList<TileSpec> typeTiles{
        {QStringLiteral("4"), QStringLiteral("shop1"), [] { return S::of().retailer_shop(); },
         &BusinessProvider::btnRetailer},
        {QStringLiteral("3"), QStringLiteral("stock"), [] { return S::of().wholesaler(); },
         &BusinessProvider::btnWhole},
        {QStringLiteral("1"), QStringLiteral("van"), [] { return S::of().distributor(); },
         &BusinessProvider::btndistributor},
        {QStringLiteral("2"), QStringLiteral("industrial"), [] { return S::of().manufacturer(); },
         &BusinessProvider::btnManufac},
        {QStringLiteral("5"), QStringLiteral("tools1"), [] { return S::of().services(); },
         &BusinessProvider::btnService},
        {QStringLiteral("6"), QStringLiteral("store1"), [] { return S::of().others(); },
         &BusinessProvider::BtnOther},
    };
    // Code "110" has the same double use: it marks the last tile and makes refresh show the
    // category text box.
    const QList<TileSpec> categoryTiles{
        {QStringLiteral("101"), QStringLiteral("kirana"), [] { return S::of().kirana(); },
         &BusinessProvider::btnKirana},
        {QStringLiteral("102"), QStringLiteral("shirt"), [] { return S::of().apparel(); },
         &BusinessProvider::btnTextile},
        {QStringLiteral("103"), QStringLiteral("drugs"), [] { return S::of().medical(); },
         &BusinessProvider::btnMedical},
        {QStringLiteral("104"), QStringLiteral("electronic-circuit"),
         [] { return S::of().electronics(); }, &BusinessProvider::btnElectronic},
        {QStringLiteral("105"), QStringLiteral("smartphone"), [] { return S::of().mobile(); },
         &BusinessProvider::btnMobile},
        {QStringLiteral("106"), QStringLiteral("car"), [] { return S::of().automobile(); },
         &BusinessProvider::btnAuto},
        {QStringLiteral("107"), QStringLiteral("sports"), [] { return S::of().sports(); },
         &BusinessProvider::btnSports},
        {QStringLiteral("108"), QStringLiteral("toys"), [] { return S::of().kids_toys(); },
         &BusinessProvider::btnToys},
        {QStringLiteral("109"), QStringLiteral("hardware"), [] { return S::of().hardware_tools(); },
         &BusinessProvider::btnhardware},
        {QStringLiteral("110"), QStringLiteral("otherCat"), [] { return S::of().others_cat(); },
         &BusinessProvider::btnOtherCat},
    };
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    const QList<TileSpec> &tiles = types ? typeTiles : categoryTiles;
    for (int i = 0; i < tiles.size(); ++i) {
        // A copy, because the click handler and the refresher outlive these local lists and take
        // their own values from it.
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
        // Fills row by row: i = 3 lands in row 1, column 1. Six types give three rows and ten
        // categories give five.
        grid->addWidget(tile, i / 2, i % 2);
        const QString code = spec.code;
        // Captures the flag and looks the member up on each run, so the comparison uses the
        // current choice.
        m_refreshers.push_back([this, tile, code, types] {
            const std::optional<QString> &pending =
                types ? m_provider->pendingType : m_provider->pendingCategory;
            // The pending value is optional: while none is set no tile matches, and each one is
            // drawn as not chosen.
            tile->setDecoration(tileDecoration(pending && *pending == code));
        });
    }
    contentLayout->addLayout(grid);
    // Present in both panels from the start; refresh shows or hides it through the pointer stored
    // below, so that pointer must be set before the first refresh.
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

    // The two lambdas capture this and have different types, so the conditional needs both wrapped
    // in std::function to have a common one.
    QWidget *save = saveButton(types ? std::function<void()>([this] { m_provider->BtnSave(); })
                                     : std::function<void()>([this] { m_provider->CatDone(); }),
                               nullptr);
    // The button scrolls with the tiles because the grid can be tall: five rows of 96 px with four
    // gaps of 12 px make 528 px before the text box.
    return panelPage(types ? std::function<QString()>([] { return S::of().select_type(); })
                           : std::function<QString()>([] { return S::of().select_category(); }),
                     nullptr, content, save, true);
}

// Builds the address panel: two typed fields, a city that is picked from a dialog, and a chip in
// the heading row that asks the provider for the location.
QWidget *BusienssProfile::buildAddressPanel()
{
    BoxDecoration chipLook;
    chipLook.fill = ColorClass::color(ColorClass::chipCyan);
    // Half of the fixed height of 30 px, which rounds the ends of the chip fully.
    chipLook.radius = 15;
    // Made without a parent; panelPage places it at the end of the heading row and so gives it
    // one.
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
    // Adds a captioned box with a field, using one text function for both the caption and the
    // placeholder. Capturing by reference is fine here because the helper is called only within
    // this method.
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
    // Kept because it becomes the focus proxy of the page; the field for the area needs no further
    // handling.
    QLineEdit *building = addField([] { return S::of().flat_building_number(); },
                                   &BusinessProvider::buildingController);
    addField([] { return S::of().area_locality_city(); }, &BusinessProvider::areaController);
    QLabel *cityCaption = label([] { return S::of().select_city(); }, 14, false, content);
    m_leading.append(cityCaption);
    layout->addWidget(cityCaption);
    BoxDecoration cityLook = CommonHelper::strokeboxDecoration();
    cityLook.radius = 10;
    // The city is a click box and not a line edit, so its value comes from the picker and cannot
    // be typed here.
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
    // The city is not in m_fields, so this refresher is what displays it, with the muted prompt
    // standing in while it is empty.
    m_refreshers.push_back([this, city] {
        const QString value = m_provider->cityController;
        KitStyle::caption(city, value.isEmpty() ? KitStyle::Caption::Muted : KitStyle::Caption::Body,
                          ParentClass::changeSize(15));
        city->setText(value.isEmpty() ? S::of().select_city() : value);
    });

    // No save button is passed: with saveScrolls true, panelPage would put it inside the scroll
    // area, and here it has to stay outside.
    QWidget *page = panelPage([] { return S::of().business_address(); }, chip, content, nullptr,
                              true);
    page->setFocusProxy(building);
    // SAVE stands at the bottom centre over the panel and does not scroll.
    m_addressSave = saveButton([this] { m_provider->SaveAddress(); }, page);
    // The cast relies on panelPage giving its page a QVBoxLayout; a different layout there would
    // make it invalid.
    auto *pageLayout = static_cast<QVBoxLayout *>(page->layout());
    // The card was added with a stretch of 1 and takes the remaining height, so the button keeps
    // its own height below it.
    pageLayout->addWidget(m_addressSave, 0, Qt::AlignHCenter);
    return page;
}
