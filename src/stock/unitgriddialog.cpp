// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "unitgriddialog.h"

#include "allstockservice.h"
#include "itemcolors.h"
#include "unitgrid.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kiticons.h>
#include <kitpresenter.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <s.h>

#include <QCoro/QCoroSignal>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dialog takes two fifths of the window's width.
constexpr double kGridWidthShare = 0.4;
// Serves twice: as the card's inner side margin and as the least gap kept between the card and the
// window's edges.
constexpr int kGridMargin = 20;

// The card holds a title, the scrolling tiles and a check button, and only a picked tile reaches
// the service. The base class supplies the card and the closing; this class paints the veil and
// sizes the card from the height the tiles need.
class GridDialog : public OverlayDialog
{
public:
    GridDialog(QWidget *window, AllStockService *service, UnitGridDialog::Twin twin)
        : OverlayDialog(window)
        , m_service(service)
        , m_veil(twin == UnitGridDialog::Twin::ItemPicker ? ColorClass::color(ItemColors::pickerVeil)
                                                          : KitStyle::veil())
    {
        setObjectName(QStringLiteral("unitGridDialog"));
        setAttribute(Qt::WA_DeleteOnClose);
        QFrame *card = this->card();
        KitStyle::card(card, 12);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(kGridMargin, 18, kGridMargin, 10);
        layout->setSpacing(14);

        QLabel *title = CommonHelper::CommonTextbold(S::of().select_unit(), KitStyle::titleInk(), 18, card);
        title->setObjectName(QStringLiteral("unitGridTitle"));
        title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        layout->addWidget(title);

        m_scroll = new QScrollArea(card);
        m_scroll->setObjectName(QStringLiteral("unitGridScroll"));
        // The grid follows the viewport's width, from which its columns and height are worked out,
        // so only vertical scrolling is needed.
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        KitStyle::list(m_scroll);
        m_grid = new UnitGrid;
        m_grid->setUnits(service->unitList, service->selectedUnit);
        m_scroll->setWidget(m_grid);
        layout->addWidget(m_scroll, 1);

        auto *actions = new QHBoxLayout;
        actions->addStretch();
        auto *check = new QToolButton(card);
        check->setObjectName(QStringLiteral("unitGridCheck"));
        check->setIcon(KitIcons::icon(QStringLiteral("check"), ColorClass::color(ItemColors::unitCheck), 28));
        check->setIconSize(QSize(28, 28));
        KitStyle::iconButton(check);
        check->setToolTip(S::of().ok());
        actions->addWidget(check);
        layout->addLayout(actions);

        connect(check, &QToolButton::clicked, this, &OverlayDialog::reject);
        connect(m_grid, &UnitGrid::unitPicked, this, [this](const ItemModel &unit) {
            // Copied to a local first, so that nothing after accept() reads a member of the
            // closing dialog. The pointer turns null if the service is destroyed meanwhile, and
            // the pick is then dropped.
            const QPointer<AllStockService> service = m_service;
            accept();
            if (service)
                service->selectUnit(unit);
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_veil);
    }

    QRect cardGeometry() const override
    {
        // The scroll area is null until the constructor makes it; a geometry request before that
        // gets the base class's placement.
        if (!m_scroll || !card()->layout())
            return OverlayDialog::cardGeometry();
        const int width = qMin(int(this->width() * kGridWidthShare), this->width() - 2 * kGridMargin);
        const int gridWidth = width - 2 * kGridMargin;
        // What the card needs besides the tiles: title, button row, spacings and margins.
        const int chrome = card()->layout()->sizeHint().height() - m_scroll->sizeHint().height();
        const int wanted = chrome + m_grid->heightForWidth(gridWidth) + 4;
        // In a window of 1000 by 700 the card is 400 wide and the grid 360. A wanted height of 500
        // is kept and centred at (300, 100); one of 900 is cut to 660 and the tiles scroll.
        const int height = qMin(wanted, this->height() - 2 * kGridMargin);
        return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }

private:
    // Guarded, since the dialog does not own the service and may outlast it.
    QPointer<AllStockService> m_service;
    QColor m_veil;
    QScrollArea *m_scroll = nullptr;
    UnitGrid *m_grid = nullptr;
};

} // namespace

QCoro::Task<> UnitGridDialog::open(AllStockService *service, Twin twin)
{
    QWidget *window = KitPresenter::rootWindow();
    if (!service || !window)
        co_return;
    // The dialog deletes itself on closing, so it is held by a guarded pointer and not touched
    // after the await.
    const QPointer<GridDialog> dialog(new GridDialog(window, service, twin));
    dialog->showOver();
    co_await qCoro(dialog.data(), &OverlayDialog::finished);
}
