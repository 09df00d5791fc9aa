// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partypickerdialog.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "commonservice.h"
#include "countrycodechip.h"
#include "decoratedbox.h"
#include "kitappbar.h"
#include "kitbutton.h"
#include "kiticons.h"
#include "kitkeys.h"
#include "kitlistview.h"
#include "kitaccessible.h"
#include "kitstyle.h"
#include "partysearch.h"
#include "picklistmodel.h"
#include "pickrowdelegate.h"

#include <parentclass.h>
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

// The pixmap is drawn once, at the parent's current pixel ratio and in the given colour, so a
// later theme change does not recolour it. Mouse events pass through the label, so that a click on
// the icon counts as one on the widget behind it.
QLabel *iconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(KitIcons::pixmap(name, color, size, parent->devicePixelRatioF()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Leaves 16 pixels free at each side and 40 above and below, within the limits of 600 wide and 240
// high. A 1000 by 800 window gives a 600 by 720 card at (200, 40); a 400 by 300 window gives 368
// by 240 at (16, 30), where the least height already eats into the margin.
QRect PartyPickerDialog::cardGeometry() const
{
    const int cardWidth = qMin(600, width() - 2 * 16);
    const int cardHeight = qMax(240, height() - 2 * 40);
    return QRect((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
}

// Builds the widgets once and then lets the party search drive them: edits go into PartySearch,
// its changed() comes back to rebuild(), and rebuild() reads the state out again. The search may
// be null; the card then still opens, but typing and picking do nothing. Without withAddNew the
// add row, its form and the mobile field stay null, so code that touches them has to test for that
// first.
PartyPickerDialog::PartyPickerDialog(QWidget *window, PartySearch *search, const QString &title,
                                     bool withAddNew, bool banksOnly)
    : OverlayDialog(window)
    , m_partySearch(search)
{
    // The dialog deletes itself once closed, so a pointer kept past that needs a guard such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_country = new CommonService(this);
    const S &s = S::of();
    const QColor accent = ColorClass::color(ColorClass::accent);

    QFrame *card = this->card();
    KitStyle::card(card, 12, KitStyle::pageFill());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    KitAppBar *bar = CommonHelper::appbar(title, [this] { reject(); }, card);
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
    m_search->setPlaceholderText(s.search());
    // With the smaller-script languages changeSize() takes 2 off: 14 for "ur", 16 for "en".
    KitStyle::field(m_search, ParentClass::changeSize(16));
    searchLayout->addWidget(m_search, 1);
    m_clear = new QToolButton(searchBox);
    m_clear->setObjectName(QStringLiteral("pickerSearchClear"));
    m_clear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 20));
    KitStyle::iconButton(m_clear);
    searchLayout->addWidget(m_clear);
    bodyLayout->addWidget(searchBox);

    if (withAddNew) {
        auto *addRow = new KitButton(body);
        addRow->setObjectName(QStringLiteral("pickerAddNew"));
        addRow->setFixedHeight(52);
        auto *rowLayout = new QHBoxLayout(addRow);
        rowLayout->setContentsMargins(4, 0, 4, 0);
        rowLayout->setSpacing(12);
        QLabel *badge = iconLabel(QStringLiteral("person_add"), accent, 22, addRow);
        badge->setFixedSize(PickRowDelegate::badgeSize, PickRowDelegate::badgeSize);
        badge->setAlignment(Qt::AlignCenter);
        rowLayout->addWidget(badge);
        rowLayout->addWidget(CommonHelper::CommonTextboldleft(s.add_new_customer(), accent,
                                                              ParentClass::changeSize(16), addRow), 1);
        // The "next" arrow points the way the row reads.
        auto *onward = new QLabel(addRow);
        onward->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward, KitStyle::iconInk(), 20,
                                          layoutDirection(), devicePixelRatioF()));
        rowLayout->addWidget(onward);
        // The badge, text and arrow would otherwise take the click before the button gets it. The
        // loop sees only children that exist by now, so it has to stay after the last one is
        // added.
        for (QWidget *child : addRow->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // addNew() emits changed(), and rebuild() swaps this row for the form before the focus
        // moves. The focus goes to the search field because its text doubles as the new party's
        // name in continueNewParty().
        connect(addRow, &QAbstractButton::clicked, this, [this] {
            if (m_partySearch)
                m_partySearch->addNew();
            m_search->setFocus();
        });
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
        m_mobile->setObjectName(QStringLiteral("pickerMobileField"));
        m_mobile->setPlaceholderText(s.mobile_number());
        // The limit counts characters, not digits: the input hint below only steers on-screen
        // keyboards and filters nothing that is typed or pasted.
        m_mobile->setMaxLength(12);
        m_mobile->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        KitStyle::field(m_mobile, ParentClass::changeSize(16));
        mobileLayout->addWidget(m_mobile, 1);
        formLayout->addWidget(mobileBox);
        KitButton *next = CommonHelper::buttonRed(s.cont(), [this] { continueClicked(); }, m_addForm);
        next->setObjectName(QStringLiteral("pickerContinue"));
        KitKeys::setDefaultButton(m_addForm, next);
        formLayout->addWidget(next);
        bodyLayout->addWidget(m_addForm);
        // setPhone() stores the text without emitting changed(), so typing a number does not run
        // rebuild().
        connect(m_mobile, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (m_partySearch)
                m_partySearch->setPhone(text);
        });
    }
    layout->addWidget(body);

    m_stack = new QStackedWidget(card);
    m_model = new PickListModel(banksOnly, this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("pickerList"));
    KitAccessible::setName(m_list, [] { return S::of().selectParty(); });
    KitListView::prepare(m_list, m_model, new PickRowDelegate(m_list));
    m_stack->addWidget(m_list);
    m_empty = CommonHelper::CommonTextleftCenter(QStringLiteral("No Customer Found"), KitStyle::ink(), 16, m_stack);
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    m_stack->addWidget(m_empty);
    // This blank page stands behind the add-new form. rebuild() reaches it by index 2, so it must
    // remain the third page added.
    m_stack->addWidget(new QWidget(m_stack));
    layout->addWidget(m_stack, 1);

    // textChanged also fires on setText() and clear(), not just on typing, which is why code that
    // sets the field itself blocks its signals. The lambda calls the virtual method, so a subclass
    // can handle the edit its own way.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { searchEdited(text); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_partySearch)
            m_partySearch->clear();
        // The search state is already cleared by now. Unblocked, emptying the field would send an
        // empty text through searchEdited() and cause a second filter and rebuild.
        const QSignalBlocker blocker(m_search);
        m_search->clear();
        m_search->clearFocus();
    });
    connect(m_list, &QListView::clicked, this, &PartyPickerDialog::pick);
    KitListView::reachFrom(m_search, m_list);

    if (m_partySearch) {
        // The fields show what the book kept; that is no edit.
        const QSignalBlocker searchBlocker(m_search);
        m_search->setText(m_partySearch->query());
        if (m_mobile) {
            const QSignalBlocker mobileBlocker(m_mobile);
            m_mobile->setText(m_partySearch->phone());
        }
        connect(m_partySearch, &PartySearch::changed, this, &PartyPickerDialog::rebuild);
    }
    // Signals sent before the connection above were missed, so the first state has to be fetched
    // by hand.
    rebuild();
}

