// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerfilters.h"
#include "choicerow.h"
#include "listsorttarget.h"

#include <commonhelper.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Builds the sort and filter sheets and carries each tap to the list behind them. The entry points
// at the end check their pointers, create a SortSheet for either a party list or a plain list, and
// show it. A tap first checks that the list's owner still lives, then updates the pending choice,
// stores it on the target and redraws the highlights from what the target reports back. The result
// button closes the sheet and only then asks the target to filter. Keys travel to the target,
// while the translated texts are only shown.
struct Choice
{
    QString key;
    QString text;
};

// Without names the order is recent, highest, oldest, least; with them "a-z" comes third and "z-a"
// last, making six rows.
QList<Choice> sortChoices(bool withNames)
{
    const S &s = S::of();
    QList<Choice> rows{{QStringLiteral("recent"), s.MostR()},
                       {QStringLiteral("highest"), s.most_amount()}};
    if (withNames)
        rows << Choice{QStringLiteral("a-z"), s.ByAZ()};
    rows << Choice{QStringLiteral("oldest"), s.Oldest()}
         << Choice{QStringLiteral("least"), s.least_mount()};
    if (withNames)
        rows << Choice{QStringLiteral("z-a"), s.ByZA()};
    return rows;
}

// One sheet over the window. The pending choice starts from the stored
// selection, so "View Result" applies what the sheet highlights; every tap is
// stored on the service at once and the highlights follow the service.
class SortSheet : public OverlayDialog
{
public:
    SortSheet(QWidget *window, PartyFilterTarget *party)
        : OverlayDialog(window)
        , m_owner(party->sortOwner())
        , m_party(party)
        , m_filter(party->storedFilter())
        , m_sort(party->storedSort())
    {
        setObjectName(QStringLiteral("partyFilterSheet"));
        QVBoxLayout *layout = begin(550, 15);
        layout->addWidget(title(S::of().filter_by()));
        addTypeChips(layout);
        addBalanceChips(layout);
        layout->addWidget(title(S::of().sort_by()));
        // Must follow the chips: addSortCard ends with the only refresh made during construction,
        // and that call also sets the chips' first highlights.
        addSortCard(layout, sortChoices(true), ChoiceRow::MarkSide::Leading);
        addButton(layout);
    }

    SortSheet(QWidget *window, ListSortTarget *list, bool withNames, const QString &name)
        : OverlayDialog(window)
        , m_owner(list->sortOwner())
        , m_list(list)
        , m_sort(list->storedSort())
    {
        setObjectName(name);
        // Taken once from the window's width at opening: 1200 gives a card 360 wide.
        QVBoxLayout *layout = begin(qRound(window->width() * 0.3), 20);
        layout->addWidget(title(S::of().sort_by()));
        addSortCard(layout, sortChoices(withNames), ChoiceRow::MarkSide::Trailing);
        addButton(layout);
    }

private:
    QVBoxLayout *begin(int width, int radius)
    {
        // No one keeps a pointer to the sheet after it is shown, so it has to free itself.
        setAttribute(Qt::WA_DeleteOnClose);
        QFrame *card = this->card();
        KitStyle::card(card, radius, KitStyle::surface());
        card->setFixedWidth(width);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(20, 18, 20, 18);
        layout->setSpacing(12);
        return layout;
    }

    QLabel *title(const QString &text)
    {
        QLabel *label = CommonHelper::CommonTextbold(text, KitStyle::titleInk(), 16, card());
        ChoiceRow::alignToReading(label);
        return label;
    }

    void addTypeChips(QVBoxLayout *layout)
    {
        const S &s = S::of();
        const QList<Choice> types{{QStringLiteral("allClients"), s.All()},
                                  {QStringLiteral("customer"), s.customer()},
                                  {QStringLiteral("supplier"), s.supplier()},
                                  {QStringLiteral("bank"), s.bank()}};
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        for (const Choice &type : types) {
            auto *chip = new ChoiceChip(type.text, false, ChoiceChip::Badge::None, card());
            chip->setObjectName(QStringLiteral("typeChip_") + type.key);
            row->addWidget(chip, 1);
            m_typeChips.append({type.key, chip});
            connect(chip, &QAbstractButton::clicked, this, [this, key = type.key] {
                if (!alive())
                    return;
                // The type has no pending copy in the sheet and is not an argument of filterData,
                // so the target alone holds it. The setSorting call then passes on the unchanged
                // filter and sort.
                m_party->selectSortType(key);
                m_party->setSorting(m_filter, m_sort);
                refresh();
            });
        }
        layout->addLayout(row);
    }

    void addBalanceChips(QVBoxLayout *layout)
    {
        const S &s = S::of();
        const QList<std::pair<Choice, ChoiceChip::Badge>> filters{
            {{QStringLiteral("all"), s.All()}, ChoiceChip::Badge::None},
            {{QStringLiteral("red"), s.receivable()}, ChoiceChip::Badge::RedBar},
            {{QStringLiteral("green"), s.payable()}, ChoiceChip::Badge::GreenPlus},
            {{QStringLiteral("zero"), s.setteled()}, ChoiceChip::Badge::None}};
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        for (const auto &[filter, badge] : filters) {
            auto *chip = new ChoiceChip(filter.text, false, badge, card());
            chip->setObjectName(QStringLiteral("balanceChip_") + filter.key);
            row->addWidget(chip, 1);
            m_balanceChips.append({filter.key, chip});
            connect(chip, &QAbstractButton::clicked, this, [this, key = filter.key] {
                if (!alive())
                    return;
                // Kept here as well as stored, because later sort taps and the result button send
                // the filter again.
                m_filter = key;
                m_party->setSorting(m_filter, m_sort);
                refresh();
            });
        }
        layout->addLayout(row);
    }

