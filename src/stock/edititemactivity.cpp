// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "edititemactivity.h"

#include "edititemservice.h"
#include "itemformfields.h"
#include "itemprofile.h"

#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <photocircle.h>
#include <s.h>

#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used for the circle and for the pictures put into it in rebuild, so that the two stay the same
// size.
constexpr int kPhotoSize = 110;

} // namespace

// Builds the form, connects it to the service, loads the item and fills the fields. The order
// matters: rebuild uses the fields and the photo without null checks.
EditItemActivity::EditItemActivity(QString itemId, QWidget *parent)
    : QWidget(parent)
    , m_itemId(std::move(itemId))
    , m_service(new EdititemService(this))
{
    setObjectName(QStringLiteral("editItemActivity"));
    KitStyle::screen(this);
    // The form reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    m_service->setContext(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The close button only tells the service; the pane does not remove itself.
    KitAppBar *bar = CommonHelper::appbar(S::of().item_profile(), [this] { m_service->closeProfile(); },
                                          this);
    bar->setObjectName(QStringLiteral("editItemBar"));
    bar->closeButton()->setObjectName(QStringLiteral("editItemClose"));
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    // Lets the body follow the width of the scroll area instead of staying at its own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(scroll);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("editItemBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    auto *photo = new PhotoCircle(kPhotoSize, PhotoCircle::Badge::Inset, body);
    photo->setObjectName(QStringLiteral("editItemPhoto"));
    connect(photo, &QAbstractButton::clicked, this,
            [this] { m_service->getImages(); /* not awaited */ });
    // Kept as a plain QWidget and cast back without a check in rebuild, so nothing but a
    // PhotoCircle may be stored here.
    m_photo = photo;
    layout->addWidget(photo, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    m_fields = new ItemFormFields(layout, body, QStringLiteral("editItem"));
    // Takes up the spare height, so the photo and the fields stay together at the top.
    layout->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // The save button sits outside the scroll area and so stays in view however far the form is
    // scrolled.
    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(24, 8, 24, 16);
    KitButton *save = CommonHelper::buttonRed(S::of().save(), [this] {
        m_service->saveClicked(); // not awaited
    }, bottom);
    save->setObjectName(QStringLiteral("editItemSave"));
    KitKeys::setDefaultButton(this, save);
    bottomLayout->addWidget(save);
    outer->addWidget(bottom);

    m_fields->keepLongerStoredName();
    // textChanged, unlike textEdited, also reports text set by code, so these setters can be
    // called without any typing.
    connect(m_fields->name, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_service->setItemName(text); });
    connect(m_fields->saleRate, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_service->setSaleRate(text); });
    connect(m_fields->purchaseRate, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_service->setPurchaseRate(text); });
    connect(m_fields, &ItemFormFields::unitRequested, this,
            [this] { ItemProfile::SelectUnit(this, m_service); });
    // Connected before the load, so a change signalled during it already reaches the form.
    connect(m_service, &EdititemService::changed, this, &EditItemActivity::rebuild);

    m_service->oncreate(m_itemId);
    m_service->getItems();
    // Fills the form even if neither call above signalled a change.
    rebuild();
    // Needs the name to be in place already: for "Rice" the cursor goes to position 4, behind the
    // last letter.
    m_fields->name->setCursorPosition(int(m_fields->name->text().size()));
    // The pane is not on screen yet while it is being constructed, so the focus waits for the
    // event loop. With the field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_fields->name, [name = m_fields->name] { name->setFocus(); });
}

// Copies the service's state into the form. m_photoShown is set along with each picture, so
// photoShown() tells which one is up.
void EditItemActivity::rebuild()
{
    // A stored name longer than can be typed is shown whole.
    m_fields->showName(m_service->itemNameController);
    ItemFormFields::show(m_fields->unit, m_service->unitController);
    ItemFormFields::show(m_fields->saleRate, m_service->saleRateController);
    ItemFormFields::show(m_fields->purchaseRate, m_service->purchaseRateController);
    auto *photo = static_cast<PhotoCircle *>(m_photo);
    const QSize size(kPhotoSize, kPhotoSize);
    switch (m_service->photoShown()) {
    case EdititemService::Photo::None:
        m_photoShown = QStringLiteral("none");
        // The screen's pixel ratio goes along with the size, so the picture can be drawn for
        // scaled displays too.
        photo->setPicture(KitIcons::cachedSvg(QStringLiteral(":/assets/images/users.png"), size,
                                              devicePixelRatioF()));
        break;
    case EdititemService::Photo::File:
        m_photoShown = QStringLiteral("file");
        // A file that cannot be read gives a null pixmap and raises no error.
        photo->setPicture(QPixmap(m_service->photoFile));
        break;
    case EdititemService::Photo::Missing:
        // Missing has its own picture, which keeps it apart from an item with no photo at all.
        m_photoShown = QStringLiteral("missing");
        photo->setPicture(KitIcons::cachedSvg(QStringLiteral(":/assets/images/user_p.png"), size,
                                              devicePixelRatioF()));
        break;
    }
}
