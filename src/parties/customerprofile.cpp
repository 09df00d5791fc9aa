// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerprofile.h"

#include <commonhelper.h>
#include <panewidth.h>
#include <countrycodechip.h>
#include <countrydialog.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <networkimage.h>
#include <photocircle.h>
#include <toggleswitch.h>

#include <entryfieldfilter.h>
#include <homeclassservice.h>

#include <parentclass.h>
#include <uibridge.h>
#include <s.h>
#include <usertext.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shows one party's profile as a stack of an overview and four editors, and keeps it in step with
// a HomeClassService. Taps and typed text go to the service; its changed() signal leads to
// refresh(), which redraws the fields, chip, switches, photo and current page from the service's
// state. The page thus holds no profile data of its own, and an edit not passed on is lost at the
// next redraw. These values are the indices of the stack, so they must keep the order in which the
// constructor adds the pages.
enum CustomerPage { Overview, NameEditor, PhoneEditor, CnicEditor, AddressEditor };

void setShown(QLineEdit *field, const QString &text)
{
    UserText::show(field, text);
}

} // namespace

// Builds the widgets once, before any service is attached. The handlers therefore look up
// m_service when they run and do nothing without one, and the same widgets serve whichever service
// setService() brings later.
CustomerProfile::CustomerProfile(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomerProfile"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = CommonHelper::appbar(S::of().customerProfile(), [this] {
        if (m_service)
            m_service->closeCustomerProfile(m_service->profile.partyId);
    }, this);
    layout->addWidget(m_bar);

    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto *overview = new QScrollArea(m_pages);
    overview->setObjectName(QStringLiteral("profileOverview"));
    PaneWidth::fitScrollToWidth(overview);
    overview->setFrameShape(QFrame::NoFrame);
    KitStyle::list(overview);
    auto *overviewPage = new QWidget(overview);
    buildOverview(overviewPage);
    overview->setWidget(overviewPage);
    // This must be the first page added, since Overview is index 0; the editors follow in the
    // order of the enum.
    m_pages->addWidget(overview);

    const S &s = S::of();
    // Name editor: the free-text allow-list of the ledger's fields.
    auto *nameFields = new QWidget(m_pages);
    auto *nameLayout = new QVBoxLayout(nameFields);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    m_nameEdit = field(QStringLiteral("profileNameEdit"), nameFields, false);
    m_nameEdit->setValidator(new EntryFieldFilter(EntryFieldFilter::BillNo, m_nameEdit));
    // field() returns the line edit inside its surrounding widget, so it is the parent that goes
    // into the layout. Adding the edit itself would pull it out of that frame.
    nameLayout->addWidget(m_nameEdit->parentWidget());
    m_pages->addWidget(buildEditor(QStringLiteral("profileNameEditor"), nameFields,
                                   QStringLiteral("name")));

    // Phone editor: the country chip, a divider and the number, left to right
    // in every language.
    auto *phoneFields = new QWidget(m_pages);
    auto *phoneLayout = new QVBoxLayout(phoneFields);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    DecoratedBox *phoneBox = CommonHelper::outlinedBox(QStringLiteral("profilePhoneBox"), phoneFields);
    phoneBox->setLayoutDirection(Qt::LeftToRight);
    auto *phoneRow = new QHBoxLayout(phoneBox);
    phoneRow->setContentsMargins(8, 0, 12, 0);
    CountryCodeChip *chip = CommonHelper::countryCode(&m_phoneCountry, [this] { countryDialog(); },
                                                      phoneBox);
    chip->setObjectName(QStringLiteral("profileCountryChip"));
    phoneRow->addWidget(chip);
    phoneRow->addWidget(CommonHelper::rule(QFrame::VLine, phoneBox));
    m_mobileEdit = new QLineEdit(phoneBox);
    m_mobileEdit->setObjectName(QStringLiteral("profileMobileEdit"));
    m_mobileEdit->setMaxLength(15);
    m_mobileEdit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_mobileEdit->setValidator(new EntryFieldFilter(EntryFieldFilter::BillNo, m_mobileEdit));
    KitStyle::field(m_mobileEdit, ParentClass::changeSize(15));
    phoneRow->addWidget(m_mobileEdit, 1);
    phoneLayout->addWidget(phoneBox);
    m_pages->addWidget(buildEditor(QStringLiteral("profilePhoneEditor"), phoneFields,
                                   QStringLiteral("phone")));
    // A choice in the country dialog reaches the service by this route: the dialog works on
    // m_phoneCountry, whose changed() runs followCountryPick().
    connect(&m_phoneCountry, &CommonService::changed, this, &CustomerProfile::followCountryPick);

    auto *cnicFields = new QWidget(m_pages);
    auto *cnicLayout = new QVBoxLayout(cnicFields);
    cnicLayout->setContentsMargins(0, 0, 0, 0);
    m_cnicEdit = field(QStringLiteral("profileCnicEdit"), cnicFields, false);
    m_cnicEdit->setMaxLength(15);
    m_cnicEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_cnicEdit->setValidator(new EntryFieldFilter(EntryFieldFilter::BillNo, m_cnicEdit));
    cnicLayout->addWidget(m_cnicEdit->parentWidget());
    m_pages->addWidget(buildEditor(QStringLiteral("profileCnicEditor"), cnicFields,
                                   QStringLiteral("cnic")));

    auto *addressFields = new QWidget(m_pages);
    auto *addressLayout = new QVBoxLayout(addressFields);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    addressLayout->setSpacing(14);
    m_flat = field(QStringLiteral("profileFlat"), addressFields, false);
    m_landmark = field(QStringLiteral("profileLandmark"), addressFields, false);
    m_pincode = field(QStringLiteral("profilePincode"), addressFields, false);
    m_pincode->setInputMethodHints(Qt::ImhDigitsOnly);
    for (QLineEdit *free : {m_flat, m_landmark, m_pincode})
        free->setValidator(new EntryFieldFilter(EntryFieldFilter::BillNo, free));
    m_city = field(QStringLiteral("profileCity"), addressFields, true);
    m_province = field(QStringLiteral("profileProvince"), addressFields, true);
    // City and province are chosen from a dialog rather than typed, hence the arrow and the hand
    // cursor. They are also absent from the table of typed fields further down.
    for (QLineEdit *picked : {m_city, m_province}) {
        picked->addAction(KitIcons::icon(QStringLiteral("arrow_down"), KitStyle::iconInk(), 20),
                          QLineEdit::TrailingPosition);
        picked->setCursor(Qt::PointingHandCursor);
    }
    for (QLineEdit *each : {m_flat, m_landmark, m_pincode, m_city, m_province})
        addressLayout->addWidget(each->parentWidget());
    m_pages->addWidget(buildEditor(QStringLiteral("profileAddressEditor"), addressFields,
                                   QStringLiteral("address")));

    using Field = PartyProfileState::Field;
    const auto edits = {std::pair{m_nameEdit, Field::Name}, std::pair{m_mobileEdit, Field::Mobile},
                        std::pair{m_cnicEdit, Field::Cnic}, std::pair{m_flat, Field::Flat},
                        std::pair{m_landmark, Field::Landmark}, std::pair{m_pincode, Field::Pincode}};
    // Text goes to the profile as it is edited, not first on saving. Otherwise a refresh() in the
    // middle of typing would put the old value back into the field. A new editable field needs an
    // entry in this table as well as a line in refresh().
    for (const auto &[edit, which] : edits) {
        UserText::connect(edit, this, [this, which](const QString &text) {
            if (m_service)
                m_service->setProfileField(which, text);
        });
    }
    Q_UNUSED(s);
    // This comes last because it sets texts on widgets of every page, the overview's included. The
    // refresh() it ends with returns early, as no service is set yet.
    retranslateUi();
}

