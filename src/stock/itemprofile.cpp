// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemprofile.h"

#include "edititemservice.h"
#include "itemformfields.h"
#include "unitcatalogue.h"
#include "unitgrid.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitpresenter.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds the two bottom sheets for picking a unit: a grid of the service's units and a form for
// naming a new one. Both stand on a shared base that sizes the card as a share of the window's
// height and lets a handle change that share. The sheets keep the service in a guarded pointer and
// check it before each later call. The grid sheet's add button closes that sheet and opens the
// form on the same host.
constexpr int kSheetWidth = 500;
// Both limits are shares of the window's height. The sheet also opens at the tallest one, so the
// first drag can only make it lower.
constexpr qreal kTallest = 0.7;
constexpr qreal kShortest = 0.1;

QWidget *windowOf(QObject *context)
{
    // A null context, or one that isn't a widget, falls back to the root window.
    auto *widget = qobject_cast<QWidget *>(context);
    return widget ? widget->window() : KitPresenter::rootWindow();
}

// The grey minus sign at the sheet's top; dragging it sets the sheet's height.
class DragHandle : public QWidget
{
public:
    explicit DragHandle(std::function<void(int dy)> dragged, QWidget *parent)
        : QWidget(parent)
        , m_dragged(std::move(dragged))
    {
        setObjectName(QStringLiteral("sheetHandle"));
        setFixedHeight(22);
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitStyle::mutedInk());
        const QRectF bar(width() / 2.0 - 20, height() / 2.0 - 2, 40, 4);
        painter.drawRoundedRect(bar, 2, 2);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Global coordinates are needed because the handle moves with the sheet during a drag,
        // which would shift positions measured inside the handle.
        m_last = event->globalPosition().toPoint().y();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int y = event->globalPosition().toPoint().y();
        // Only the step since the last event is passed on, with downward movement positive. Moves
        // to 300, 310 and 325 after a press at 300 pass 0, 10 and 15.
        m_dragged(y - m_last);
        m_last = y;
    }

private:
    std::function<void(int)> m_dragged;
    int m_last = 0;
};

// A sheet at the bottom of the window, rounded at the top, 70 % of the
// window's height at first.
class UnitSheet : public OverlayDialog
{
public:
    UnitSheet(QWidget *window, EdititemService *service, const QString &name)
        : OverlayDialog(window)
        , m_service(service)
    {
        setObjectName(name);
        // The functions that open a sheet keep no pointer to it, so it has to delete itself on
        // closing.
        setAttribute(Qt::WA_DeleteOnClose);
        QFrame *card = this->card();
        KitStyle::card(card, 25, KitStyle::sheetFill());
        m_layout = new QVBoxLayout(card);
        m_layout->setContentsMargins(20, 4, 20, 16);
        m_layout->setSpacing(12);
        m_layout->addWidget(new DragHandle([this](int dy) { drag(dy); }, card));
    }

    qreal heightShare() const { return m_share; }

protected:
    QRect cardGeometry() const override
    {
        const int width = qMin(kSheetWidth, this->width());
        const int height = int(this->height() * m_share);
        // The card reaches 25 px below the window's bottom edge, which hides its lower rounded
        // corners. In a window 800 high a share of 0.7 puts the top at 240 and makes the card 585
        // high, of which 560 show.
        return QRect((this->width() - width) / 2, this->height() - height, width, height + 25);
    }

    void drag(int dy)
    {
        // Guards the division below against a window without height.
        if (height() <= 0)
            return;
        // Dragging down lowers the share: 80 px in a window 800 high takes it from 0.7 to 0.6. The
        // bounds stop it at 0.1 and 0.7.
        m_share = qBound(kShortest, m_share - qreal(dy) / height(), kTallest);
        card()->setGeometry(cardGeometry());
    }

    // The row joins the sheet's layout here, so call this before adding other content to keep the
    // title right under the handle. Widgets added to the returned row land after the stretch, at
    // its far end.
    QHBoxLayout *titleRow(QWidget *card)
    {
        auto *row = new QHBoxLayout;
        QLabel *title = CommonHelper::CommonTextbold(S::of().select_unit(), KitStyle::titleInk(), 17, card);
        title->setObjectName(QStringLiteral("sheetTitle"));
        row->addWidget(title);
        row->addStretch();
        m_layout->addLayout(row);
        return row;
    }

