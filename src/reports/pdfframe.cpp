// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfframe.h"
#include "reportslog.h"

#include <appclock.h>
#include <appsharedpref.h>
#include <commonhelper.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <validation.h>
#include <owntexts.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSvgRenderer>
#include <QTextLayout>

#include <QHashFunctions>

#include <cerrno>
#include <map>
#include <memory>

namespace {

constexpr qreal kBarInset = 10;  // inner space of both bars, and the logo's to the edge
constexpr qreal kBarGap = 20;    // between a bar and the body
constexpr qreal kPageDpi = 72;
constexpr int kLogoPixelsPerPoint = 4; // about 300 dpi

// Texts are measured against a 72 dpi device so that a point is one unit,
// as on the pages themselves.
const QPaintDevice *pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(kPageDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// The asset face is registered once per process; the file is still checked
// at every generation.
QString assetFamily()
{
    static const QString family = [] {
        // The Noto Sans Arabic fallback comes with the kit's bundled faces.
        CommonHelper::addBundledFonts();
        const int id = QFontDatabase::addApplicationFont(PdfFrame::fontResource());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            qCWarning(lcReports) << "the documents' font did not load";
            return QString();
        }
        return families.first();
    }();
    return family;
}

Qt::Alignment absoluteHorizontal(Qt::Alignment align)
{
    Qt::Alignment h = align & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (!h)
        h = Qt::AlignLeft;
    if (h & (Qt::AlignLeft | Qt::AlignRight))
        h |= Qt::AlignAbsolute;
    return h;
}

// The face resolved for the point device once: a layout given a font of
// another resolution copies it and looks its engines up again.
QFont pointFont(qreal size, bool bold)
{
    static std::map<std::pair<qreal, bool>, QFont> fonts;
    const auto known = fonts.find({size, bold});
    if (known != fonts.end())
        return known->second;
    return fonts.emplace(std::pair(size, bold), QFont(PdfFrame::font(size, bold), pointDevice()))
        .first->second;
}

std::unique_ptr<QTextLayout> laidOutText(const QString &text, const PdfFrame::TextStyle &style,
                                         qreal width, qreal *height)
{
    auto layout = std::make_unique<QTextLayout>(text, pointFont(style.size, style.bold),
                                                pointDevice());
    QTextOption option;
    option.setTextDirection(style.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(absoluteHorizontal(style.align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    // A kept layout is painted with the glyphs it was measured with, not shaped again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (int lines = 0; style.maxLines <= 0 || lines < style.maxLines; ++lines) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax<qreal>(width, 0));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    if (height)
        *height = y;
    return layout;
}

QString mediaBox(qreal width, qreal height)
{
    return QStringLiteral("/MediaBox [0 0 %1 %2]").arg(width, 0, 'f', 6).arg(height, 0, 'f', 6);
}

} // namespace

PdfFrame::Inputs PdfFrame::readInputs(const QString &businessId)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime now = AppClock::now();
    Inputs in;
    in.businessName = AppSharedPref::getInfo(QStringLiteral("username"));
    in.businessPhone = phoneLine(SQLHelper::getBusinessPhone(businessId),
                                 AppSharedPref::getInfo(QStringLiteral("phone")));
    in.today = english.toString(now, QStringLiteral("dd MMM yy"));
    in.stamp = english.toString(now, QStringLiteral("hh:mm AP | dd MMM yy"));
    in.currencyPrefix = Session::currencyPrefix;
    return in;
}

PdfFrame::Inputs PdfFrame::readInputs()
{
    return readInputs(Session::businessId);
}

QString PdfFrame::phoneLine(const QString &stored, const QString &loginPhone)
{
    return Validation::localPhone(stored.isEmpty() ? loginPhone : stored);
}

PdfFrame::PdfFrame(Document document, Inputs inputs)
    : m_document(std::move(document))
    , m_inputs(std::move(inputs))
{
}

PdfFrame::~PdfFrame() = default;

size_t qHash(const PdfFrame::LayoutKey &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.size, key.bold, key.rtl, key.align, key.maxLines, key.width);
}

QColor PdfFrame::barColour() { return QColor::fromRgba(0xFFFF5722); }
QColor PdfFrame::secondaryColour() { return QColor::fromRgba(0xFF9E9E9E); }
QColor PdfFrame::bandColour() { return QColor::fromRgba(0xFFBDBDBD); }
QColor PdfFrame::getColour() { return QColor::fromRgba(0xFFF44336); }
QColor PdfFrame::giveColour() { return QColor::fromRgba(0xFF4CAF50); }
QColor PdfFrame::zeroColour() { return QColor::fromRgba(0xFF9494B8); }
QColor PdfFrame::paleBandColour() { return QColor::fromRgba(0xFFEEEEEE); }
QColor PdfFrame::noteColour() { return QColor::fromRgba(0xFF37474F); }

QColor PdfFrame::balanceColour(double value, const QColor &zero)
{
    if (value > 0)
        return getColour();
    if (value < 0)
        return giveColour();
    return zero;
}

PdfFrame::TextStyle PdfFrame::style(qreal size, bool bold, const QColor &colour,
                                    Qt::Alignment align, bool rtl, int maxLines)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.colour = colour;
    s.align = align;
    s.rtl = rtl;
    s.maxLines = maxLines;
    return s;
}