void CustomerProfile::setService(HomeClassService *service)
{
    // Dropping all connections from the old service keeps it from redrawing a page that has moved
    // on. It also prevents a double connection when the same service is set again.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service)
        connect(m_service, &HomeClassService::changed, this, &CustomerProfile::refresh);
    // With a null service refresh() returns at once, so the page keeps what it last showed.
    refresh();
}

// Makes the overview's display fields act as buttons. A release on one sends its key to the
// service and is consumed; the page is not switched here but in refresh(), once profile.editor has
// changed. Other events, and all of them while no service is set, take the normal path.
bool CustomerProfile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease || !m_service)
        return QWidget::eventFilter(watched, event);
    if (watched == m_nameShown)
        m_service->click(QStringLiteral("name"));
    else if (watched == m_mobileShown)
        m_service->click(QStringLiteral("phone"));
    else if (watched == m_cnicShown)
        m_service->click(QStringLiteral("cnic"));
    else if (watched == m_addressShown)
        m_service->click(QStringLiteral("address"));
    else if (watched == m_city)
        showCustomDialogProvince(this, m_service);
    else if (watched == m_province)
        showCustomDialogCity(this, m_service);
    else
        return QWidget::eventFilter(watched, event);
    return true;
}

void CustomerProfile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void CustomerProfile::retranslateUi()
{
    const S &s = S::of();
    m_nameShown->setPlaceholderText(s.name());
    m_nameEdit->setPlaceholderText(s.name());
    m_mobileShown->setPlaceholderText(s.mobile_number());
    m_mobileEdit->setPlaceholderText(s.mobile_number());
    m_cnicShown->setPlaceholderText(s.cnic());
    m_cnicEdit->setPlaceholderText(s.cnic());
    m_addressShown->setPlaceholderText(s.address());
    m_flat->setPlaceholderText(s.flat_buildind_house());
    m_landmark->setPlaceholderText(s.landmark());
    m_pincode->setPlaceholderText(s.pincode());
    m_city->setPlaceholderText(s.select_city());
    m_province->setPlaceholderText(s.select_province());
    // The texts are matched to m_captions by position, so this order must follow the order in
    // which the captions were collected. The loop stops at the shorter of the two lists.
    const QStringList texts = {s.sms_settings(), s.send_sms(), s.sms_will_be_sent_on_each_entry(),
                               s.share_ledger(), s.ledger_will_be_shared_with_sms(),
                               s.sms_language(), s.sms_sent_in_selected_language()};
    for (int at = 0; at < m_captions.size() && at < texts.size(); ++at)
        m_captions.at(at)->setText(texts.at(at));
    for (QAbstractButton *save : m_saveButtons)
        save->setText(s.save().toUpper());
    // The bar title and the switch-party label are also translated, but depend on the service's
    // state, so refresh() sets them.
    refresh();
}

