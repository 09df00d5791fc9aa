// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitappbar.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "kiticons.h"
#include "kitstyle.h"

#include <parentclass.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
// Builds a fixed-height bar from a row of child widgets and paints its background and shadow line
// by hand behind them. The constructor fixes the order of the row: close control, stretching
// title, then a spacer and a divider. The accent flag and the corner radius are only stored by
// their setters, and the repaint they request reads them. The title label itself holds the title
// text, so there is no second copy to keep in step.
constexpr int s_height = 55;
constexpr int s_elevation = 1;
constexpr int s_controlWidth = 52;
}

KitAppBar::KitAppBar(const QString &title, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kitAppBar"));
    setFixedHeight(s_height + s_elevation);
    setAttribute(Qt::WA_StyledBackground, false);

    auto *layout = new QHBoxLayout(this);
    // The bottom margin keeps the children out of the shadow strip: of the 56 pixels of height
    // they get the upper 55.
    layout->setContentsMargins(0, 0, 0, s_elevation);
    layout->setSpacing(0);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("kitAppBarClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(KitIcons::icon(QStringLiteral("close"), ColorClass::color(ColorClass::appbarInk)));
    m_close->setIconSize(QSize(24, 24));
    m_close->setFixedSize(s_controlWidth, s_height);
    KitStyle::iconButton(m_close);
    // The callback may be empty, and a click then does nothing.
    connect(m_close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    layout->addWidget(m_close);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("kitAppBarTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(CommonHelper::font(ParentClass::changeSize(16), QFont::Bold));
    KitStyle::tint(m_title, KitStyle::iconInk());
    layout->addWidget(m_title, 1);

    // Room as wide as the close control keeps the title in the true middle;
    // the divider closes the bar at its very end, where the next pane starts.
    m_balance = new QWidget(this);
    // The spacer's 51 pixels and the divider's 1 add up to the close control's 52.
    m_balance->setFixedWidth(s_controlWidth - 1);
    layout->addWidget(m_balance);
    m_divider = new QFrame(this);
    m_divider->setObjectName(QStringLiteral("kitAppBarDivider"));
    m_divider->setFixedWidth(1);
    KitStyle::rule(m_divider);
    layout->addWidget(m_divider);
}

void KitAppBar::setAccent()
{
    m_accent = true;
    // Hidden widgets take no room in the layout, so the title then spans the whole bar and stays
    // centred.
    m_close->hide();
    m_balance->hide();
    m_divider->hide();
    KitStyle::tint(m_title, ColorClass::color(ColorClass::white));
    update();
}

void KitAppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString KitAppBar::title() const
{
    return m_title->text();
}

void KitAppBar::setTopCornerRadius(int radius)
{
    m_topRadius = radius;
    update();
}

void KitAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    // The rounded shape is taller than the bar by the radius, so that its lower corners fall
    // outside and the intersection cuts them off. With a radius of 12 it is 67 high, the lower
    // curves start at 55, and the bar's bottom edge stays square.
    bar.addRoundedRect(QRectF(0, 0, width(), s_height + m_topRadius), m_topRadius, m_topRadius);
    QPainterPath body;
    body.addRect(QRectF(0, 0, width(), s_height));
    painter.fillPath(bar.intersected(body),
                     ColorClass::color(m_accent ? ColorClass::accent : ColorClass::appbarLight));
    QLinearGradient shade(0, s_height, 0, s_height + s_elevation);
    QColor shadow = ColorClass::color(ColorClass::black);
    shadow.setAlpha(40);
    shade.setColorAt(0, shadow);
    shadow.setAlpha(0);
    shade.setColorAt(1, shadow);
    painter.fillRect(QRect(0, s_height, width(), s_elevation), shade);
}
