// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "currencydialog.h"

#include "currencylistmodel.h"
#include "more.h"
#include "moreservice.h"

#include <commonhelper.h>
#include <countryflag.h>
#include <kitappbar.h>
#include <kitlistdelegate.h>
#include <kitlistview.h>
#include <kitpresenter.h>
#include <kitstyle.h>
#include <searchbox.h>

#include <parentclass.h>
#include <kitaccessible.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shows the currency list in a panel and hands a picked row to the service. Typed text goes to the
// service's filter; the dialog does no filtering itself but watches the model, and after each
// reset showRows() chooses between the list and the "No Data Found!" text. A tap runs pick(),
// which closes the dialog before it passes the currency on. The service is held weakly, so uses
// after construction check it first.
constexpr int s_searchArea = 80;

// One row: the flag and the name over the kit's rule; the symbol stays off.
class CurrencyRowDelegate : public KitListDelegate
{
public:
    // Row height is 8 above the flag, 40 for it, 8 below and 1 for the rule: 57.
    explicit CurrencyRowDelegate(QObject *parent)
        : KitListDelegate(8 + CurrencyDialog::flagSize + 8 + 1, parent)
    {
    }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override
    {
        const QSize size(CurrencyDialog::flagSize, CurrencyDialog::flagSize);
        const QRect flag(20, 8, size.width(), size.height());
        const QString iso = index.data(CurrencyListModel::IsoCodeRole).toString();
        painter->drawPixmap(place(option, flag),
                            CountryFlag::pixmap(iso, size, painter->device()->devicePixelRatioF()));
        // QRect::right() is the last pixel inside, hence the + 1: the flag covers 20 to 59, so the
        // text starts at 60 + 14 = 74.
        const int textLeft = flag.right() + 1 + 14;
        // In a row 500 wide the text gets 500 - 74 - 14 = 412; the last pixel of the height is
        // left to the rule.
        const QRect text(textLeft, 0, option.rect.width() - textLeft - 14, option.rect.height() - 1);
        painter->setFont(CommonHelper::font(ParentClass::changeSize(16)));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }
};

} // namespace

CurrencyDialog::CurrencyDialog(QWidget *window, MoreService *service)
    : OverlayDialog(window)
    , m_service(service)
{
    setObjectName(QStringLiteral("currencyDialog"));
    // Every opening shows what an empty search gives: the whole catalogue.
    if (m_service)
        m_service->filterSearchResults(QString());

    QFrame *card = this->card();
    KitStyle::card(card, 0, KitStyle::pageFill());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(CommonHelper::appbar(QStringLiteral("Select Currency"), [this] { reject(); }, card));

    auto *searchRow = new QWidget(card);
    // The 80 is exactly the box's 50 plus the margins of 15 above and below; change them together.
    searchRow->setFixedHeight(s_searchArea);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(20, 15, 20, 15);
    auto *searchBox = new SearchBox(QStringLiteral("currencySearchField"), searchRow);
    searchBox->setFixedHeight(50);
    m_search = searchBox->field();
    m_search->setPlaceholderText(QStringLiteral("Search"));
    searchLayout->addWidget(searchBox);
    layout->addWidget(searchRow);

    m_stack = new QStackedWidget(card);
    // Without a service the dialog makes and owns a model, so the view and the connections below
    // still have one.
    m_model = service ? service->currencyModel() : new CurrencyListModel(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("currencyList"));
    KitAccessible::setName(m_list, [] { return S::of().currencyy(); });
    KitListView::prepare(m_list, m_model, new CurrencyRowDelegate(m_list));
    m_stack->addWidget(m_list);
    m_empty = CommonHelper::CommonTextleftCenter(QStringLiteral("No Data Found!"), KitStyle::ink(), 16,
                                                 m_stack);
    m_empty->setObjectName(QStringLiteral("currencyListEmpty"));
    m_stack->addWidget(m_empty);
    layout->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_service)
            m_service->filterSearchResults(text);
    });
    connect(m_list, &QListView::clicked, this, &CurrencyDialog::pick);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CurrencyDialog::showRows);
    // The filter call at the top ran before modelReset was connected, so the first choice of page
    // is made by hand.
    showRows();
}

QRect CurrencyDialog::cardGeometry() const
{
    // Centred across the window and as tall as it: a window 1200 wide puts the left edge at (1200
    // - 500) / 2 = 350.
    return QRect((width() - panelWidth) / 2, 0, panelWidth, height());
}

void CurrencyDialog::showRows()
{
    const bool empty = m_model->rowCount() == 0;
    // The label and the list are different pointer types, so one side is cast to QWidget to give
    // the conditional a common type.
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_list);
}

void CurrencyDialog::pick(const QModelIndex &index)
{
    // The service pointer and the currency are copied to locals, so nothing after accept() reads a
    // member of the closing dialog.
    const QPointer<MoreService> service = m_service;
    const int row = index.row();
    // An invalid index has row -1 and ends here, with the dialog still open.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const CurrencyModel currency = m_model->row(row);
    accept();
    if (service)
        service->setCountryCode(currency.name, currency.symbol, currency.isoCode); // not awaited
}

void More::currencyDialog(QWidget *context, MoreService *service)
{
    // Without a context the dialog goes over the root window.
    QWidget *window = context ? context->window() : KitPresenter::rootWindow();
    auto *dialog = new CurrencyDialog(window, service);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
}
