// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerfilters.h"

#include "homeclassservice.h"

#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kitstyle.h>

#include <s.h>

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shows the filter, sort and type choices as radio buttons on a card and passes each pick on to
// the service. The constructor builds three groups through addChoices(), which ties every button
// to its choose method by a string key. Clicks and calls from code thus end in the same methods,
// which tick the button, store the key where the sheet keeps one and tell the service.
// viewResult() closes the sheet first and applies the stored pair afterwards.
constexpr int kCardWidth = 460;

// Finds a button by the key addChoices() stored in its "choiceKey" property. An unknown key gives
// nullptr, and the callers then leave the radio buttons as they are.
QAbstractButton *buttonWithKey(QButtonGroup *group, const QString &key)
{
    for (QAbstractButton *button : group->buttons()) {
        if (button->property("choiceKey").toString() == key)
            return button;
    }
    return nullptr;
}

} // namespace

CustomerFilters::CustomerFilters(QWidget *window, HomeClassService *service)
    : OverlayDialog(window)
    , m_service(service)
{
    setObjectName(QStringLiteral("customerFilters"));
    // The sheet deletes itself once closed, so a caller of CustomerFilter() must not keep the
    // returned pointer beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = this->card();
    KitStyle::card(card, 12);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(8);
    KitAppBar *bar = CommonHelper::appbar(S::of().filter_by(), [this] { reject(); }, card);
    bar->setTopCornerRadius(12);
    layout->addWidget(bar);

    const S &s = S::of();
    m_filters = addChoices(s.filter_by(),
                           {{QStringLiteral("all"), s.All()},
                            {QStringLiteral("red"), s.receivable()},
                            {QStringLiteral("green"), s.payable()},
                            {QStringLiteral("zero"), QStringLiteral("Settled")}},
                           m_filter, [this](const QString &key) { chooseFilter(key); });
    m_sorts = addChoices(s.sort_by(),
                         {{QStringLiteral("recent"), s.MostR()},
                          {QStringLiteral("oldest"), s.Oldest()},
                          {QStringLiteral("a-z"), s.ByAZ()},
                          {QStringLiteral("z-a"), s.ByZA()},
                          {QStringLiteral("highest"), s.most_amount()},
                          {QStringLiteral("least"), s.least_mount()}},
                         m_sort, [this](const QString &key) { chooseSort(key); });
    // The empty title makes addChoices() leave out the heading. The picked type has no member
    // here: it goes straight to the service.
    m_types = addChoices(QString(),
                         {{QStringLiteral("allClients"), s.All()},
                          {QStringLiteral("customer"), s.customer()},
                          {QStringLiteral("supplier"), s.supplier()},
                          {QStringLiteral("bank"), s.bank()}},
                         QStringLiteral("allClients"),
                         [this](const QString &key) { chooseType(key); });

    KitButton *view = CommonHelper::buttonRed(s.view_result(), [this] { viewResult(); }, card);
    view->setObjectName(QStringLiteral("viewResult"));
    layout->addSpacing(8);
    layout->addWidget(view, 0, Qt::AlignHCenter);
}

CustomerFilters *CustomerFilters::CustomerFilter(QWidget *context, HomeClassService *service)
{
    auto *sheet = new CustomerFilters(context ? context->window() : nullptr, service);
    sheet->showOver();
    return sheet;
}

QButtonGroup *CustomerFilters::addChoices(const QString &title,
                                          const QList<std::pair<QString, QString>> &choices,
                                          const QString &checked,
                                          std::function<void(const QString &)> onPick)
{
    // The cast relies on the constructor having given the card its QVBoxLayout before the first
    // call.
    auto *layout = static_cast<QVBoxLayout *>(card()->layout());
    if (!title.isEmpty()) {
        auto *label = new QLabel(title, card());
        KitStyle::caption(label, KitStyle::Caption::Title, 15, QFont::DemiBold);
        label->setContentsMargins(20, 4, 20, 0);
        layout->addWidget(label);
    }
    auto *grid = new QGridLayout;
    grid->setContentsMargins(20, 0, 20, 0);
    // Radio buttons under one parent exclude each other unless they are grouped. A group per set
    // lets a filter, a sort and a type be checked at the same time.
    auto *group = new QButtonGroup(this);
    int at = 0;
    for (const auto &[key, text] : choices) {
        auto *button = new QRadioButton(text, card());
        button->setFont(CommonHelper::font(14));
        button->setProperty("choiceKey", key);
        button->setChecked(key == checked);
        group->addButton(button);
        // Two choices to a line, filled left to right: the fifth one (at = 4) lands in row 2,
        // column 0.
        grid->addWidget(button, at / 2, at % 2);
        // clicked() comes from a click, not from setChecked(), so the choose methods can tick a
        // button without being called again. The lambda copies the key and the callback because
        // both references end with this call.
        connect(button, &QRadioButton::clicked, this, [onPick, key] { onPick(key); });
        ++at;
    }
    layout->addLayout(grid);
    return group;
}

// After a click the button is already checked and setChecked() changes nothing; it matters when
// code calls this method. The service gets the pair, so the sort chosen earlier stays in force.
void CustomerFilters::chooseFilter(const QString &filter)
{
    m_filter = filter;
    if (QAbstractButton *button = buttonWithKey(m_filters, filter))
        button->setChecked(true);
    if (m_service)
        m_service->setSorting(m_filter, m_sort);
}

void CustomerFilters::chooseSort(const QString &sort)
{
    m_sort = sort;
    if (QAbstractButton *button = buttonWithKey(m_sorts, sort))
        button->setChecked(true);
    if (m_service)
        m_service->setSorting(m_filter, m_sort);
}

// The type is handed over first, then the unchanged filter and sort are sent again. Without a
// service only the radio button changes.
void CustomerFilters::chooseType(const QString &type)
{
    if (QAbstractButton *button = buttonWithKey(m_types, type))
        button->setChecked(true);
    if (!m_service)
        return;
    m_service->selectSortType(type);
    m_service->setSorting(m_filter, m_sort);
}

void CustomerFilters::viewResult()
{
    // Copies are taken because accept() closes a sheet that deletes itself: nothing after it may
    // read a member. The QPointer copy turns null if the service goes away during the close.
    const QPointer<HomeClassService> service = m_service;
    const QString filter = m_filter;
    const QString sort = m_sort;
    accept();
    if (service)
        service->filterData(filter, sort);
}

QRect CustomerFilters::cardGeometry() const
{
    // The card is as high as its content needs, up to the window height less 40. In a window 600
    // high, content of 420 starts at 90, and content of 700 is held to 560.
    const int height = qMin(this->height() - 40, card()->sizeHint().height());
    return QRect((width() - kCardWidth) / 2, (this->height() - height) / 2, kCardWidth, height);
}
