// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashpartydialog.h"

#include "cashreportservice.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrycodechip.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <picklistmodel.h>
#include <pickrowdelegate.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int s_cardWidth = 600;
constexpr int s_edge = 40;

QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(KitIcons::pixmap(name, color, size, parent->devicePixelRatioF()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

CashPartyDialog::CashPartyDialog(QWidget *window, CashReportService *service)
    : OverlayDialog(window)
    , m_service(service)
{
    setObjectName(QStringLiteral("cashPartyDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_country = new CommonService(this);
    const S &s = S::of();
    const QColor accent = ColorClass::color(ColorClass::accent);

    QFrame *card = this->card();
    KitStyle::card(card, 12, KitStyle::pageFill());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    KitAppBar *bar = CommonHelper::appbar(s.selectParty(), [this] { reject(); }, card);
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
    m_search->setObjectName(QStringLiteral("cashPartySearch"));
    m_search->setPlaceholderText(s.search());
    KitStyle::field(m_search, ParentClass::changeSize(16));
    searchLayout->addWidget(m_search, 1);
    m_clear = new QToolButton(searchBox);
    m_clear->setObjectName(QStringLiteral("cashPartySearchClear"));
    m_clear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 20));
    KitStyle::iconButton(m_clear);
    searchLayout->addWidget(m_clear);
    bodyLayout->addWidget(searchBox);

    auto *addRow = new KitButton(body);
    addRow->setObjectName(QStringLiteral("cashPartyAddNew"));
    addRow->setFixedHeight(52);
    auto *rowLayout = new QHBoxLayout(addRow);
    rowLayout->setContentsMargins(4, 0, 4, 0);
    rowLayout->setSpacing(12);
    QLabel *badge = iconLabel(QStringLiteral("person_add"), accent, 22, addRow);
    badge->setFixedSize(PickRowDelegate::badgeSize, PickRowDelegate::badgeSize);
    badge->setAlignment(Qt::AlignCenter);
    rowLayout->addWidget(badge);
    QLabel *addText = CommonHelper::CommonTextboldleft(s.add_new_customer(), accent,
                                                       ParentClass::changeSize(16), addRow);
    addText->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout->addWidget(addText, 1);
    rowLayout->addWidget(iconLabel(QStringLiteral("arrow_forward"), accent, 20, addRow));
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
    mobileLayout->addWidget(CommonHelper::countryCode(
        m_country, [this] { CommonHelper::countryDialog(this, m_country); }, mobileBox));
    mobileLayout->addWidget(CommonHelper::rule(QFrame::VLine, mobileBox));
    m_mobile = new QLineEdit(mobileBox);
    m_mobile->setObjectName(QStringLiteral("cashPartyMobile"));
    m_mobile->setPlaceholderText(s.mobile_number());
    m_mobile->setMaxLength(12);
    m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    KitStyle::field(m_mobile, ParentClass::changeSize(16));
    mobileLayout->addWidget(m_mobile, 1);
    formLayout->addWidget(mobileBox);
    KitButton *next = CommonHelper::buttonRed(s.cont().toUpper(), [this] {
        if (m_service && m_service->continueNewParty())
            accept();
    }, m_addForm);
    next->setObjectName(QStringLiteral("cashPartyContinue"));
    formLayout->addWidget(next);
    bodyLayout->addWidget(m_addForm);
    layout->addWidget(body);

    m_stack = new QStackedWidget(card);
    m_model = new PickListModel(false, this);
    m_model->setTitlesByName(true);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("cashPartyList"));
    KitListView::prepare(m_list, m_model, new PickRowDelegate(m_list));
    m_stack->addWidget(m_list);
    m_empty = CommonHelper::CommonTextleftCenter(QStringLiteral("No Customer Found"), KitStyle::ink(), 16, m_stack);
    m_empty->setObjectName(QStringLiteral("cashPartyEmpty"));
    m_stack->addWidget(m_empty);
    m_stack->addWidget(new QWidget(m_stack));
    layout->addWidget(m_stack, 1);

    if (m_service) {
        m_search->setText(m_service->partySearchController);
        m_mobile->setText(m_service->partyPhoneController);
    }
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_service)
            return;
        m_service->filterSearchResults(text);
        rebuild();
    });
    connect(m_mobile, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_service)
            m_service->setPartyPhone(text);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (!m_service)
            return;
        m_service->clearSearch();
        const QSignalBlocker blocker(m_search);
        m_search->clear();
        m_search->clearFocus();
        rebuild();
    });
    connect(addRow, &QAbstractButton::clicked, this, [this] {
        if (!m_service)
            return;
        m_service->AddClick();
        rebuild();
        m_search->setFocus();
    });
    connect(m_list, &QListView::clicked, this, &CashPartyDialog::pick);
    rebuild();
}

QRect CashPartyDialog::cardGeometry() const
{
    const int width = qMin(s_cardWidth, this->width() - 2 * 16);
    const int height = qMax(240, this->height() - 2 * s_edge);
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void CashPartyDialog::rebuild()
{
    if (!m_service)
        return;
    const bool adding = m_service->addPartyMode;
    m_clear->setVisible(m_service->partySearchActive);
    m_addRow->setVisible(!adding);
    m_addForm->setVisible(adding);
    m_model->show(m_service->shownParties);
    if (adding)
        m_stack->setCurrentIndex(2);
    else
        m_stack->setCurrentWidget(m_service->shownParties.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

void CashPartyDialog::pick(const QModelIndex &index)
{
    if (!m_service || !index.isValid())
        return;
    const ContactsModels row = m_model->row(index.row());
    m_service->UserSelected(row.name, row.id, row.fbId, row.phone);
    accept();
}