// Takes its whole state from the party search and never writes to the line edits, so it cannot set
// off another edit or move the cursor. If the search has been destroyed, the guarded pointer is
// null and the card keeps what it last showed.
void PartyPickerDialog::rebuild()
{
    if (!m_partySearch)
        return;
    // A picker built without the form keeps its list even when the shared state says a party is
    // being added.
    const bool adding = m_partySearch->adding() && m_addRow;
    m_clear->setVisible(m_partySearch->clearVisible());
    if (m_addRow) {
        m_addRow->setVisible(!adding);
        m_addForm->setVisible(adding);
    }
    const QList<ContactsModels> &rows = m_partySearch->shown();
    m_model->show(rows);
    // Adding wins over the rows: with three matches the blank page still shows. Otherwise no rows
    // brings the empty text, and one or more the list.
    if (adding)
        m_stack->setCurrentIndex(2);
    else
        m_stack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

void PartyPickerDialog::searchEdited(const QString &text)
{
    if (m_partySearch)
        m_partySearch->filter(text);
}

// The card closes only when a party was made and announced; otherwise it stays open with the typed
// name and number in place.
void PartyPickerDialog::continueClicked()
{
    if (m_partySearch && m_partySearch->continueNewParty())
        accept();
}

// The choice is announced before accept(), so the receivers of picked() run while the card is
// still open.
void PartyPickerDialog::rowPicked(const ContactsModels &row)
{
    if (!m_partySearch)
        return;
    m_partySearch->pick(row);
    accept();
}

void PartyPickerDialog::pick(const QModelIndex &index)
{
    if (index.isValid())
        rowPicked(m_model->row(index.row()));
}