QFont PdfFrame::font(qreal size, bool bold)
{
    // One font of each size and weight: a layout of a font already resolved
    // finds its face without looking it up again.
    static std::map<std::pair<qreal, bool>, QFont> fonts;
    const auto known = fonts.find({size, bold});
    if (known != fonts.end())
        return known->second;
    QFont f;
    // Arabic-script letters fall through to Noto Sans Arabic; the Naskh and
    // Nastaliq faces lose their ligature glyphs in the PDF text layer.
    f.setFamilies({assetFamily(), QStringLiteral("Noto Sans Arabic")});
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return fonts.emplace(std::pair(size, bold), f).first->second;
}

PdfFrame::LaidText PdfFrame::lay(const QString &text, const TextStyle &style, qreal width)
{
    // The colour and the vertical place are the painting's, not the layout's.
    const LayoutKey key{text, style.size, style.bold, style.rtl,
                        int(absoluteHorizontal(style.align)), style.maxLines, width};
    auto known = m_laid.constFind(key);
    if (known == m_laid.cend())
        known = m_laid.insert(key, layText(text, style, width));
    LaidText laid = *known;
    laid.m_colour = style.colour;
    laid.m_align = style.align;
    return laid;
}

PdfFrame::LaidText PdfFrame::layText(const QString &text, const TextStyle &style, qreal width)
{
    LaidText laid;
    laid.m_layout = laidOutText(text, style, width, &laid.m_height);
    laid.m_colour = style.colour;
    laid.m_align = style.align;
    return laid;
}

void PdfFrame::LaidText::draw(QPainter &painter, const QRectF &box) const
{
    if (!m_layout)
        return;
    qreal top = box.top();
    if (m_align & Qt::AlignBottom)
        top = box.bottom() - m_height;
    else if (m_align & Qt::AlignVCenter)
        top = box.top() + (box.height() - m_height) / 2;
    // No save and restore: each one writes the page's whole state again.
    if (painter.pen().color() != m_colour || painter.pen().style() != Qt::SolidLine)
        painter.setPen(m_colour);
    m_layout->draw(&painter, QPointF(box.left(), top));
}

qreal PdfFrame::textHeight(const QString &text, const TextStyle &style, qreal width)
{
    qreal height = 0;
    laidOutText(text, style, width, &height);
    return height;
}

qreal PdfFrame::textWidth(const QString &text, const TextStyle &style)
{
    QTextLayout layout(text, pointFont(style.size, style.bold), pointDevice());
    QTextOption option;
    option.setTextDirection(style.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}

void PdfFrame::drawText(QPainter &painter, const QRectF &box, const QString &text,
                        const TextStyle &style)
{
    layText(text, style, box.width()).draw(painter, box);
}

QList<qreal> PdfFrame::columns(qreal width, const QList<int> &parts)
{
    int total = 0;
    for (int p : parts)
        total += p;
    QList<qreal> widths;
    widths.reserve(parts.size());
    for (int p : parts)
        widths.append(total ? width * p / total : 0);
    return widths;
}

void PdfFrame::drawCellBorders(QPainter &painter, const QRectF &box, const QList<qreal> &columns)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    qreal x = box.left();
    for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
        x += columns.at(i);
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    }
}

