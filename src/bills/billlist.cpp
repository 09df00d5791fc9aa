// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billlist.h"

#include "billbookservice.h"
#include "billrowdelegate.h"
#include "billrowmodel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <parentclass.h>

#include <customerfilters.h>
#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used for the button icons, the arrow label and the pixmaps painted into them; these have to
// agree or the icons would be scaled or cut.
constexpr int kIcon = 25;

QColor grey()
{
    return ColorClass::color(ColorClass::appbarInk);
}

// The dark theme has a lighter ink of its own for secondary text; the light theme shares the one
// that grey returns.
QColor hintGrey()
{
    return ColorClass::color(CommonHelper::isDark() ? ColorClass::greyTextDark
                                                    : ColorClass::appbarInk);
}

QFrame *whiteStrip(const QString &name, QWidget *parent)
{
    auto *strip = new QFrame(parent);
    strip->setObjectName(name);
    KitStyle::card(strip, 0);
    return strip;
}

QFrame *line(QWidget *parent)
{
    QFrame *rule = CommonHelper::rule(QFrame::HLine, parent);
    rule->setFixedHeight(1);
    return rule;
}

// Sets no icon: paintHoverIcons does that, since the colour depends on whether the pointer is over
// the button.
QToolButton *iconButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    KitStyle::iconButton(button);
    button->setIconSize(QSize(kIcon, kIcon));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The rows end with free room, so the last one scrolls clear of the
// "Create New Bill" button.
class BillRowsView : public QListView
{
public:
    explicit BillRowsView(QWidget *parent)
        : QListView(parent)
    {
        setViewportMargins(0, 0, 0, 60);
    }
};

