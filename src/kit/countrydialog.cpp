// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "countrydialog.h"

#include "circularprogress.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "commonservice.h"
#include "countryflag.h"
#include "countrylistmodel.h"
#include "kitappbar.h"
#include "kitlistdelegate.h"
#include "kitlistview.h"
#include "kitstyle.h"
#include "searchbox.h"

#include <parentclass.h>
#include <s.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shows a searchable country list on a card over the window and reports the tapped row. The
// constructor builds a stack of three pages (spinner, list, empty notice) and then starts the
// catalogue refill. The service owns the list: typed text goes to its filter, and on its changed
// signal the model reads the rows again while the dialog chooses the page again. While the refill
// is pending the spinner stays up, whatever the service signals. A pick goes to the handler if one
// is set, otherwise to the service.
constexpr int s_cardWidth = 500;
constexpr int s_searchArea = 80;
constexpr QSize s_rowFlagSize(35, 30);

// One row: the flag and the name, with the kit's rule under it. The dial code
// stays off the rows.
class CountryRowDelegate : public KitListDelegate
{
public:
    // The height adds up to 51: 10 above the flag, the flag's 30, 10 below it and one pixel for
    // the rule.
    explicit CountryRowDelegate(QObject *parent)
        : KitListDelegate(10 + s_rowFlagSize.height() + 10 + 1, parent)
    {
    }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override
    {
        // The rectangles below are measured from the row's own corner, so the option goes along
        // with them to place() and drawText().
        const QString iso = index.data(CountryListModel::IsoCodeRole).toString();
        const QRect flag(25, 10, s_rowFlagSize.width(), s_rowFlagSize.height());
        painter->drawPixmap(place(option, flag),
                            CountryFlag::pixmap(iso, s_rowFlagSize, painter->device()->devicePixelRatioF()));
        // QRect::right() is the last column inside the rectangle, 25 + 35 - 1 = 59, hence the + 1.
        // With the gap of 10 the text starts at 70, and a row 500 wide leaves it 500 - 70 - 10 =
        // 420.
        const int textLeft = flag.right() + 1 + 10;
        const QRect text(textLeft, 0, option.rect.width() - textLeft - 10, option.rect.height() - 1);
        painter->setFont(CommonHelper::font(16));
        painter->setPen(KitStyle::rowInk());
        // The dialog reads left to right in every language, and so do its rows.
        drawText(painter, option, text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }
};

} // namespace

CountryDialog::CountryDialog(QWidget *window, CommonService *service)
    : OverlayDialog(window)
    , m_service(service)
{
    setObjectName(QStringLiteral("countryDialog"));
    // The catalogue reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);

    QFrame *card = this->card();
    KitStyle::card(card, 12, KitStyle::pageFill());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);

    KitAppBar *bar = CommonHelper::appbar(QStringLiteral("Select Country"), [this] { reject(); }, card);
    bar->setTopCornerRadius(12);
    layout->addWidget(bar);

    auto *searchRow = new QWidget(card);
    searchRow->setFixedHeight(s_searchArea);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 15, 0, 15);
    auto *searchBox = new SearchBox(QStringLiteral("countrySearchField"), searchRow);
    searchBox->setFixedSize(400, 50);
    m_search = searchBox->field();
    searchLayout->addStretch();
    searchLayout->addWidget(searchBox);
    searchLayout->addStretch();
    layout->addWidget(searchRow);

    m_stack = new QStackedWidget(card);
    auto *spinnerPage = new QWidget(m_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new CircularProgress(spinnerPage), 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);

    // The model connects itself to the service's changed signal as it is built, ahead of the
    // dialog's own connection below, so the rows are reset before showRows() chooses the page.
    m_model = new CountryListModel(service, this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("countryList"));
    KitListView::prepare(m_list, m_model, new CountryRowDelegate(m_list));
    m_stack->addWidget(m_list);

    m_empty = CommonHelper::CommonTextleftCenter(QStringLiteral("No items"), KitStyle::ink(), 16,
                                                 m_stack);
    m_empty->setObjectName(QStringLiteral("countryListEmpty"));
    m_stack->addWidget(m_empty);
    layout->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_service)
            m_service->filterSearchResults(text);
    });
    connect(m_list, &QListView::clicked, this, &CountryDialog::pick);
    if (m_service)
        connect(m_service, &CommonService::changed, this, &CountryDialog::showRows);

    retranslateUi();
    // Must stay last: the coroutine runs at once up to its first suspension, and it already uses
    // the stack. If nothing suspends, it also reaches the model and the empty label from inside
    // the constructor.
    loadCatalogue();
}

QRect CountryDialog::cardGeometry() const
{
    // The card keeps 40 free above and below, within 240 to 640. A window 600 high gives 520 and
    // one 1000 high gives 640; at 200 the card stays at 240 and its top lies at -20.
    const int height = qBound(240, this->height() - 80, 640);
    return QRect((width() - s_cardWidth) / 2, (this->height() - height) / 2, s_cardWidth, height);
}

void CountryDialog::changeEvent(QEvent *event)
{
    // The search hint is the one text set again here; the title and the empty notice are fixed
    // strings.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OverlayDialog::changeEvent(event);
}

void CountryDialog::retranslateUi()
{
    m_search->setPlaceholderText(S::of().search());
}

// Every opening refills the catalogue in place and shows the waiting state
// until that has settled.
QCoro::Task<> CountryDialog::loadCatalogue()
{
    // The dialog can be destroyed while the catalogue is awaited, and the coroutine still resumes.
    // The guard is a local of the coroutine, so it can be tested without touching a member.
    const QPointer<CountryDialog> self(this);
    m_loading = true;
    m_stack->setCurrentIndex(0);
    co_await ParentClass::countryCodeLists();
    if (!self)
        co_return;
    // Cleared before showRows(), which returns early while the flag is set and would leave the
    // spinner up.
    m_loading = false;
    m_model->refresh();
    showRows();
}

void CountryDialog::showRows()
{
    if (m_loading)
        return;
    // A service that is gone counts as an empty list. The cast gives both branches of the choice
    // one pointer type.
    const bool empty = !m_service || m_service->countryList().isEmpty();
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_list);
}

void CountryDialog::pick(const QModelIndex &index)
{
    // Everything needed after accept() is copied to locals first, since closing may destroy the
    // dialog and its members with it.
    const QPointer<CommonService> service = m_service;
    const PickHandler handler = m_pickHandler;
    const int row = index.row();
    accept();
    // The row is a position in the service's list, which the model shows in the same order.
    // Closing may have changed that list or ended the service, so both are tested again; an
    // invalid index has row -1 and stops here too.
    if (!service || row < 0 || row >= service->countryList().size())
        return;
    // Taken by value, so the handler or the service may change the list while the two codes are in
    // use.
    const CountryModel country = service->countryList().at(row);
    if (handler)
        handler(country.dialCode, country.isoCode);
    else
        service->setCountryCode(country.dialCode, country.isoCode);
}