QString PdfFrame::money(double value) const
{
    if (value == 0)
        return m_inputs.currencyPrefix + QLatin1Char('0');
    return m_inputs.currencyPrefix + TextForm::decimalPattern(qAbs(value));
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
    const TextStyle style = PdfFrame::style(size, true);
    const QString text = closingText() + m_inputs.stamp;
    const qreal inset = 20;
    const qreal height = textHeight(text, style, kPageWidth - inset);
    addBlock(height, [text, style, inset](QPainter &painter, const QRectF &box) {
        drawText(painter, box.adjusted(inset, 0, 0, 0), text, style);
    });
}

qreal PdfFrame::bodyTop() const
{
    return kBarHeight + kBarGap;
}

qreal PdfFrame::bodyBottom() const
{
    return kPageHeight - kBarHeight - kBarGap;
}

// The bars are the same on every page: laid out once per document.
struct PdfFrame::Bars
{
    QImage logo;
    QRectF logoBox;
    LaidText name;
    QRectF nameBox;
    LaidText phone;
    QRectF phoneBox;
    LaidText invite;
    QRectF inviteBox;
    QRectF installBox;
    LaidText install;
    QRectF installTextBox;
};

std::unique_ptr<PdfFrame::Bars> PdfFrame::layBars() const
{
    auto bars = std::make_unique<Bars>();
    if (!assetsReady(bars->logo))
        return nullptr;

    // Header: name over phone at the left, the logo at the right.
    const QSizeF logoSize = QSizeF(bars->logo.size()) / kLogoPixelsPerPoint;
    bars->logoBox = QRectF(kPageWidth - kBarInset - logoSize.width(),
                           (kBarHeight - logoSize.height()) / 2, logoSize.width(), logoSize.height());
    TextStyle name;
    name.size = 20;
    name.colour = Qt::white;
    name.maxLines = 1;
    name.rtl = PdfRtl::isRtl(m_inputs.businessName, m_document.nameClass);
    TextStyle phone = name;
    phone.size = m_document.phoneSize;
    phone.rtl = m_document.phoneClass && PdfRtl::isRtl(m_inputs.businessPhone, *m_document.phoneClass);
    const qreal textWidthLeft = bars->logoBox.left() - 2 * kBarInset;
    bars->name = layText(m_inputs.businessName, name, textWidthLeft);
    bars->phone = layText(m_inputs.businessPhone, phone, textWidthLeft);
    const qreal nameHeight = bars->name.height();
    const qreal phoneHeight = bars->phone.height();
    const qreal top = (kBarHeight - nameHeight - phoneHeight) / 2;
    bars->nameBox = QRectF(kBarInset, top, textWidthLeft, nameHeight);
    bars->phoneBox = QRectF(kBarInset, top + nameHeight, textWidthLeft, phoneHeight);

    // Footer: the invitation and the white "Install" box, in one row.
    TextStyle footer;
    footer.size = 20;
    footer.colour = Qt::white;
    footer.maxLines = 1;
    TextStyle install = footer;
    install.size = m_document.installSize;
    install.colour = barColour();
    const qreal footerTop = kPageHeight - kBarHeight;
    const QString invite = footerText();
    const qreal inviteWidth = textWidth(invite, footer);
    bars->invite = layText(invite, footer, inviteWidth + 1);
    const qreal inviteHeight = bars->invite.height();
    bars->inviteBox = QRectF(kBarInset, footerTop + (kBarHeight - inviteHeight) / 2,
                             inviteWidth + 1, inviteHeight);
    const qreal pad = 5;
    const qreal installWidth = textWidth(installText(), install) + 1;
    const qreal installHeight = textHeight(installText(), install, installWidth);
    bars->installBox = QRectF(kBarInset + inviteWidth + kBarInset,
                              footerTop + (kBarHeight - installHeight - 2 * pad) / 2,
                              installWidth + 2 * pad, installHeight + 2 * pad);
    bars->installTextBox = bars->installBox.adjusted(pad, pad, -pad, -pad);
    bars->install = layText(installText(), install, bars->installTextBox.width());
    return bars;
}

