// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "counterpartydialog.h"


#include <banklogo.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrycodechip.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistdelegate.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <picklistmodel.h>
#include <pickrowdelegate.h>
#include <s.h>
#include <sidecolors.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int s_cardWidth = 480;
constexpr int s_badge = PickRowDelegate::badgeSize;

QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(KitIcons::pixmap(name, color, size, parent->devicePixelRatioF()));
    return label;
}

} // namespace

CounterPartyDialog::CounterPartyDialog(QWidget *window, HomeClassService *service,
                                       HomeClassService::PickerKind kind)
    : OverlayDialog(window)
    , m_service(service)
    , m_kind(kind)
{
    const bool party = kind == HomeClassService::PickerKind::Party;
    setObjectName(party ? QStringLiteral("partyPicker") : QStringLiteral("bankPicker"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_country = new CommonService(this);

    QFrame *card = this->card();
    KitStyle::card(card, 12, KitStyle::pageFill());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);

    KitAppBar *bar = CommonHelper::appbar(party ? S::of().selectParty() : S::of().select_bank(),
                                          [this] { reject(); }, card);
    // The pickers carry their title alone; the veil and Escape close them.
    bar->setAccent();
    bar->setTopCornerRadius(12);
    layout->addWidget(bar);

    auto *body = new QWidget(card);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 14, 16, 6);
    bodyLayout->setSpacing(10);

    DecoratedBox *searchBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    searchBox->setFixedHeight(48);
    searchBox->setShowsFocus(true);
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(14, 0, 8, 0);
    searchLayout->setSpacing(8);
    searchLayout->addWidget(iconLabel(QStringLiteral("search"), KitStyle::iconInk(), 22, searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("pickerSearchField"));
    m_search->setPlaceholderText(S::of().search());
    KitStyle::field(m_search, ParentClass::changeSize(16));
    searchLayout->addWidget(m_search, 1);
    m_clear = new QToolButton(searchBox);
    m_clear->setObjectName(QStringLiteral("pickerSearchClear"));
    m_clear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 20));
    KitStyle::iconButton(m_clear);
    searchLayout->addWidget(m_clear);
    bodyLayout->addWidget(searchBox);

    if (party) {
        auto *addRow = new KitButton(body);
        addRow->setObjectName(QStringLiteral("pickerAddNew"));
        addRow->setFixedHeight(52);
        auto *rowLayout = new QHBoxLayout(addRow);
        rowLayout->setContentsMargins(4, 0, 4, 0);
        rowLayout->setSpacing(12);
        auto *badge = iconLabel(QStringLiteral("person_add"), ColorClass::color(ColorClass::accent), 22, addRow);
        badge->setFixedSize(s_badge, s_badge);
        badge->setAlignment(Qt::AlignCenter);
        rowLayout->addWidget(badge);
        QLabel *text = CommonHelper::CommonTextboldleft(S::of().add_new_customer(),
                                                        ColorClass::color(ColorClass::accent),
                                                        ParentClass::changeSize(16), addRow);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(text, 1);
        auto *arrow = iconLabel(QStringLiteral("arrow_forward"), KitStyle::iconInk(), 20, addRow);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(arrow);
        connect(addRow, &QAbstractButton::clicked, this, &CounterPartyDialog::addNew);
        m_addRow = addRow;
        bodyLayout->addWidget(addRow);

        m_addForm = new QWidget(body);
        auto *formLayout = new QVBoxLayout(m_addForm);
        formLayout->setContentsMargins(0, 0, 0, 0);
        formLayout->setSpacing(14);
        DecoratedBox *mobileBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), m_addForm);
        mobileBox->setFixedHeight(48);
        // Phone rows read left to right in every language.
        mobileBox->setLayoutDirection(Qt::LeftToRight);
        auto *mobileLayout = new QHBoxLayout(mobileBox);
        mobileLayout->setContentsMargins(8, 0, 8, 0);
        CountryCodeChip *chip = CommonHelper::countryCode(
            m_country, [this] { CommonHelper::countryDialog(this, m_country); }, mobileBox);
        mobileLayout->addWidget(chip);
        mobileLayout->addWidget(CommonHelper::rule(QFrame::VLine, mobileBox));
        m_mobile = new QLineEdit(mobileBox);
        m_mobile->setObjectName(QStringLiteral("pickerMobileField"));
        m_mobile->setPlaceholderText(S::of().mobile_number());
        m_mobile->setMaxLength(12);
        m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        KitStyle::field(m_mobile, ParentClass::changeSize(16));
        mobileLayout->addWidget(m_mobile, 1);
        formLayout->addWidget(mobileBox);
        KitButton *next = CommonHelper::buttonRed(S::of().cont(), [this] { continueNew(); }, m_addForm);
        next->setObjectName(QStringLiteral("pickerContinue"));
        formLayout->addWidget(next);
        bodyLayout->addWidget(m_addForm);
        connect(m_mobile, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (m_service)
                m_service->setPickerPhone(text);
        });
    }
    layout->addWidget(body);

    m_stack = new QStackedWidget(card);
    m_model = new PickListModel(!party, this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("pickerList"));
    KitListView::prepare(m_list, m_model, new PickRowDelegate(m_list));
    m_stack->addWidget(m_list);
    m_empty = CommonHelper::CommonTextleftCenter(QStringLiteral("No Customer Found"), KitStyle::ink(),
                                                 16, m_stack);
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    m_stack->addWidget(m_empty);
    m_stack->addWidget(new QWidget(m_stack));
    layout->addWidget(m_stack, 1);

    if (m_service) {
        m_search->setText(m_service->partyList.addPartyNameController);
        if (m_mobile)
            m_mobile->setText(m_service->partyList.addPartyPhoneController);
    }
    connect(m_search, &QLineEdit::textChanged, this, &CounterPartyDialog::scheduleFilter);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (!m_service)
            return;
        m_filterPending = false;
        m_service->clearPickerSearch();
        const QSignalBlocker blocker(m_search);
        m_search->clear();
        m_search->clearFocus();
        rebuild();
    });
    connect(m_list, &QListView::clicked, this, &CounterPartyDialog::pick);
    rebuild();
}

