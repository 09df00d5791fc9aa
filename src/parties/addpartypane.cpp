// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "addpartypane.h"

#include "bankcombobox.h"

#include <entryfieldfilter.h>
#include <homeclassservice.h>

#include <colorclass.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrycodechip.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kitkeys.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows a form whose visible rows depend on the kind held in the service's addParty state. Clicks
// and typing are passed to the service, and its changed signal runs repaintFromService, which
// writes the chips, rows and texts back. m_filling is raised during that pass, so the text
// handlers don't return the same values to the service. The country picker stands apart: it works
// on a CommonService of the pane's own, which showEvent replaces.
constexpr int s_chipWidth = 120;
constexpr int s_chipHeight = 40;

QToolButton *clearButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 18));
    KitStyle::iconButton(button);
    button->setCursor(Qt::PointingHandCursor);
    // A child that was never hidden would appear together with its parent; repaintFromService
    // decides when the icon shows.
    button->hide();
    return button;
}

// A row's outlined box holding `field` and its clear icon at the end.
DecoratedBox *fieldBox(const QString &name, QLineEdit *field, QToolButton *clear, QWidget *parent)
{
    DecoratedBox *box = CommonHelper::outlinedBox(name, parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(14, 0, 6, 0);
    layout->setSpacing(4);
    // Both were created under another parent; from here on the box owns and deletes them.
    field->setParent(box);
    clear->setParent(box);
    layout->addWidget(field, 1);
    layout->addWidget(clear);
    return box;
}

} // namespace