// Redraws everything from the service and may run at any time, including while the user types.
// Each step must therefore be harmless when nothing has changed.
void CustomerProfile::refresh()
{
    if (!m_service)
        return;
    const HomeClassService &service = *m_service;
    const PartyProfileState &p = service.profile;
    m_bar->setTitle(p.title.isEmpty() ? S::of().customerProfile() : p.title);

    using Editor = PartyProfileState::Editor;
    // Any editor state other than these four falls back to the overview, so closing an editor
    // needs no case of its own.
    const int page = p.editor == Editor::Name      ? NameEditor
                     : p.editor == Editor::Phone   ? PhoneEditor
                     : p.editor == Editor::Cnic    ? CnicEditor
                     : p.editor == Editor::Address ? AddressEditor
                                                   : Overview;
    m_pages->setCurrentIndex(page);

    setShown(m_nameShown, p.nameField);
    setShown(m_nameEdit, p.nameField);
    setShown(m_mobileShown, p.mobileField);
    setShown(m_mobileEdit, p.mobileField);
    setShown(m_cnicShown, p.cnicField);
    setShown(m_cnicEdit, p.cnicField);
    setShown(m_addressShown, p.addressLine);
    setShown(m_flat, p.flat);
    setShown(m_landmark, p.landmark);
    setShown(m_pincode, p.pincode);
    setShown(m_city, p.city);
    setShown(m_province, p.province);
    // Setting a text leaves the cursor at its end, which would scroll a long address to its tail.
    // Only the display fields are rewound; doing this to the editors would move the cursor while
    // the user types.
    for (QLineEdit *shown : {m_nameShown, m_mobileShown, m_cnicShown, m_addressShown})
        shown->setCursorPosition(0);

    // The chip follows the profile's dial code; syncing it is no pick, so the
    // dial code other phone forms start from stays as it was.
    QString dial = service.ledger.phoneDialCode;
    // The ledger may hold the code without its plus sign, while the comparisons below need it:
    // "92" becomes "+92".
    if (!dial.startsWith(u'+'))
        dial.prepend(u'+');
    QString iso = service.ledger.phoneIsoCode;
    for (const CountryModel &country : std::as_const(ParentClass::Fulllist)) {
        // The dial code wins when the two disagree. With "PK" listed under "+92" but a dial code
        // of "+1", the country becomes the first one listed with "+1". When the listed country
        // does carry the code it is kept, even if others share that code. If no country has the
        // code, or the ISO code is not listed, it stays as stored.
        if (country.isoCode == iso && country.dialCode != dial) {
            for (const CountryModel &match : std::as_const(ParentClass::Fulllist)) {
                if (match.dialCode == dial) {
                    iso = match.isoCode;
                    break;
                }
            }
            break;
        }
    }
    // The chip is touched only when a code differs, so an ordinary redraw leaves it alone.
    if (m_phoneCountry.dialCode() != dial || m_phoneCountry.isoCode() != iso)
        m_phoneCountry.showCountryCode(dial, iso);

    const S &s = S::of();
    // Party type 0 is a customer, so the label offers the opposite of the current kind.
    m_typeText->setText(service.selectedPartyType == 0 ? s.switch_to_supplier()
                                                       : s.switch_to_customer());
    // The casts are unchecked: whatever builds the overview must store real ToggleSwitch objects
    // in these two members.
    static_cast<ToggleSwitch *>(m_smsSwitch)->setOn(p.smsOn);
    static_cast<ToggleSwitch *>(m_ledgerSwitch)->setOn(p.ledgerShare);
    m_languageShown->setText(p.smsLanguage);

    // Focus moves only when the page changes. Without this test, a redraw while the user types in
    // the landmark field would throw the focus back to the flat field. The overview is remembered
    // too, so opening the same editor again focuses its first field once more.
    if (page != m_shownPage) {
        m_shownPage = page;
        QLineEdit *first = page == NameEditor    ? m_nameEdit
                           : page == PhoneEditor ? m_mobileEdit
                           : page == CnicEditor  ? m_cnicEdit
                           : page == AddressEditor ? m_flat
                                                   : nullptr;
        if (first)
            first->setFocus();
    }
    showPhoto();
}