QRect CounterPartyDialog::cardGeometry() const
{
    const int height = qMax(240, this->height() - 60);
    return QRect((width() - s_cardWidth) / 2, (this->height() - height) / 2, s_cardWidth, height);
}

// Keystrokes of one event-loop turn give one filter run.
void CounterPartyDialog::scheduleFilter()
{
    if (m_filterPending)
        return;
    m_filterPending = true;
    QTimer::singleShot(0, this, &CounterPartyDialog::runFilter);
}

void CounterPartyDialog::runFilter()
{
    if (!m_filterPending || !m_service)
        return;
    m_filterPending = false;
    ++m_filterRuns;
    if (m_kind == HomeClassService::PickerKind::Party)
        m_service->filterSearchResultsParty2(m_search->text());
    else
        m_service->filterSearchResultsParty(m_search->text());
    rebuild();
}

void CounterPartyDialog::rebuild()
{
    if (!m_service)
        return;
    const EntryFormState &form = m_service->form;
    const bool adding = form.pickerAddMode && m_kind == HomeClassService::PickerKind::Party;
    m_clear->setVisible(m_service->partyList.searchClearVisible);
    if (m_addRow) {
        m_addRow->setVisible(!adding);
        m_addForm->setVisible(adding);
    }
    m_model->show(form.pickList);
    if (adding)
        m_stack->setCurrentIndex(2);
    else
        m_stack->setCurrentWidget(form.pickList.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

void CounterPartyDialog::pick(const QModelIndex &index)
{
    if (!m_service || !index.isValid())
        return;
    const ContactsModels row = m_model->row(index.row());
    if (m_kind == HomeClassService::PickerKind::Bank)
        m_service->formBankIcon = row.bankIcon;
    m_service->UserSelected(row.name, row.id, row.fbId, row.phone);
    accept();
}

void CounterPartyDialog::addNew()
{
    if (!m_service)
        return;
    m_service->AddClick();
    rebuild();
    m_search->setFocus();
}

void CounterPartyDialog::continueNew()
{
    if (!m_service)
        return;
    // The name typed last counts, even within the turn of its keystroke.
    if (m_filterPending)
        runFilter();
    if (m_service->continueNewParty())
        accept();
}