    QPointer<EdititemService> m_service;
    QVBoxLayout *m_layout = nullptr;
    qreal m_share = kTallest;
};

class SelectUnitSheet : public UnitSheet
{
public:
    SelectUnitSheet(QWidget *window, EdititemService *service)
        : UnitSheet(window, service, QStringLiteral("selectUnitSheet"))
    {
        QFrame *card = this->card();
        QHBoxLayout *row = titleRow(card);
        KitButton *add = CommonHelper::buttonRedICon(
            KitIcons::icon(QStringLiteral("add"), Qt::white, 18), S::of().add_new_unit(),
            [this] {
                // Service and host are copied before accept because the sheet is set to delete
                // itself on close, so nothing after that call reads its members.
                const QPointer<EdititemService> service = m_service;
                QWidget *window = host();
                accept();
                if (service)
                    ItemProfile::AddNewUnit(window, service);
            },
            card);
        add->setObjectName(QStringLiteral("addNewUnit"));
        add->setFixedHeight(36);
        row->addWidget(add);

        auto *scroll = new QScrollArea(card);
        scroll->setObjectName(QStringLiteral("selectUnitScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        KitStyle::list(scroll);
        auto *grid = new UnitGrid;
        const QString selected = service->selectedUnit;
        // An empty selection is passed as no value, not as an empty string.
        grid->setUnits(service->unitList,
                       selected.isEmpty() ? std::nullopt : std::optional<QString>(selected));
        // The scroll area takes ownership of the grid, which was created without a parent.
        scroll->setWidget(grid);
        m_layout->addWidget(scroll, 1);
        // Makes up for the 25 px of the card that lie below the window's edge.
        m_layout->addSpacing(25);
        connect(grid, &UnitGrid::unitPicked, this, [this](const ItemModel &unit) {
            const QPointer<EdititemService> service = m_service;
            accept();
            if (service)
                service->selectUnit(unit);
        });
    }
};

class NewUnitSheet : public UnitSheet
{
public:
    NewUnitSheet(QWidget *window, EdititemService *service)
        : UnitSheet(window, service, QStringLiteral("newUnitSheet"))
    {
        QFrame *card = this->card();
        titleRow(card);
        DecoratedBox *box = CommonHelper::outlinedBox(QStringLiteral("newUnitBox"), card);
        auto *boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(12, 0, 12, 0);
        auto *field = new QLineEdit(box);
        field->setObjectName(QStringLiteral("newUnitName"));
        field->setPlaceholderText(S::of().name());
        field->setMaxLength(UnitCatalogue::kMaxCustomUnit);
        // The kept name is filled in before textChanged is connected, so restoring it isn't
        // reported back to the service. The length limit set above also cuts this text.
        field->setText(service->newUnitController);
        KitStyle::field(field, 15);
        boxRow->addWidget(field);
        m_layout->addWidget(box);
        m_layout->addStretch(1);
        KitButton *next = CommonHelper::buttonRed(S::of().next(), [this] {
            // The sheet stays open with the typed name when newUnitNext returns false.
            if (m_service && m_service->newUnitNext())
                accept();
        }, card);
        next->setObjectName(QStringLiteral("newUnitNext"));
        m_layout->addWidget(next);
        m_layout->addSpacing(25);
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (m_service)
                m_service->setNewUnit(text);
        });
        // The zero delay puts the focus call after the constructor and the showOver that follows
        // it. With the field as context, the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
    }
};

} // namespace

void ItemProfile::SelectUnit(QObject *context, EdititemService *service)
{
    QWidget *window = windowOf(context);
    // Without a window or a service nothing opens.
    if (window && service)
        (new SelectUnitSheet(window, service))->showOver();
}

void ItemProfile::AddNewUnit(QObject *context, EdititemService *service)
{
    QWidget *window = windowOf(context);
    if (window && service)
        (new NewUnitSheet(window, service))->showOver();
}
