// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "bankprofile.h"

#include "citypickerdialog.h"
#include "customerprofileservice.h"

#include <entryfieldfilter.h>
#include <homeclassservice.h>

#include <banklogo.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <uibridge.h>

#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows the bank account selected in the home service and edits its title and number on two
// further pages of one stack. When the program shows the pane, openProfile copies the selected
// party's details, creates a CustomerProfileService and asks it for the data; hiding the pane ends
// that service. Rows, editors and save buttons call the service, and its changed signal runs
// repaintFromService, which fills the texts and picks the page. m_filling keeps those writes from
// going back to the service as typing.
constexpr int s_logoSize = 100;
constexpr int s_numberLength = 15;

// These are page indexes of m_pages, so they must match the order in which the constructor adds
// the viewer, the title editor and the number editor.
enum Page { Viewing, TitleEditor, NumberEditor };

// A profile row: an icon and a read-only field; the whole row is the button.
KitButton *profileRow(const QString &name, const QString &icon, QLineEdit *field, QWidget *parent)
{
    auto *row = new KitButton(parent);
    row->setObjectName(name);
    BoxDecoration decoration = CommonHelper::strokeboxDecoration();
    decoration.radius = 10;
    row->setDecoration(decoration);
    row->setFixedHeight(54);
    row->setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(12);
    auto *badge = new QLabel(row);
    badge->setPixmap(KitIcons::pixmap(icon, KitStyle::iconInk(), 22, row->devicePixelRatioF()));
    // The badge and the field both let mouse events through, so a click anywhere on the row
    // reaches the button.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(badge);
    field->setParent(row);
    field->setReadOnly(true);
    // Only the row can take the focus; the field inside it is there for display.
    field->setFocusPolicy(Qt::NoFocus);
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitStyle::field(field, ParentClass::changeSize(16));
    layout->addWidget(field, 1);
    return row;
}

} // namespace

BankProfile::BankProfile(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BankProfile"));
    // Holds the keyboard focus itself while viewing, so no control looks chosen.
    setFocusPolicy(Qt::ClickFocus);
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = CommonHelper::appbar(S::of().bank_profile(), [this] {
        if (m_profile)
            m_profile->closeControl(m_partyId, m_partyName, m_partyPhone);
    }, this);
    // The label is looked up by its object name; if there is none, the title simply keeps its
    // usual wrapping.
    if (auto *title = m_bar->findChild<QLabel *>(QStringLiteral("kitAppBarTitle")))
        title->setWordWrap(true); // two lines at most in the bar's height
    layout->addWidget(m_bar);

    // Both editors start without a parent. buildEditor moves each into its page's box, which then
    // owns it, so they must exist before the pages are built.
    m_titleEdit = new QLineEdit;
    m_titleEdit->setObjectName(QStringLiteral("bankTitleEdit"));
    m_titleEdit->setValidator(new EntryFieldFilter(EntryFieldFilter::FreeText, m_titleEdit));
    m_numberEdit = new QLineEdit;
    m_numberEdit->setObjectName(QStringLiteral("bankNumberEdit"));
    m_numberEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_numberEdit->setMaxLength(s_numberLength);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildViewer());
    m_pages->addWidget(buildEditor(m_titleEdit, QStringLiteral("name2")));
    m_pages->addWidget(buildEditor(m_numberEdit, QStringLiteral("phone3")));
    layout->addWidget(m_pages, 1);

    connect(m_titleEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_profile && !m_filling)
            m_profile->setAccountTitleText(text);
    });
    connect(m_numberEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_profile && !m_filling)
            m_profile->setNumberText(text);
    });
    // Comes last because it writes to the fields and save buttons that buildViewer and buildEditor
    // create.
    retranslateUi();
}

