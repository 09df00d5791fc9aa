// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partytypeswitchdialog.h"

#include "customerprofile.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitbutton.h>
#include <kitstyle.h>

#include <homeclassservice.h>
#include <parentclass.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The party's first letter on a round badge of the dialog's colour.
class InitialBadge : public QWidget
{
public:
    // The size is fixed and square so that the ellipse drawn over the whole widget is a circle. An
    // empty letter, which an empty party name gives, leaves a plain disc.
    InitialBadge(const QString &letter, const QColor &colour, QWidget *parent)
        : QWidget(parent)
        , m_letter(letter)
        , m_colour(colour)
    {
        setObjectName(QStringLiteral("switchBadge"));
        setFixedSize(50, 50);
        setAccessibleName(letter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // No pen while the disc is drawn, or it would get an outline. The pen is set to white
        // afterwards because drawText takes its colour from the pen, not the brush.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(QColor::fromRgba(ColorClass::white));
        painter.setFont(CommonHelper::font(20, QFont::Bold));
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QColor m_colour;
};

} // namespace

// Builds the confirmation for either direction: newType 1 gives the green switch to supplier, and
// any other value the switch to customer. Title and text arrive ready made, and name and phone are
// only displayed; the switch itself is passed just the new type and the window. The dialog deletes
// itself on closing, so it must be created with new, and the caller shows it with showOver().
PartyTypeSwitchDialog::PartyTypeSwitchDialog(QWidget *window, HomeClassService *service,
                                             int newType, const QString &title,
                                             const QString &text, const QString &name,
                                             const QString &phone)
    : OverlayDialog(window)
{
    setObjectName(newType == 1 ? QStringLiteral("toSupplierDialog")
                               : QStringLiteral("toCustomerDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = this->card();
    KitStyle::card(card, 16);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    auto *heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("switchTitle"));
    heading->setWordWrap(true);
    KitStyle::caption(heading, KitStyle::Caption::Title, ParentClass::changeSize(18), QFont::Bold);
    layout->addWidget(heading);

    // The party row reads left to right in every language, as the party card does.
    auto *party = new QWidget(card);
    party->setLayoutDirection(Qt::LeftToRight);
    auto *partyLayout = new QHBoxLayout(party);
    partyLayout->setContentsMargins(0, 0, 0, 0);
    partyLayout->setSpacing(12);
    // Works for any length of name: "ali" gives "A", and an empty name gives an empty letter.
    auto *badge = new InitialBadge(name.left(1).toUpper(),
                                   QColor::fromRgba(newType == 1 ? ColorClass::green : ColorClass::accent),
                                   party);
    partyLayout->addWidget(badge);
    auto *who = new QVBoxLayout();
    who->setSpacing(2);
    auto *nameLabel = new QLabel(name, party);
    KitStyle::caption(nameLabel, KitStyle::Caption::Title, ParentClass::changeSize(16), QFont::Bold);
    auto *phoneLabel = new QLabel(phone, party);
    phoneLabel->setObjectName(QStringLiteral("switchPhone"));
    KitStyle::caption(phoneLabel, KitStyle::Caption::Muted, 14);
    who->addWidget(nameLabel);
    who->addWidget(phoneLabel);
    partyLayout->addLayout(who, 1);
    layout->addWidget(party);

    auto *explanation = new QLabel(text, card);
    explanation->setObjectName(QStringLiteral("switchText"));
    explanation->setWordWrap(true);
    KitStyle::caption(explanation, KitStyle::Caption::Muted, ParentClass::changeSize(15));
    layout->addWidget(explanation);
    layout->addStretch();

    // Service and window can both go while the dialog is open, so the button's handler holds them
    // weakly. Without the service nothing is switched; without the window the service is passed
    // null.
    const QPointer<HomeClassService> target(service);
    const QPointer<QWidget> over(window);
    const auto run = [this, target, over, newType] {
        // The dialog closes before the switch starts, and the service is given the window beneath,
        // not this dialog, to work over.
        accept();
        if (target)
            target->switchtchtoSupplier(newType, over.data());
    };
    const S &s = S::of();
    KitButton *button = newType == 1 ? CommonHelper::buttonGreen(s.switch_to_supplier(), run, card)
                                     : CommonHelper::buttonRed(s.switch_to_customer(), run, card);
    button->setObjectName(QStringLiteral("switchButton"));
    button->setMinimumWidth(220);
    layout->addWidget(button, 0, Qt::AlignHCenter);
}

// In a window of 1000 × 800 with content 320 high, the card is 400 × 320 and stands at (300, 240).
// In one 360 wide it shrinks to 328, which leaves 16 on each side.
QRect PartyTypeSwitchDialog::cardGeometry() const
{
    // The dialog stands in a 400 × 500 area, as tall as its content needs.
    const int cardWidth = qMin(400, width() - 32);
    // Wrapped labels need more height on a narrow card, so the height for the actual width counts
    // as well as the size hint. Taller content is still limited to 500, or to the window's height
    // less 32.
    const int cardHeight = qMin(qMin(500, height() - 32),
                                qMax(card()->sizeHint().height(), card()->heightForWidth(cardWidth)));
    return QRect((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
}

void PartyTypeSwitchDialog::openFor(QPointer<QObject> context, HomeClassService *service)
{
    if (!service)
        return;
    // Only types 0 and 1 can be switched; any other, such as a bank account's 2, opens nothing.
    // For type 0 the dialog follows once its texts have loaded, for type 1 it opens at once.
    if (service->selectedPartyType == 0)
        CustomerProfile::SelectPartybottomSheet(context, service, service->name,
                                                service->selectedPartyPhone);
    else if (service->selectedPartyType == 1)
        CustomerProfile::SelectPartybottomSheetSupplier(context, service);
}