void setText(QLabel *label, const QString &text)
{
    // rebuild runs at each change of the service, so a label whose text is still the same is left
    // alone.
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// Builds the widgets first, then connects them, and fills in the texts last. buildHead creates the
// search field and the buttons that the connections use, so it has to run before them.
BillList::BillList(BillBookService *service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("billList"));
    KitStyle::screen(this, ColorClass::color(CommonHelper::isDark() ? ColorClass::colorBackgroundDark
                                                                    : ColorClass::colorBackground));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("billListBar"));
    KitStyle::card(bar, 0, ColorClass::color(CommonHelper::isDark() ? ColorClass::appbarDark
                                                                    : ColorClass::appbarLight));
    bar->setFixedHeight(55);
    auto *barLayout = new QHBoxLayout(bar);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("billListTitle"));
    KitStyle::caption(m_title, KitStyle::Caption::Title, ParentClass::changeSize(20), QFont::Bold);
    m_title->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(m_title);
    layout->addWidget(bar);
    layout->addWidget(line(this));

    // The order in which the pages are added is their index, and rebuild selects them by number: 0
    // is the loading page, 1 the bills, 2 the first-use page.
    m_body = new QStackedWidget(this);
    m_body->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::accent),
                                                QStringLiteral("billListLoading"), m_body));

    auto *billsPage = new QWidget(m_body);
    billsPage->setObjectName(QStringLiteral("billListBills"));
    auto *billsLayout = new QVBoxLayout(billsPage);
    billsLayout->setContentsMargins(0, 0, 0, 0);
    billsLayout->setSpacing(0);
    billsLayout->addWidget(buildHead());
    // A second stack inside the bills page: index 0 holds the rows and index 1 the "no data" text.
    // The head with the search field stands outside it, so it remains usable when a search finds
    // nothing.
    m_rowsArea = new QStackedWidget(billsPage);
    m_rows = new BillRowsView(m_rowsArea);
    m_rows->setObjectName(QStringLiteral("billRows"));
    KitAccessible::setName(m_rows, [] { return S::of().bill_book(); });
    // The model belongs to the service, and the list only shows it; rows change there and not in
    // rebuild.
    m_model = service->listModel();
    KitListView::prepare(m_rows, m_model, new BillRowDelegate(m_rows));
    m_rowsArea->addWidget(m_rows);
    auto *nothingPage = new QWidget(m_rowsArea);
    auto *nothingLayout = new QVBoxLayout(nothingPage);
    nothingLayout->setContentsMargins(12, 60, 12, 12);
    m_nothing = new QLabel(nothingPage);
    m_nothing->setObjectName(QStringLiteral("billNoData"));
    KitStyle::caption(m_nothing, KitStyle::Caption::Body, 15, QFont::Bold);
    m_nothing->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nothingLayout->addWidget(m_nothing);
    nothingLayout->addStretch();
    m_rowsArea->addWidget(nothingPage);
    billsLayout->addWidget(m_rowsArea, 1);
    m_body->addWidget(billsPage);
    m_body->addWidget(buildFirstUse());
    layout->addWidget(m_body, 1);

    // The button is not put into any layout: it floats over the body, and placeCreateButton sets
    // its position. Its text is empty until retranslateUi fills it in.
    m_create = CommonHelper::buttonRedICon(KitIcons::icon(QStringLiteral("add"), Qt::white, 22),
                                           QString(), [this] { m_service->openEditor(); }, this);
    m_create->setObjectName(QStringLiteral("billCreate"));
    m_create->setFixedHeight(50);
    m_create->setTrailingGap(6);

    connect(m_rows, &QListView::clicked, this, [this](const QModelIndex &index) {
        // The row is compared with the model's current count before it is read, so an index that
        // no longer fits opens nothing.
        if (index.isValid() && index.row() < m_model->rowCount())
            m_service->loadLedgerData(m_model->row(index.row()));
    });
    UserText::connect(m_search, this, [this](const QString &text) {
        m_service->Search(text);
    });
    connect(m_clear, &QToolButton::clicked, this, [this] { m_service->clearSearch(); });
    connect(m_filter, &QToolButton::clicked, this,
            [this] { CustomerFilters::BilBookFilter(this, m_service); });
    connect(m_pdf, &QToolButton::clicked, this,
            [this] { m_service->generateExampleDocument(); }); // not awaited
    // This is the only way back from the service: user actions call the service, and the widgets
    // follow when it reports a change.
    connect(m_service, &BillBookService::changed, this, &BillList::rebuild);
    for (QWidget *hovered : {static_cast<QWidget *>(m_arrow), static_cast<QWidget *>(m_filter),
                             static_cast<QWidget *>(m_pdf)}) {
        // Without this attribute Qt sends a widget no hover events, and the event filter would
        // never see the pointer enter or leave. The arrow is a plain label, so it needs this as
        // much as the buttons do.
        hovered->setAttribute(Qt::WA_Hover);
        hovered->installEventFilter(this);
    }
    // The filter and PDF buttons and the arrow get their first icons here.
    paintHoverIcons();
    // Comes last because it touches widgets from each of the parts built above, and it also places
    // the button and runs the first rebuild.
    retranslateUi();
}