// Returns a widget without a parent; the stack takes ownership when the constructor adds it. It
// also sets the label and row members that repaintFromService fills.
QWidget *BankProfile::buildViewer()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("bankProfileViewer"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(scroll);
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(18, 24, 18, 18);
    pageLayout->setSpacing(14);

    m_logo = new QLabel(page);
    m_logo->setObjectName(QStringLiteral("bankProfileLogo"));
    m_logo->setFixedSize(s_logoSize, s_logoSize);
    pageLayout->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_name = new QLabel(page);
    m_name->setObjectName(QStringLiteral("bankProfileName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    KitStyle::caption(m_name, KitStyle::Caption::Title, ParentClass::changeSize(18), QFont::Bold);
    pageLayout->addWidget(m_name);
    pageLayout->addSpacing(8);

    m_titleRow = new QLineEdit;
    m_titleRow->setObjectName(QStringLiteral("bankTitleRowField"));
    KitButton *titleRow = profileRow(QStringLiteral("bankTitleRow"), QStringLiteral("person"),
                                     m_titleRow, page);
    // A row's click opens no page by itself. The page changes when repaintFromService finds
    // titleEditorOpen or numberEditorOpen set in the service.
    connect(titleRow, &QAbstractButton::clicked, this, [this] {
        if (m_profile)
            m_profile->click(QStringLiteral("name"));
    });
    pageLayout->addWidget(titleRow);

    m_numberRow = new QLineEdit;
    m_numberRow->setObjectName(QStringLiteral("bankNumberRowField"));
    KitButton *numberRow = profileRow(QStringLiteral("bankNumberRow"), QStringLiteral("phone"),
                                      m_numberRow, page);
    // Account numbers read left to right in every language, like phone rows.
    numberRow->setLayoutDirection(Qt::LeftToRight);
    m_numberRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(numberRow, &QAbstractButton::clicked, this, [this] {
        if (m_profile)
            m_profile->click(QStringLiteral("phone"));
    });
    pageLayout->addWidget(numberRow);
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// Builds one editor page around a field made by the constructor. kind selects the page's object
// name and the reading direction, and the save button hands it on to updateName. "name2" gives the
// title editor; "phone3" gives the number editor, laid out left to right.
QWidget *BankProfile::buildEditor(QLineEdit *field, const QString &kind)
{
    auto *page = new QWidget;
    page->setObjectName(kind == QLatin1String("name2") ? QStringLiteral("bankTitleEditor")
                                                       : QStringLiteral("bankNumberEditor"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 24, 18, 16);
    layout->setSpacing(14);
    DecoratedBox *box = CommonHelper::outlinedBox(page->objectName() + QStringLiteral("Box"), page);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(14, 0, 14, 0);
    field->setParent(box);
    KitStyle::field(field, ParentClass::changeSize(16));
    boxLayout->addWidget(field);
    if (kind == QLatin1String("phone3")) {
        box->setLayoutDirection(Qt::LeftToRight);
        field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    layout->addWidget(box);
    layout->addStretch(1);
    // m_partyId is read at the click, so a button built once saves to the party that the latest
    // openProfile copied.
    KitButton *save = CommonHelper::buttonRed(S::of().save(), [this, kind] {
        if (m_profile)
            m_profile->updateName(kind, m_partyId);
    }, page);
    save->setObjectName(page->objectName() + QStringLiteral("Save"));
    m_saveButtons.append(save);
    layout->addWidget(save);
    connect(field, &QLineEdit::returnPressed, save, &QAbstractButton::click);
    return page;
}

// A hidden pane only stores the service and reads its selection at the next show; a visible one
// opens the profile at once.
void BankProfile::setService(HomeClassService *service)
{
    m_service = service;
    if (isVisible())
        openProfile();
}

void BankProfile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as restoring a minimised window, must not reopen the profile,
    // because the new service would replace whatever was being edited.
    if (!event->spontaneous()) {
        openProfile();
        setFocus();
    }
}

void BankProfile::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The pane left the row: its service ends with it.
    if (!event->spontaneous() && m_profile) {
        // Deletion waits for the event loop, so the object stays valid if a call on it is what led
        // to this hide. Clearing the pointer at once stops the handlers and repaints that test
        // m_profile.
        m_profile->deleteLater();
        m_profile = nullptr;
    }
}

void BankProfile::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void BankProfile::openProfile()
{
    if (!m_service)
        return;
    // The old service lives until the event loop deletes it. If it still emits changed,
    // repaintFromService reads m_profile, which by then is the new service.
    if (m_profile)
        m_profile->deleteLater();
    // Copied rather than read later, so that saving and closing refer to the party opened here
    // even if the home service's selection moves on.
    m_partyId = m_service->selectedPartyId;
    m_partyName = m_service->name;
    m_partyPhone = m_service->selectedPartyPhone;
    m_profile = new CustomerProfileService(this);
    // Connected before getData is called, so no change it signals is missed. The repaint in
    // between replaces the previous party's texts with the new service's starting values.
    connect(m_profile, &CustomerProfileService::changed, this, &BankProfile::repaintFromService);
    repaintFromService();
    m_profile->getData(m_partyId, m_partyName, m_partyPhone); // not awaited
}

void BankProfile::retranslateUi()
{
    m_titleRow->setPlaceholderText(S::of().name());
    m_numberRow->setPlaceholderText(S::of().mobile_number());
    m_titleEdit->setPlaceholderText(S::of().name());
    m_numberEdit->setPlaceholderText(S::of().mobile_number());
    // buildEditor appends KitButton pointers to this list, which is what makes the cast valid.
    for (QWidget *save : std::as_const(m_saveButtons))
        static_cast<KitButton *>(save)->setText(S::of().save().toUpper());
    repaintFromService();
}

void BankProfile::repaintFromService()
{
    if (!m_profile)
        return;
    const QScopedValueRollback<bool> filling(m_filling, true);
    const CustomerProfileService &p = *m_profile;
    m_bar->setTitle(p.title);
    m_logo->setVisible(!p.icon.isEmpty());
    if (!p.icon.isEmpty())
        m_logo->setPixmap(BankLogo::pixmap(p.icon, QSize(s_logoSize, s_logoSize),
                                           devicePixelRatioF()));
    m_name->setText(p.name);
    // The rows are read-only and can be set every time. The editors below are compared first,
    // because setText would move the cursor to the end during typing.
    m_titleRow->setText(p.accountTitleController);
    m_numberRow->setText(p.numberController);
    if (m_titleEdit->text() != p.accountTitleController)
        m_titleEdit->setText(p.accountTitleController);
    // A stored number longer than the editor's limit is still shown and saved whole.
    m_numberEdit->setMaxLength(qMax<int>(s_numberLength, int(p.numberController.size())));
    if (m_numberEdit->text() != p.numberController)
        m_numberEdit->setText(p.numberController);

    // If both flags are set, the title editor wins.
    const int page = p.titleEditorOpen ? TitleEditor : p.numberEditorOpen ? NumberEditor : Viewing;
    // Focus moves only when the page changes, so repaints caused by typing don't disturb it. Going
    // back to the viewer gives the focus to no field.
    if (m_pages->currentIndex() != page) {
        m_pages->setCurrentIndex(page);
        QLineEdit *focus = page == TitleEditor ? m_titleEdit : page == NumberEditor ? m_numberEdit
                                                                                    : nullptr;
        // Waits for the event loop, so the focus is set after this repaint has ended; the field as
        // context drops the call if it is destroyed first.
        if (focus)
            QTimer::singleShot(0, focus, [focus] { focus->setFocus(); });
    }
}

// Opens the showCity dialog on the service's shownCities; showCustomDialogCity is the one that
// opens showProvince.
void BankProfile::showCustomDialogProvince(QWidget *context, CustomerProfileService *service)
{
    UiBridge::releaseFocus();
    CityPickerDialog::CitySource source = CityPickerDialog::sourceOf(
        service, [](const CustomerProfileService &s) { return s.shownCities; },
        &CustomerProfileService::allList);
    CityPickerDialog::showCity(context, std::move(source));
}

void BankProfile::showCustomDialogCity(QWidget *context, CustomerProfileService *service)
{
    UiBridge::releaseFocus();
    // The dialog's callback can outlive the service. The QPointer then turns null and the pick is
    // ignored; a null service from the start gives an empty list.
    const QPointer<CustomerProfileService> guarded(service);
    CityPickerDialog::showProvince(context, service ? service->provinces : QList<CityModel>(),
                                   [guarded](const QString &name) {
                                       if (guarded)
                                           guarded->selecprovince(name);
                                   });
}
