// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "additemdialog.h"

#include "allstockservice.h"
#include "itemcolors.h"
#include "itemformfields.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitbutton.h>
#include <kitkeys.h>
#include <kitpresenter.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <s.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The dialog takes two fifths of the window's width.
constexpr double kWidthShare = 0.4;
// cardGeometry() takes this off twice in each direction, once per side, to bound the card's size.
constexpr int kMargin = 20;

// The card and its wiring. What is typed goes to the service through its setters, and the
// service's changed signal brings its values back through rebuild(), so the service holds the
// entry and the inputs are a view of it.
class AddItemOverlay : public OverlayDialog
{
public:
    // The mode is compared once: the resulting flag picks the veil colour and the unit action,
    // while the text itself goes on to getItems().
    AddItemOverlay(QWidget *window, const QString &mode)
        : OverlayDialog(window)
        , m_service(new AllStockService(this))
        , m_picker(mode == QLatin1String("selection"))
    {
        setObjectName(QStringLiteral("addItemDialog"));
        // open() keeps no pointer to the overlay, so closing has to delete it, and the service
        // goes with it as its child.
        setAttribute(Qt::WA_DeleteOnClose);
        m_service->setObjectName(QStringLiteral("addItemService"));
        // Runs before changed is connected, so a notification sent during this call does not reach
        // rebuild(); the call at the end of the constructor shows what was set.
        m_service->getItems(mode);

        QFrame *card = this->card();
        KitStyle::card(card, 10);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(24, 18, 24, 18);
        layout->setSpacing(6);
        QLabel *title = CommonHelper::CommonTextbold(S::of().add_item(), KitStyle::titleInk(), 18, card);
        title->setObjectName(QStringLiteral("addItemTitle"));
        title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        layout->addWidget(title);
        layout->addSpacing(10);

        m_fields = new ItemFormFields(layout, card, QStringLiteral("addItem"));
        layout->addSpacing(10);
        KitButton *save = CommonHelper::buttonRed(S::of().save(), [this] {
            if (m_service)
                m_service->addItemSaveClicked(); // not awaited
        }, card);
        save->setObjectName(QStringLiteral("addItemSave"));
        KitKeys::setDefaultButton(this, save);
        layout->addWidget(save);

        // textChanged, unlike textEdited, also fires for text set by code, so a value that
        // rebuild() puts into an input can pass through these setters again.
        connect(m_fields->name, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_service->setItemName(text); });
        connect(m_fields->saleRate, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_service->setSaleRate(text); });
        connect(m_fields->purchaseRate, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_service->setPurchaseRate(text); });
        // The unit is not wired through textChanged as the other inputs are. The request goes out
        // with the service, whose unitController rebuild() reads.
        connect(m_fields, &ItemFormFields::unitRequested, this, [this] {
            if (m_picker)
                ParentClass::selectUnit(m_service); // not awaited
            else
                AllStockService::neverSatisfied(m_service); // not awaited
        });
        connect(m_service, &AllStockService::changed, this, [this] { rebuild(); });
        // Save does not close the dialog by itself; it stays open until the service sends this
        // signal.
        connect(m_service, &AllStockService::addItemDialogCloseRequested, this,
                &AddItemOverlay::accept);
        connect(this, &OverlayDialog::finished, this, [this] {
            // Cut before dispose(), so that a close request arriving after the dialog has finished
            // does not call accept() again.
            disconnect(m_service, &AllStockService::addItemDialogCloseRequested, this, nullptr);
            m_service->dispose();
        });
        rebuild();
        // The zero timer waits for the event loop, by which time open() has called showOver().
        // With the input as its context, the timer is dropped if the input is destroyed first.
        QTimer::singleShot(0, m_fields->name, [name = m_fields->name] { name->setFocus(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ColorClass::color(m_picker ? ItemColors::pickerVeil
                                                            : ItemColors::stockVeil));
    }

    QRect cardGeometry() const override
    {
        // In a window 1000 wide this is min(400, 960) = 400, and the card starts at x 300.
        const int width = qMin(int(this->width() * kWidthShare), this->width() - 2 * kMargin);
        // A card wanting 500 in a window 400 high gets 360 and starts at y 20; in one 600 high it
        // keeps its 500 and starts at y 50.
        const int height = qMin(card()->sizeHint().height(), this->height() - 2 * kMargin);
        return QRect((this->width() - width) / 2, qMax(kMargin, (this->height() - height) / 2),
                     width, height);
    }

private:
    void rebuild()
    {
        ItemFormFields::show(m_fields->name, m_service->itemNameController);
        ItemFormFields::show(m_fields->unit, m_service->unitController);
        ItemFormFields::show(m_fields->saleRate, m_service->saleRateController);
        ItemFormFields::show(m_fields->purchaseRate, m_service->purchaseRateController);
    }

    AllStockService *m_service;
    ItemFormFields *m_fields = nullptr;
    bool m_picker;
};

} // namespace

void AddItemDialog::open(QObject *context, const QString &mode)
{
    auto *widget = qobject_cast<QWidget *>(context);
    // qobject_cast gives null for a null context as well as for an object that is no widget, so
    // both fall back to the root window.
    QWidget *window = widget ? widget->window() : KitPresenter::rootWindow();
    // Without a window to cover nothing opens, and the caller is not told.
    if (!window)
        return;
    (new AddItemOverlay(window, mode))->showOver();
}