QWidget *BillList::buildHead()
{
    // The head is created as a child of the list; adding it to the layout of the bills page gives
    // it its final parent.
    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("billListHead"));
    auto *layout = new QVBoxLayout(head);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame *summary = whiteStrip(QStringLiteral("billSummary"), head);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(14, 10, 10, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_total = new QLabel(summary);
    m_total->setObjectName(QStringLiteral("billMonthTotal"));
    m_total->setFont(CommonHelper::font(16, QFont::Bold));
    KitStyle::tint(m_total, ColorClass::color(ColorClass::amountRed));
    texts->addWidget(m_total);
    m_caption = new QLabel(summary);
    m_caption->setObjectName(QStringLiteral("billCaption"));
    m_caption->setFont(CommonHelper::font(ParentClass::changeSize(12)));
    KitStyle::tint(m_caption, hintGrey());
    texts->addWidget(m_caption);
    // The stretch lets the texts take the free width, which pushes the divider and the arrow to
    // the far edge.
    summaryLayout->addLayout(texts, 1);
    QFrame *divider = CommonHelper::rule(QFrame::VLine, summary);
    divider->setFixedSize(1, 35);
    summaryLayout->addWidget(divider);
    m_arrow = new QLabel(summary);
    m_arrow->setObjectName(QStringLiteral("billSummaryArrow"));
    m_arrow->setFixedSize(kIcon, kIcon);
    summaryLayout->addWidget(m_arrow);
    layout->addWidget(summary);
    layout->addWidget(line(head));

    QFrame *searchStrip = whiteStrip(QStringLiteral("billSearchBar"), head);
    auto *stripLayout = new QHBoxLayout(searchStrip);
    stripLayout->setContentsMargins(10, 8, 8, 8);
    stripLayout->setSpacing(6);
    DecoratedBox *box = CommonHelper::box(CommonHelper::strokeboxDecoration(), searchStrip);
    box->setFixedHeight(40);
    box->setShowsFocus(true);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(10, 0, 6, 0);
    boxLayout->setSpacing(6);
    auto *icon = new QLabel(box);
    QColor searchInk = grey();
    searchInk.setAlphaF(0.5);
    // Rendered at the screen's pixel ratio, so that the picture stays sharp on dense displays.
    icon->setPixmap(KitIcons::pixmap(QStringLiteral("search"), searchInk, 20, devicePixelRatioF()));
    boxLayout->addWidget(icon);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("billSearch"));
    KitStyle::field(m_search, ParentClass::changeSize(14));
    boxLayout->addWidget(m_search, 1);
    m_clear = new QToolButton(box);
    m_clear->setObjectName(QStringLiteral("billSearchClear"));
    KitStyle::iconButton(m_clear);
    m_clear->setIcon(KitIcons::icon(QStringLiteral("close"),
                                    ColorClass::color(CommonHelper::isDark() ? ColorClass::greyTextDark
                                                                             : ColorClass::greyText),
                                    18));
    // Hidden at the start; rebuild shows it when the service sets showClear.
    m_clear->setVisible(false);
    boxLayout->addWidget(m_clear);
    stripLayout->addWidget(box, 1);
    m_filter = iconButton(QStringLiteral("billFilter"), searchStrip);
    stripLayout->addWidget(m_filter);
    m_pdf = iconButton(QStringLiteral("billPdf"), searchStrip);
    stripLayout->addWidget(m_pdf);
    layout->addWidget(searchStrip);
    layout->addWidget(line(head));
    return head;
}

