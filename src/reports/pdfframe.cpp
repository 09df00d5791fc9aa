// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfframe.h"
#include "reportslog.h"

#include <QPainter>
#include <QStandardPaths>

PdfFrame::Inputs PdfFrame::readInputs(const QString &)
{
    return {};
}

QString PdfFrame::phoneLine(const QString &stored, const QString &loginPhone)
{
    return stored.isEmpty() ? loginPhone : stored;
}

PdfFrame::PdfFrame(Document document, Inputs inputs)
    : m_document(std::move(document))
    , m_inputs(std::move(inputs))
{
}

PdfFrame::~PdfFrame() = default;

QColor PdfFrame::barColour() { return QColor::fromRgba(0xFFFF5722); }
QColor PdfFrame::secondaryColour() { return QColor::fromRgba(0xFF9E9E9E); }
QColor PdfFrame::bandColour() { return QColor::fromRgba(0xFFBDBDBD); }
QColor PdfFrame::getColour() { return QColor::fromRgba(0xFFF44336); }
QColor PdfFrame::giveColour() { return QColor::fromRgba(0xFF4CAF50); }
QColor PdfFrame::zeroColour() { return QColor::fromRgba(0xFF9494B8); }

QFont PdfFrame::font(qreal size, bool bold)
{
    QFont f;
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

qreal PdfFrame::textHeight(const QString &, const TextStyle &style, qreal)
{
    return style.size * 1.2;
}

void PdfFrame::drawText(QPainter &painter, const QRectF &box, const QString &text, const TextStyle &style)
{
    painter.setFont(font(style.size, style.bold));
    painter.setPen(style.colour);
    painter.drawText(box, int(style.align), text);
}

QList<qreal> PdfFrame::columns(qreal width, const QList<int> &parts)
{
    int total = 0;
    for (int p : parts)
        total += p;
    QList<qreal> widths;
    for (int p : parts)
        widths.append(total ? width * p / total : 0);
    return widths;
}

void PdfFrame::drawCellBorders(QPainter &painter, const QRectF &box, const QList<qreal> &)
{
    painter.drawRect(box);
}

QString PdfFrame::money(double value) const
{
    return m_inputs.currencyPrefix + QString::number(qAbs(value));
}

void PdfFrame::addSpace(qreal height)
{
    addBlock(height, {});
}

void PdfFrame::addBlock(qreal height, Paint paint, bool keepWithNext)
{
    m_blocks.append({height, std::move(paint), keepWithNext});
}

void PdfFrame::addClosingLine(qreal size)
{
    addSpace(size);
}

qreal PdfFrame::bodyTop() const
{
    return kBarHeight + 20;
}

qreal PdfFrame::bodyBottom() const
{
    return kPageHeight - kBarHeight - 20;
}

std::optional<PdfFrame::Output> PdfFrame::write()
{
    qCDebug(lcReports) << "report documents are not written yet";
    return std::nullopt;
}

std::optional<PdfFrame::Output> PdfFrame::render()
{
    return std::nullopt;
}

QString PdfFrame::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