void PdfFrame::paintBars(QPainter &painter, const Bars &bars)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, 0, kPageWidth, kBarHeight), barColour());
    painter.fillRect(QRectF(0, kPageHeight - kBarHeight, kPageWidth, kBarHeight), barColour());
    painter.drawImage(bars.logoBox, bars.logo);
    bars.name.draw(painter, bars.nameBox);
    bars.phone.draw(painter, bars.phoneBox);
    bars.invite.draw(painter, bars.inviteBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(bars.installBox, 5, 5);
    bars.install.draw(painter, bars.installTextBox);
    painter.restore();
}

/*!
    Checks the font and draws the logo once, as an image: the PDF writer keeps
    one copy of an image for every page, where the logo's paths would be
    written and compressed again on each page (half of a page's drawing).
*/
bool PdfFrame::assetsReady(QImage &logo)
{
    if (!QFile::exists(fontResource()) || assetFamily().isEmpty()) {
        qCWarning(lcReports) << "the documents' font is missing";
        return false;
    }
    // The logo is a compiled-in resource: drawn once per process.
    static const QImage drawn = [] {
        QSvgRenderer svg(logoResource());
        if (!svg.isValid())
            return QImage();
        QImage image(svg.defaultSize() * kLogoPixelsPerPoint, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        return image;
    }();
    if (drawn.isNull()) {
        qCWarning(lcReports) << "the documents' logo is missing";
        return false;
    }
    logo = drawn;
    return true;
}

int PdfFrame::paintBody(QPainter &painter, const std::function<void()> &newPage) const
{
    int pages = 1;
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    const qreal top = bodyTop();
    const qreal bottom = bodyBottom() + 0.01; // rounding of summed heights
    qreal y = top;
    auto nextPage = [&] {
        newPage();
        ++pages;
        y = top;
    };
    const qsizetype count = m_blocks.size();
    for (qsizetype first = 0; first < count;) {
        // A block kept with its next one moves to a new page together with it.
        qsizetype last = first;
        qreal groupHeight = m_blocks.at(first).height;
        while (m_blocks.at(last).keepWithNext && last + 1 < count) {
            ++last;
            groupHeight += m_blocks.at(last).height;
        }
        if (y + groupHeight > bottom && y > top)
            nextPage();
        for (qsizetype i = first; i <= last; ++i) {
            const Block &block = m_blocks.at(i);
            if (y + block.height > bottom && y > top)
                nextPage();
            // A space does not open a continued page.
            if (!block.paint && y == top && pages > 1)
                continue;
            if (block.paint) {
                // The pen and brush put back, not the whole state: a restore
                // writes the transform, pen and brush again for every block.
                block.paint(painter, QRectF(0, y, kPageWidth, block.height));
                painter.setPen(pen);
                painter.setBrush(brush);
            }
            y += block.height;
        }
        first = last + 1;
    }
    return pages;
}

std::optional<PdfFrame::Output> PdfFrame::render()
{
    const std::unique_ptr<Bars> bars = layBars();
    if (!bars)
        return std::nullopt;

    Output out;
    QString roundedBox;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(int(kPageDpi));
        writer.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setTitle(m_document.title);
        writer.setCreator(QStringLiteral("Tolvarane"));

        QPainter painter;
        if (!painter.begin(&writer)) {
            qCWarning(lcReports) << "the document could not be started";
            return std::nullopt;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        // The writer's page box is in whole points (595 x 842); the box is set
        // to the exact A4 size after writing, and the drawing is shifted so
        // that its top stays at the top of that box.
        const QRectF whole = writer.pageLayout().fullRect(QPageLayout::Point);
        roundedBox = mediaBox(whole.width(), whole.height());
        painter.translate(0, whole.height() - kPageHeight);
        paintBars(painter, *bars);
        out.pages = paintBody(painter, [&] {
            writer.newPage();
            painter.resetTransform();
            painter.translate(0, writer.pageLayout().fullRect(QPageLayout::Point).height() - kPageHeight);
            paintBars(painter, *bars);
        });
        painter.end();
    }
    buffer.close();
    // Same length, so the cross-reference offsets stay right.
    const QByteArray from = roundedBox.toLatin1();
    const QByteArray to = mediaBox(kPageWidth, kPageHeight).toLatin1();
    if (from.size() == to.size() && out.bytes.contains(from))
        out.bytes.replace(from, to);
    else
        qCWarning(lcReports) << "the page box was left at" << roundedBox;
    return out;
}

bool PdfFrame::paint(QPagedPaintDevice &device)
{
    const std::unique_ptr<Bars> bars = layBars();
    if (!bars)
        return false;
    // A4 whatever the device was set to; the layout is in points.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&device)) {
        qCWarning(lcReports) << "the printer could not be started";
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = device.logicalDpiX() / kPageDpi;
    const QTransform points = QTransform::fromScale(scale, device.logicalDpiY() / kPageDpi);
    painter.setTransform(points);
    paintBars(painter, *bars);
    paintBody(painter, [&] {
        device.newPage();
        painter.setTransform(points);
        paintBars(painter, *bars);
    });
    return painter.end();
}

namespace {
QString s_lastFailure;

// A write that failed for want of room (no space, the quota, the size a
// file may have) says so. `writeErrno` is errno right after the failed write.
bool noRoomFor(const QFileDevice &file, int writeErrno, const QString &folder, qint64 bytes)
{
    if (file.error() == QFileDevice::ResourceError || writeErrno == ENOSPC || writeErrno == EFBIG
#ifdef EDQUOT
        || writeErrno == EDQUOT
#endif
    )
        return true;
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < bytes;
}
} // namespace

QString PdfFrame::lastFailureText()
{
    return s_lastFailure;
}

std::optional<PdfFrame::Output> PdfFrame::write()
{
    s_lastFailure = OwnTexts::text(QStringLiteral("file_pdf_not_written"));
    auto out = render();
    if (!out)
        return out;
    if (m_document.path == PathKept::NoFile) {
        s_lastFailure.clear();
        return out;
    }

    const QString folder = documentsFolder();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcReports) << "the documents folder could not be made";
        return std::nullopt;
    }
    const QString path = folder + QLatin1Char('/') + m_document.filePrefix
        + QString::number(AppClock::now().toMSecsSinceEpoch()) + QStringLiteral(".pdf");
    // Unbuffered: a short write is seen here, not lost in a buffer flushed at
    // commit (which then reports a cut file as written).
    QSaveFile file(path);
    errno = 0;
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    const bool written = opened && file.write(out->bytes) == out->bytes.size();
    const int writeErrno = errno;
    if (!written || !file.commit() || QFileInfo(path).size() != out->bytes.size()) {
        qCWarning(lcReports) << "the document could not be written:" << file.errorString();
        if (opened && !written)
            file.cancelWriting();
        if (QFileInfo::exists(path) && QFileInfo(path).size() != out->bytes.size())
            QFile::remove(path);
        if (noRoomFor(file, writeErrno, folder, out->bytes.size()))
            s_lastFailure = OwnTexts::text(QStringLiteral("disk_full"));
        return std::nullopt;
    }
    s_lastFailure.clear();
    if (m_document.path == PathKept::Preference)
        AppSharedPref::saveInfo(QStringLiteral("pdfPath"), path);
    out->path = path;
    return out;
}

QString PdfFrame::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString PdfFrame::fontResource() { return QStringLiteral(":/assets/font/roboto.ttf"); }
QString PdfFrame::logoResource() { return QStringLiteral(":/assets/svg/logoName.svg"); }

QString PdfFrame::footerText() { return QStringLiteral("Start Using Tolvarane"); }
QString PdfFrame::installText() { return QStringLiteral("Install"); }
QString PdfFrame::closingText() { return QStringLiteral("Report Generated : "); }