QWidget *BillList::buildFirstUse()
{
    auto *page = new QWidget(m_body);
    page->setObjectName(QStringLiteral("billFirstUse"));
    auto *layout = new QVBoxLayout(page);
    // Equal stretches here and at the end keep the picture and the steps in the middle of the
    // page.
    layout->addStretch();
    auto *picture = new QLabel(page);
    picture->setPixmap(KitIcons::renderSvg(QStringLiteral(":/assets/svg/ic_bill_book_new.svg"),
                                           QSize(200, 200), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    // Fixed texts, the same in every language.
    auto *steps = new QLabel(QStringLiteral("1- Create Bill\n\n2- Share with customers\n\n"
                                            "3- Get paid 3x faster\n"),
                             page);
    steps->setObjectName(QStringLiteral("billFirstUseSteps"));
    KitStyle::caption(steps, KitStyle::Caption::Body, 16);
    steps->setAlignment(Qt::AlignCenter);
    layout->addWidget(steps);
    layout->addStretch();
    return page;
}

// Brings the widgets into line with the service's state. It keeps no state of its own, so it can
// be called at any time after construction.
void BillList::rebuild()
{
    const BillBookService &s = *m_service;
    // Loading comes first, whatever the list holds. The first-use page depends on allInvoices, not
    // on the shown ones: with 5 bills and a search that matches none, this stays on page 1 and the
    // inner stack switches to its "no data" page.
    m_body->setCurrentIndex(s.isLoading ? 0 : s.allInvoices.isEmpty() ? 2 : 1);
    setText(m_total, QStringLiteral("Rs. ") + s.monthTotal);
    setText(m_caption, s.purchaseCaption);
    // Both lines stand at the leading edge, whichever way their own letters read.
    const Qt::Alignment leading = Qt::AlignAbsolute | Qt::AlignVCenter
                                  | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight
                                                                          : Qt::AlignLeft);
    // AlignAbsolute is needed because Qt may otherwise mirror left and right by itself, undoing
    // the side chosen above.
    m_total->setAlignment(leading);
    m_caption->setAlignment(leading);
    // The field shows the service's text, so a search reset in the service also empties the field
    // here.
    UserText::show(m_search, s.searchController);
    m_clear->setVisible(s.showClear);
    m_rowsArea->setCurrentIndex(s.shownInvoices.isEmpty() ? 1 : 0);
    // The button is a sibling of the body, so it has to be on top in order to be seen and clicked.
    m_create->raise();
}

void BillList::paintHoverIcons()
{
    const QColor accent = ColorClass::color(ColorClass::accent);
    const qreal ratio = devicePixelRatioF();
    // The arrow also takes the layout direction, so it points the other way in right-to-left
    // languages; this is why a direction change has to repaint it.
    m_arrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward, arrowHover ? accent : grey(), kIcon,
                                       layoutDirection(), ratio));
    m_filter->setIcon(KitIcons::icon(QStringLiteral("filter"), filterHover ? accent : grey(), kIcon));
    m_pdf->setIcon(KitIcons::icon(QStringLiteral("pdf"), pdfHover ? accent : grey(), kIcon));
}

bool BillList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::HoverEnter || type == QEvent::HoverLeave) {
        const bool inside = type == QEvent::HoverEnter;
        // Finds the hover flag of the widget concerned; it stays null for any other watched
        // object, which is then ignored.
        bool *flag = watched == m_arrow ? &arrowHover : watched == m_filter ? &filterHover
                   : watched == m_pdf   ? &pdfHover
                                        : nullptr;
        // Icons are painted again only when the flag really changes, not for repeated events of
        // the same kind.
        if (flag && *flag != inside) {
            *flag = inside;
            paintHoverIcons();
        }
    }
    // The event is passed on, not consumed, so the buttons still react to the pointer in their
    // usual way.
    return QWidget::eventFilter(watched, event);
}

void BillList::placeCreateButton()
{
    // The width follows the button's text, so this must run again whenever the text changes.
    const QSize size = m_create->sizeHint().expandedTo(QSize(0, 50));
    const int margin = 16;
    // The button sits at the trailing edge. With a list 400 wide and a button 180 wide, x is 400 -
    // 180 - 16 = 204, and in right-to-left layout it is 16.
    const int x = layoutDirection() == Qt::RightToLeft ? margin : width() - size.width() - margin;
    // The vertical place counts from the bottom: at a height of 600 the top is at 600 - 50 - 16 =
    // 534.
    m_create->setGeometry(x, height() - 50 - margin, size.width(), 50);
    m_create->raise();
}

void BillList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the button, so each resize has to move it.
    placeCreateButton();
}

void BillList::retranslateUi()
{
    const S &s = S::of();
    m_title->setText(s.bill_book());
    m_search->setPlaceholderText(s.search());
    m_nothing->setText(s.no_data_found());
    m_create->setText(s.create_new_bill());
    // After the button's new text, because a longer or shorter word changes its width and with it
    // the left edge.
    placeCreateButton();
    rebuild();
}

void BillList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange) {
        // A change of direction alters no text, but it turns the arrow, moves the button to the
        // other side and swaps the alignment that rebuild gives the two summary lines.
        paintHoverIcons();
        placeCreateButton();
        rebuild();
    }
    QWidget::changeEvent(event);
}
