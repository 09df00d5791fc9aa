// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "countrycodechip.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "commonservice.h"
#include "countryflag.h"
#include "kiticons.h"
#include "kitstyle.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace {
// Draws a flag, a dial code and a down-arrow in one row and keeps them in step with a
// CommonService. These measures feed both the size hint and the painting, so the two must add them
// up in the same order. A change of the service triggers a new layout and a repaint, and the
// values are read from it again each time.
constexpr int s_leadGap = 10;
constexpr QSize s_flagSize(35, 30);
constexpr int s_gap = 5;
constexpr int s_arrowSize = 20;
constexpr int s_textSize = 16;
} // namespace

CountryCodeChip::CountryCodeChip(CommonService *service, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("countryCodeChip"));
    setCursor(Qt::PointingHandCursor);
    setFont(CommonHelper::font(s_textSize));
    setService(service);
}

void CountryCodeChip::setService(CommonService *service)
{
    // Drops only the connections from the old service to this chip, so a replaced service can no
    // longer trigger it. Null is accepted and leaves the chip on its fallback values.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service)
        connect(m_service, &CommonService::changed, this, [this] {
            // A new dial code can be wider or narrower, so the layout has to ask for the size hint
            // again before the repaint is enough.
            updateGeometry();
            update();
        });
    updateGeometry();
    update();
}

CommonService *CountryCodeChip::service() const
{
    return m_service;
}

QString CountryCodeChip::shownDialCode() const
{
    // The QPointer turns null when the service is destroyed; the fallback matches the values a new
    // CommonService starts with.
    return m_service ? m_service->dialCode() : QStringLiteral("+92");
}

QString CountryCodeChip::shownIsoCode() const
{
    return m_service ? m_service->isoCode() : QStringLiteral("PK");
}

QSize CountryCodeChip::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(shownDialCode());
    // Apart from the text this adds up to 79, so a code 30 pixels wide asks for 109 by 40.
    return QSize(s_leadGap + s_flagSize.width() + s_gap + textWidth + s_gap + s_arrowSize + 4,
                 qMax(40, s_flagSize.height() + 10));
}

void CountryCodeChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    const qreal ratio = devicePixelRatioF();
    // Laid out left to right in logical terms, mirrored for right-to-left.
    auto place = [this](int x, int y, int w, int h) {
        // In a right-to-left chip 109 wide, the flag at x 10 with width 35 moves to x 64.
        return QStyle::visualRect(layoutDirection(), rect(), QRect(x, y, w, h));
    };

    int x = s_leadGap;
    painter.drawPixmap(place(x, middle - s_flagSize.height() / 2, s_flagSize.width(),
                             s_flagSize.height()),
                       CountryFlag::pixmap(shownIsoCode(), s_flagSize, ratio));
    x += s_flagSize.width() + s_gap;

    const QString code = shownDialCode();
    const int textWidth = QFontMetrics(font()).horizontalAdvance(code);
    painter.setPen(KitStyle::ink());
    painter.setFont(font());
    // "+92" reads left to right in every language.
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::LeftToRight);
    painter.drawText(QRectF(place(x, 0, textWidth, height())), code, option);
    x += textWidth + s_gap;

    painter.drawPixmap(place(x, middle - s_arrowSize / 2, s_arrowSize, s_arrowSize),
                       KitIcons::pixmap(QStringLiteral("arrow_down"),
                                        ColorClass::color(ColorClass::accent), s_arrowSize, ratio));
    // Painted last so that the frame lies on top of the row.
    if (hasFocus())
        KitStyle::paintFocusFrame(&painter, QRectF(rect()), 6);
}
