// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerprofile.h"


#include <commonhelper.h>
#include <elidinglabel.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <photocircle.h>
#include <taprow.h>
#include <toggleswitch.h>

#include <homeclassservice.h>

#include <parentclass.h>
#include <s.h>

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Builds the widgets of the profile pane: an overview page of three cards, and editor pages that
// each end in a Save button. The overview's handlers and the Save buttons act through m_service,
// which they look up at the click, so the pages can be built before a service is set. Captions
// start empty, and the widgets whose contents change are kept in members to be filled later.
// buildEditor parents its page to m_pages, so the stack has to exist before the first editor is
// built.
QLabel *caption(const QString &text, KitStyle::Caption role, int size, QWidget *parent,
                int weight = -1)
{
    auto *label = new ElidingLabel(text, parent);
    KitStyle::caption(label, role, ParentClass::changeSize(size), weight);
    // Clicks pass through to the widget below, so a caption does not cover part of its row's tap
    // area.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFrame *cardFrame(const QString &name, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    KitStyle::card(card, 12);
    return card;
}

} // namespace

// Returns the line edit, not the outlined box around it. The caller has to place the box, reached
// as the edit's parentWidget(), in a layout. The box is named after the field: "profileName" sits
// in "profileNameBox".
QLineEdit *CustomerProfile::field(const QString &name, QWidget *parent, bool readOnly)
{
    DecoratedBox *box = CommonHelper::outlinedBox(name + QStringLiteral("Box"), parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    auto *edit = new QLineEdit(box);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    KitStyle::field(edit, ParentClass::changeSize(15));
    row->addWidget(edit);
    // A read-only field only displays its text: it takes no focus, and its events go through the
    // pane's eventFilter first. An editable field gets neither.
    if (readOnly) {
        edit->setFocusPolicy(Qt::NoFocus);
        edit->installEventFilter(this);
    }
    return edit;
}

void CustomerProfile::buildOverview(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);

    // 1. The party card reads left to right in every language.
    QFrame *partyCard = cardFrame(QStringLiteral("profilePartyCard"), page);
    partyCard->setLayoutDirection(Qt::LeftToRight);
    auto *partyLayout = new QVBoxLayout(partyCard);
    partyLayout->setContentsMargins(16, 16, 16, 16);
    partyLayout->setSpacing(12);
    m_photo = new PhotoCircle(s_photoSize, PhotoCircle::Badge::Overhanging, partyCard);
    m_photo->setObjectName(QStringLiteral("profilePhoto"));
    partyLayout->addWidget(m_photo, 0, Qt::AlignHCenter);
    connect(m_photo, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->getImagesCustomerProfil(m_service->profile.partyId);
    });
    m_nameShown = field(QStringLiteral("profileName"), partyCard, true);
    m_mobileShown = field(QStringLiteral("profileMobile"), partyCard, true);
    m_cnicShown = field(QStringLiteral("profileCnic"), partyCard, true);
    m_addressShown = field(QStringLiteral("profileAddress"), partyCard, true);
    // The boxes are laid out, not the edits. Adding an edit itself would move it out of its box
    // and lose the outline.
    for (QLineEdit *shown : {m_nameShown, m_mobileShown, m_cnicShown, m_addressShown})
        partyLayout->addWidget(shown->parentWidget());
    layout->addWidget(partyCard);

    // 2. The type row.
    QFrame *typeCard = cardFrame(QStringLiteral("profileTypeCard"), page);
    auto *typeCardLayout = new QVBoxLayout(typeCard);
    typeCardLayout->setContentsMargins(0, 0, 0, 0);
    auto *typeRow = new TapRow(typeCard);
    typeRow->setObjectName(QStringLiteral("profileTypeRow"));
    auto *typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(16, 14, 16, 14);
    m_typeText = caption(QString(), KitStyle::Caption::Title, 15, typeRow, QFont::DemiBold);
    typeLayout->addWidget(m_typeText, 1);
    auto *arrow = new QLabel(typeRow);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not mirror a pixmap in right-to-left layouts, so the arrow is drawn for the pane's
    // direction, and for its pixel ratio to stay sharp.
    arrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward, KitStyle::iconInk(), 20,
                                     layoutDirection(), devicePixelRatioF()));
    typeLayout->addWidget(arrow);
    typeCardLayout->addWidget(typeRow);
    m_typeRow = typeRow;
    connect(typeRow, &QAbstractButton::clicked, this, [this] {
        if (!m_service)
            return;
        // The dialog offers the opposite type: 0 leads to a switch to 1, and any other value to a
        // switch to 0. The first call is a coroutine that is not awaited, so its dialog appears
        // once the texts have loaded.
        if (m_service->selectedPartyType == 0)
            SelectPartybottomSheet(this, m_service, m_service->name, m_service->selectedPartyPhone);
        else
            SelectPartybottomSheetSupplier(this, m_service);
    });
    layout->addWidget(typeCard);

    // 3. The SMS group.
    QFrame *smsCard = cardFrame(QStringLiteral("profileSmsCard"), page);
    auto *smsLayout = new QVBoxLayout(smsCard);
    smsLayout->setContentsMargins(0, 12, 0, 4);
    smsLayout->setSpacing(0);
    QLabel *heading = caption(QString(), KitStyle::Caption::Title, 16, smsCard, QFont::Bold);
    heading->setContentsMargins(16, 0, 16, 10);
    smsLayout->addWidget(heading);
    smsLayout->addWidget(CommonHelper::rule(QFrame::HLine, smsCard));
    // Starts the list afresh, and smsRow then appends a title and a note for each row. The order
    // of building fixes the positions: the heading at 0, the send row at 1 and 2, the ledger row
    // at 3 and 4, the language row at 5 and 6. A row added or moved shifts the ones after it.
    m_captions = {heading};

    // Adds one row to the SMS card, with a title above a note and the trailing widget at the end.
    // The trailing widget is created under the card and moves into the row, which owns it from
    // then on. The lambda captures locals by reference, so it must not outlive this function.
    const auto smsRow = [&](const QString &name, QWidget *trailing) {
        auto *row = new TapRow(smsCard);
        row->setObjectName(name);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(16, 10, 16, 10);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        QLabel *title = caption(QString(), KitStyle::Caption::Title, 15, row, QFont::DemiBold);
        QLabel *note = caption(QString(), KitStyle::Caption::Muted, 13, row);
        note->setWordWrap(true); // a sentence: it takes a second line in a narrow pane
        texts->addWidget(title);
        texts->addWidget(note);
        rowLayout->addLayout(texts, 1);
        trailing->setParent(row);
        rowLayout->addWidget(trailing);
        m_captions << title << note;
        smsLayout->addWidget(row);
        return row;
    };
    auto *smsSwitch = new ToggleSwitch(QStringLiteral("profileSmsSwitch"), smsCard);
    TapRow *sendRow = smsRow(QStringLiteral("profileSendSmsRow"), smsSwitch);
    smsLayout->addWidget(CommonHelper::rule(QFrame::HLine, smsCard));
    auto *ledgerSwitch = new ToggleSwitch(QStringLiteral("profileLedgerSwitch"), smsCard);
    TapRow *shareRow = smsRow(QStringLiteral("profileShareLedgerRow"), ledgerSwitch);
    smsLayout->addWidget(CommonHelper::rule(QFrame::HLine, smsCard));
    m_languageShown = caption(QString(), KitStyle::Caption::Body, 14, smsCard, QFont::DemiBold);
    m_languageShown->setObjectName(QStringLiteral("profileSmsLanguage"));
    TapRow *languageRow = smsRow(QStringLiteral("profileSmsLanguageRow"), m_languageShown);
    m_smsSwitch = smsSwitch;
    m_ledgerSwitch = ledgerSwitch;

    // Makes a click handler for one of the service's switch operations. The task is started but
    // not awaited: a QCoro task runs at once up to its first suspension, so the notification
    // follows that point and not necessarily the end of the operation. The local QPointer covers a
    // service destroyed during the call.
    const auto afterSwitch = [this](QCoro::Task<> (HomeClassService::*operation)()) {
        return [this, operation] {
            if (!m_service)
                return;
            const QPointer<HomeClassService> service(m_service);
            (service->*operation)();
            // The switch changes: one more notification for the other panes.
            if (service)
                service->notifyListeners();
        };
    };
    // Row and switch share one handler, so a tap on the text does the same as a tap on the switch.
    // The cast gives both entries of the braces one pointer type, without which the loop would not
    // compile.
    for (QAbstractButton *send : {static_cast<QAbstractButton *>(sendRow), m_smsSwitch})
        connect(send, &QAbstractButton::clicked, this, afterSwitch(&HomeClassService::enableSms));
    for (QAbstractButton *share : {static_cast<QAbstractButton *>(shareRow), m_ledgerSwitch})
        connect(share, &QAbstractButton::clicked, this,
                afterSwitch(&HomeClassService::enableSmsledger));
    connect(languageRow, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            showLanguageDialog(this, m_service);
    });
    layout->addWidget(smsCard);
    layout->addStretch();
}

// Takes over the fields widget by making it a child of the new page. The stretch below it keeps
// the Save button at the bottom. The key tells updateName what to save.
QWidget *CustomerProfile::buildEditor(const QString &name, QWidget *fields, const QString &key)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 20, 16, 20);
    fields->setParent(page);
    layout->addWidget(fields);
    layout->addStretch();
    // The party id is read at the click, not when the page is built, so the save goes to the party
    // then in the profile. The key is copied because the reference ends with this call.
    KitButton *save = CommonHelper::buttonRed(S::of().save().toUpper(), [this, key] {
        if (m_service)
            m_service->updateName(key, this, m_service->profile.partyId);
    }, page);
    save->setObjectName(name + QStringLiteral("Save"));
    m_saveButtons.append(save);
    layout->addWidget(save);
    return page;
}