    void addSortCard(QVBoxLayout *layout, const QList<Choice> &choices, ChoiceRow::MarkSide side)
    {
        auto *box = new QFrame(card());
        KitStyle::card(box, 10);
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(0, 6, 0, 6);
        rows->setSpacing(0);
        for (const Choice &choice : choices) {
            auto *row = new ChoiceRow(choice.text, false, side, box);
            row->setObjectName(QStringLiteral("sortRow_") + choice.key);
            row->radio()->setObjectName(QStringLiteral("sortRadio_") + choice.key);
            rows->addWidget(row);
            m_sortRows.append({choice.key, row});
            // The row's clicked and radioTapped exclude each other, so one tap picks once wherever
            // it lands.
            const auto pick = [this, key = choice.key] { chooseSort(key); };
            connect(row, &QAbstractButton::clicked, this, pick);
            connect(row, &ChoiceRow::radioTapped, this, pick);
        }
        layout->addWidget(box);
        refresh();
    }

    void addButton(QVBoxLayout *layout)
    {
        KitButton *button = CommonHelper::buttonRed(S::of().view_result(), [this] { apply(); },
                                                    card());
        button->setObjectName(QStringLiteral("viewResultButton"));
        layout->addSpacing(6);
        layout->addWidget(button);
    }

    void chooseSort(const QString &key)
    {
        if (!alive())
            return;
        // The pending key changes before the call, so the target receives the new sort together
        // with the filter already chosen.
        m_sort = key;
        if (m_party)
            m_party->setSorting(m_filter, m_sort);
        else
            m_list->setSorting(m_sort);
        refresh();
    }

    void apply()
    {
        if (!alive())
            return;
        // Closed first: the re-filter runs on without the sheet.
        accept();
        // The members can still be read after accept(): Qt defers the deletion on close to the
        // event loop.
        if (m_party)
            m_party->filterData(m_filter, m_sort);
        else
            m_list->filterData(m_sort);
    }

    // The service may end while the sheet is open: the sheet then goes too.
    bool alive()
    {
        // The QPointer turns null when the owner is destroyed, but m_party and m_list are raw
        // pointers and would dangle. Each tap handler must therefore call this before it touches
        // either.
        if (m_owner)
            return true;
        reject();
        return false;
    }

    // The highlights: the service's stored selection.
    void refresh()
    {
        if (!m_owner)
            return;
        // Read back from the target, not from m_sort, so a choice the target did not keep is not
        // shown as chosen. A key that matches no row leaves all rows unmarked.
        const QString stored = m_party ? m_party->storedSort() : m_list->storedSort();
        for (const auto &[key, row] : std::as_const(m_sortRows))
            row->setMarked(key == stored);
        if (!m_party)
            return;
        const QString type = m_party->partyTypeFlag();
        // The target's flag for every type is "all", while the chip's key is "allClients"; a flag
        // of "all" thus lights the first chip, and "bank" matches its key directly.
        for (const auto &[key, chip] : std::as_const(m_typeChips))
            chip->setHighlighted(key == type || (key == QLatin1String("allClients") && type == QLatin1String("all")));
        for (const auto &[key, chip] : std::as_const(m_balanceChips))
            chip->setHighlighted(key == m_party->storedFilter());
    }

    QPointer<QObject> m_owner;
    // Exactly one of the two is set, by the constructor used, and it selects the branch in
    // chooseSort, apply and refresh.
    PartyFilterTarget *m_party = nullptr;
    ListSortTarget *m_list = nullptr;
    // Stays at this default and is never sent when the sheet serves a plain list.
    QString m_filter = QStringLiteral("all");
    QString m_sort = QStringLiteral("recent");
    // The lists only refer to the widgets; their Qt parents own them.
    QList<std::pair<QString, ChoiceChip *>> m_typeChips;
    QList<std::pair<QString, ChoiceChip *>> m_balanceChips;
    QList<std::pair<QString, ChoiceRow *>> m_sortRows;
};

void open(SortSheet *sheet)
{
    sheet->showOver();
}

} // namespace

void CustomerFilters::CustomerFilter(QWidget *context, PartyFilterTarget *service)
{
    // A missing widget or target opens nothing, so the SortSheet constructors can dereference both
    // unchecked.
    if (!context || !service)
        return;
    open(new SortSheet(context->window(), service));
}

void CustomerFilters::BilBookFilter(QWidget *context, ListSortTarget *service)
{
    if (!context || !service)
        return;
    // No name sorts here, so this sheet has four rows.
    open(new SortSheet(context->window(), service, false, QStringLiteral("billSortSheet")));
}

void CustomerFilters::InvoiceFilter(QWidget *context, ListSortTarget *service)
{
    if (!context || !service)
        return;
    open(new SortSheet(context->window(), service, true, QStringLiteral("stockSortSheet")));
}