AddPartyPane::AddPartyPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddPartyPane"));
    KitStyle::screen(this);
    m_country = new CommonService(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = CommonHelper::appbar(QString(), [this] {
        if (m_service)
            m_service->cancleContact();
    }, this);
    layout->addWidget(m_bar);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 18, 16, 12);
    bodyLayout->setSpacing(14);

    auto *kindRow = new QHBoxLayout;
    kindRow->setSpacing(10);
    kindRow->addStretch();
    const char *kindNames[3] = {"kindCustomer", "kindSupplier", "kindBank"};
    // Fixed texts, the same in every language.
    const char *kindTexts[3] = {"Customer", "Supplier", "Bank"};
    for (int i = 0; i < 3; ++i) {
        auto *chip = new KitButton(body);
        chip->setObjectName(QLatin1String(kindNames[i]));
        chip->setText(QLatin1String(kindTexts[i]));
        chip->setFont(CommonHelper::font(ParentClass::changeSize(14), QFont::DemiBold));
        chip->setFixedSize(s_chipWidth, s_chipHeight);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QAbstractButton::clicked, this, [this, i] {
            if (!m_service)
                return;
            // The index has one meaning throughout: 0 customer, 1 supplier, 2 bank.
            // repaintFromService compares the same index with int(state.kind), so the name arrays,
            // this chain and the enum must keep one order.
            if (i == 0)
                m_service->customerSelect();
            else if (i == 1)
                m_service->supplierSelect();
            else
                m_service->bankSelect();
            // The click took the focus to the chip; this returns it to the name, so the user can
            // go on typing.
            m_name->setFocus();
        });
        kindRow->addWidget(chip);
        m_kinds[i] = chip;
    }
    kindRow->addStretch();
    bodyLayout->addLayout(kindRow);

    DecoratedBox *bankBox = CommonHelper::outlinedBox(QStringLiteral("bankBox"), body);
    auto *bankLayout = new QHBoxLayout(bankBox);
    bankLayout->setContentsMargins(8, 0, 8, 0);
    m_banks = new BankComboBox(bankBox);
    bankLayout->addWidget(m_banks);
    // activated is emitted for the user's choice only, so the setCurrentIndex call in
    // repaintFromService doesn't come back here as a selection.
    connect(m_banks, &QComboBox::activated, this, [this](int row) {
        if (m_service)
            m_service->selectBank(row);
    });
    m_bankBox = bankBox;
    bodyLayout->addWidget(bankBox);

    m_name = new QLineEdit(body);
    m_name->setObjectName(QStringLiteral("addPartyName"));
    m_name->setValidator(new EntryFieldFilter(EntryFieldFilter::PartyName, m_name));
    KitStyle::field(m_name, ParentClass::changeSize(16));
    m_nameClear = clearButton(QStringLiteral("addPartyNameClear"), body);
    bodyLayout->addWidget(fieldBox(QStringLiteral("nameBox"), m_name, m_nameClear, body));
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_service || m_filling)
            return;
        m_service->setAddPartyName(text);
        m_service->setVisibleSearch();
    });
    connect(m_nameClear, &QToolButton::clicked, this, [this] { clearField(m_name); });

    m_accountTitle = new QLineEdit(body);
    m_accountTitle->setObjectName(QStringLiteral("addPartyAccountTitle"));
    KitStyle::field(m_accountTitle, ParentClass::changeSize(16));
    m_titleClear = clearButton(QStringLiteral("addPartyTitleClear"), body);
    m_titleBox = fieldBox(QStringLiteral("accountTitleBox"), m_accountTitle, m_titleClear, body);
    bodyLayout->addWidget(m_titleBox);
    connect(m_accountTitle, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_service || m_filling)
            return;
        m_service->setAccountTitle(text);
        m_service->setVisibleSearch();
    });
    connect(m_titleClear, &QToolButton::clicked, this, [this] { clearField(m_accountTitle); });

    // Phone numbers read left to right in every language.
    DecoratedBox *mobileBox = CommonHelper::outlinedBox(QStringLiteral("mobileBox"), body);
    mobileBox->setFixedHeight(55);
    mobileBox->setLayoutDirection(Qt::LeftToRight);
    auto *mobileLayout = new QHBoxLayout(mobileBox);
    mobileLayout->setContentsMargins(8, 0, 12, 0);
    mobileLayout->setSpacing(8);
    // The callback reads m_country when it is clicked, not now, so it opens the dialog on the
    // current object even after showEvent has replaced it.
    m_chip = CommonHelper::countryCode(m_country, [this] {
        CommonHelper::countryDialog(window(), m_country);
    }, mobileBox);
    m_chip->setObjectName(QStringLiteral("addPartyCountry"));
    mobileLayout->addWidget(m_chip);
    mobileLayout->addWidget(CommonHelper::rule(QFrame::VLine, mobileBox));
    m_mobile = new QLineEdit(mobileBox);
    m_mobile->setObjectName(QStringLiteral("addPartyMobile"));
    m_mobile->setMaxLength(20);
    m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    KitStyle::field(m_mobile, ParentClass::changeSize(16));
    mobileLayout->addWidget(m_mobile, 1);
    connect(m_mobile, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_service && !m_filling)
            m_service->setAddPartyMobile(text);
    });
    m_mobileBox = mobileBox;
    bodyLayout->addWidget(mobileBox);

    // The phone contacts would stand here; nothing fills them.
    bodyLayout->addStretch(1);
    layout->addWidget(body, 1);

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(16, 10, 16, 16);
    m_continue = CommonHelper::buttonRed(S::of().cont(), [this] {
        if (m_service)
            m_service->addPartyContinue();
    }, bottom);
    m_continue->setObjectName(QStringLiteral("addPartyContinue"));
    // Enter in any of the pane's fields continues.
    KitKeys::setDefaultButton(this, m_continue);
    bottomLayout->addWidget(m_continue);
    layout->addWidget(bottom);

    retranslateUi();
}

void AddPartyPane::setService(HomeClassService *service)
{
    // Cuts the old service off before the swap, so it can't cause repaints and a service set twice
    // isn't connected twice.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    // No list has this size, so the next fillBanks loads the new service's banks even if their
    // count equals the old one.
    m_shownBanks = -1;
    if (m_service)
        connect(m_service, &HomeClassService::changed, this, &AddPartyPane::repaintFromService);
    repaintFromService();
}

void AddPartyPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. The picked country and the focus are then left as they were.
    if (event->spontaneous())
        return;
    // Each opening shows Pakistan again; the global dial code keeps its value.
    auto *fresh = new CommonService(this);
    // The chip is moved to the new object before the old one is given up, so it isn't left working
    // with an object due for deletion.
    m_chip->setService(fresh);
    m_country->deleteLater();
    m_country = fresh;
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(); });
}

void AddPartyPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void AddPartyPane::retranslateUi()
{
    m_continue->setText(S::of().cont().toUpper());
    m_accountTitle->setPlaceholderText(QStringLiteral("Account Title"));
    m_mobile->setPlaceholderText(S::of().mobile_number());
    // The bar's title and the name's hint come from the service and need a repaint in the new
    // language too. During construction no service is set and the call returns at once.
    repaintFromService();
}

void AddPartyPane::fillBanks()
{
    // setBanks clears and refills the drop-down, so it runs only when the count differs from the
    // one last loaded. Going from 0 to 12 banks loads them; a further signal with 12 banks stops
    // here.
    if (!m_service || m_shownBanks == m_service->addParty.banks.size())
        return;
    m_banks->setBanks(m_service->addParty.banks);
    m_shownBanks = int(m_service->addParty.banks.size());
}

void AddPartyPane::clearField(QLineEdit *field)
{
    // m_filling is false here, so clearing a field that holds text emits textChanged and its
    // handler passes the empty text to the service before clearSearch is called.
    field->clear();
    if (m_service)
        m_service->clearSearch();
}

void AddPartyPane::repaintFromService()
{
    if (!m_service)
        return;
    // Restores the earlier value on every way out. If a repaint starts inside another one, the
    // inner pass leaves the flag true for the outer.
    const QScopedValueRollback<bool> filling(m_filling, true);
    const AddPartyState &state = m_service->addParty;
    m_bar->setTitle(m_service->addPartyTitle());
    const int chosen = int(state.kind);
    for (int i = 0; i < 3; ++i) {
        const bool on = i == chosen;
        m_kinds[i]->setDecoration(on ? CommonHelper::strokeboxDecorationOrange()
                                     : CommonHelper::strokeboxDecoration());
        m_kinds[i]->setTextColor(ColorClass::color(on ? ColorClass::accent : ColorClass::appbarInk));
        m_kinds[i]->setChecked(on);
    }
    // The bank rows need both the bank kind and a loaded list. With the kind chosen but no banks
    // yet, the mobile row stays visible in their place.
    const bool bank = state.kind == AddPartyState::Kind::Bank && !state.banks.isEmpty();
    // Must run before the selection below, because a refill discards the drop-down's current row.
    fillBanks();
    m_bankBox->setVisible(bank);
    // Looks the chosen bank up by name. setBanks adds rows in list order, so the position is also
    // the row: with A, B and C listed and B chosen, the result is 1. If a name occurs twice the
    // first row wins, and -1 leaves the drop-down as it is.
    const int selected = [&] {
        for (int i = 0; i < state.banks.size(); ++i)
            if (state.banks.at(i).name == state.selectedModel.name)
                return i;
        return -1;
    }();
    if (selected >= 0 && m_banks->currentIndex() != selected)
        m_banks->setCurrentIndex(selected);
    m_titleBox->setVisible(bank);
    m_mobileBox->setVisible(!bank);

    m_name->setPlaceholderText(m_service->addPartyNameHint());
    // Each field is written only when its text differs, since setText would throw the cursor to
    // the end while the user edits in the middle.
    if (m_name->text() != m_service->partyList.addPartyNameController)
        m_name->setText(m_service->partyList.addPartyNameController);
    if (m_mobile->text() != m_service->partyList.addPartyPhoneController)
        m_mobile->setText(m_service->partyList.addPartyPhoneController);
    if (m_accountTitle->text() != state.accountTitleController)
        m_accountTitle->setText(state.accountTitleController);

    // One flag serves both icons, so each also checks its own field: with the flag set, a name
    // typed and no title, only the name's icon shows. This comes after the fields are filled, so
    // it tests their new texts.
    const bool clearShown = m_service->partyList.searchClearVisible;
    m_nameClear->setVisible(clearShown && !m_name->text().isEmpty());
    m_titleClear->setVisible(clearShown && !m_accountTitle->text().isEmpty());
}