// Chooses the picture anew from the profile on each call, so it serves both a redraw and the
// arrival of a downloaded image. m_photoShown records which case was used.
void CustomerProfile::showPhoto()
{
    const PartyProfileState &p = m_service->profile;
    using Photo = PartyProfileState::Photo;
    // The disk is asked each time, so a photo file deleted since the last redraw is no longer
    // reported as present.
    const Photo shown = p.photoShown(!p.photoFile.isEmpty() && QFileInfo::exists(p.photoFile));
    auto *circle = static_cast<PhotoCircle *>(m_photo);
    const QSize size(s_photoSize, s_photoSize);
    switch (shown) {
    case Photo::NeverSet:
        m_photoShown = QStringLiteral("NeverSet");
        circle->setPicture(KitIcons::cachedSvg(QStringLiteral(":/assets/images/users.png"), size,
                                               devicePixelRatioF()));
        break;
    case Photo::File:
        m_photoShown = QStringLiteral("File");
        circle->setPicture(QPixmap(p.photoFile));
        break;
    case Photo::Removed:
        m_photoShown = QStringLiteral("Removed");
        circle->setPicture(KitIcons::cachedSvg(QStringLiteral(":/assets/images/user_p.png"), size,
                                               devicePixelRatioF()));
        break;
    case Photo::Network:
        m_photoShown = QStringLiteral("Network");
        // A download starts only when the address changes; later redraws reuse the picture already
        // held. The old picture is dropped first, so the placeholder shows instead of the previous
        // party's photo.
        if (m_networkAddress != p.photoAddressToShow) {
            m_networkAddress = p.photoAddressToShow;
            m_networkPicture = QPixmap();
            NetworkImage::load(m_networkAddress, this,
                               [this, address = m_networkAddress](const QImage &image) {
                                   // Replies can arrive late. If the address went from A to B, the
                                   // image for A is discarded here and cannot replace the one for
                                   // B.
                                   if (address != m_networkAddress)
                                       return;
                                   m_networkPicture = QPixmap::fromImage(image);
                                   // Going through the whole choice again, rather than setting the
                                   // picture directly, respects a photo that has meanwhile become
                                   // a file or been removed. The address is unchanged, so no
                                   // second download starts.
                                   showPhoto();
                               });
        }
        // The placeholder stands in until the image arrives, and remains if the image delivered is
        // null.
        circle->setPicture(m_networkPicture.isNull()
                               ? KitIcons::cachedSvg(QStringLiteral(":/assets/images/user_p.png"),
                                                     size, devicePixelRatioF())
                               : m_networkPicture);
        break;
    }
}

void CustomerProfile::countryDialog()
{
    UiBridge::releaseFocus();
    auto *dialog = new CountryDialog(window(), &m_phoneCountry);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
}

// Passes a country choice on to the service. It runs on each changed() of m_phoneCountry, so it
// first has to tell a new choice from a repeat of what the ledger holds.
void CustomerProfile::followCountryPick()
{
    if (!m_service)
        return;
    const QString dial = m_phoneCountry.dialCode();
    const QString iso = m_phoneCountry.isoCode();
    QString current = m_service->ledger.phoneDialCode;
    // The same plus sign rule as in refresh(): a ledger with "92" and "PK" equals a chip with
    // "+92" and "PK", and nothing is sent.
    if (!current.startsWith(u'+'))
        current.prepend(u'+');
    // Sending only real differences ends the circle of service, redraw, chip and service: after a
    // pick is stored, both sides hold the same codes.
    if (dial != current || iso != m_service->ledger.phoneIsoCode)
        m_service->setCountryCode(dial, iso);
}
