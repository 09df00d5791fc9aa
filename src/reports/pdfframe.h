// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "pdfrtl.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;
class QImage;
class QTextLayout;

// The frame every report document is built on: A4 pages at 72 dpi with the
// header and footer bars on each, a body that flows as blocks of measured
// height over as many pages as it needs, the closing line, the file.
// A document adds only its body.
class PdfFrame
{
public:
    static constexpr qreal kPageWidth = 595.28;
    static constexpr qreal kPageHeight = 841.89;
    static constexpr qreal kBarHeight = 70;

    enum class PathKept { Preference, Caller, NoFile };

    struct Document
    {
        QString title;          // the PDF's title entry
        QString filePrefix;     // the file is prefix + epoch ms + ".pdf"
        PdfRtl::Class nameClass = PdfRtl::Class::N1;
        std::optional<PdfRtl::Class> phoneClass = PdfRtl::Class::P1; // none: always left to right
        PathKept path = PathKept::Preference;
        qreal phoneSize = 16;   // the header's phone line
        qreal installSize = 16; // the footer's "Install"
    };

    // Read once at the start of a generation.
    struct Inputs
    {
        QString businessName;   // preference `username`
        QString businessPhone;  // the header's phone line
        QString today;          // "dd MMM yy", English
        QString stamp;          // "hh:mm aa | dd MMM yy", English
        QString currencyPrefix; // the process-wide prefix, ends in a blank
    };
    static Inputs readInputs(const QString &businessId);
    // The same for the current business (Session::businessId).
    static Inputs readInputs();
    // Digits only, a leading "92" made "0"; the login phone when `stored` is empty.
    static QString phoneLine(const QString &stored, const QString &loginPhone);

    PdfFrame(Document document, Inputs inputs);
    ~PdfFrame();

    const Inputs &inputs() const { return m_inputs; }

    // Colours of the documents.
    static QColor barColour();       // 0xFFFF5722
    static QColor secondaryColour(); // 0xFF9E9E9E
    static QColor bandColour();      // 0xFFBDBDBD
    static QColor getColour();       // 0xFFF44336, positive balances
    static QColor giveColour();      // 0xFF4CAF50, negative balances
    static QColor zeroColour();      // 0xFF9494B8
    static QColor paleBandColour();  // 0xFFEEEEEE, a day's row
    static QColor noteColour();      // 0xFF37474F, a day's entry count
    // A balance's colour by its sign: get for positive, give for negative, else `zero`.
    static QColor balanceColour(double value, const QColor &zero = zeroColour());

    // The documents' face (the asset font, Noto Sans Arabic behind it).
    static QFont font(qreal size, bool bold = false);

    struct TextStyle
    {
        qreal size = 16;
        bool bold = false;
        QColor colour = Qt::black;
        // AlignLeft is meant absolutely (AlignLeft | AlignAbsolute), whatever the direction.
        Qt::Alignment align = Qt::AlignLeft;
        bool rtl = false;
        int maxLines = 0; // 0: no limit
    };
    static TextStyle style(qreal size, bool bold = false, const QColor &colour = Qt::black,
                           Qt::Alignment align = Qt::AlignLeft, bool rtl = false, int maxLines = 0);
    // A text wrapped into a width once: measured when its block is added and
    // painted from the same layout, so that shaping is done once per text.
    class LaidText
    {
    public:
        LaidText() = default;
        qreal height() const { return m_height; }
        bool isEmpty() const { return !m_layout; }
        // Painted into `box` (its top, bottom or middle by the style's alignment).
        void draw(QPainter &painter, const QRectF &box) const;

    private:
        friend class PdfFrame;
        std::shared_ptr<const QTextLayout> m_layout;
        QColor m_colour;
        Qt::Alignment m_align;
        qreal m_height = 0;
    };
    static LaidText layText(const QString &text, const TextStyle &style, qreal width);
    // The same, shaped once per document: a text met again in the same
    // style and width (an amount, a time, a caption) shares its layout.
    LaidText lay(const QString &text, const TextStyle &style, qreal width);
    // Height of `text` wrapped into `width`, and its painting into `box`.
    static qreal textHeight(const QString &text, const TextStyle &style, qreal width);
    static void drawText(QPainter &painter, const QRectF &box, const QString &text,
                         const TextStyle &style);
    // Width of `text` on one line, unwrapped.
    static qreal textWidth(const QString &text, const TextStyle &style);
    // Column widths of `width` divided in `parts` (the 18-part and 9:3:3:3 grids).
    static QList<qreal> columns(qreal width, const QList<int> &parts);
    // 1-point black borders around `box` and between its columns.
    static void drawCellBorders(QPainter &painter, const QRectF &box, const QList<qreal> &columns);

    // Money: the prefix and the magnitude in "#,##0.###"; zero gives the prefix and "0".
    QString money(double value) const;

    // ---- The body's flow ----
    using Paint = std::function<void(QPainter &painter, const QRectF &box)>;
    void addSpace(qreal height);
    // A block is never split across pages; `keepWithNext` puts it on the page of the next block.
    void addBlock(qreal height, Paint paint, bool keepWithNext = false);
    // "Report Generated : " and the stamp, black bold, 20 in from the left.
    void addClosingLine(qreal size = 12);
    qreal bodyTop() const;    // below the header bar and its space
    qreal bodyBottom() const; // above the footer bar and its space

    // Lays the blocks out, writes the file into the documents folder and
    // records its path where the document keeps it. Nothing on a failure
    // (logged); the bytes are the file's.
    struct Output
    {
        QString path;
        QByteArray bytes;
        int pages = 0;
    };
    std::optional<Output> write();
    // Why the last write() of any document gave nothing, in the user's words
    // (a full disk says so); "" after one that worked.
    static QString lastFailureText();
    // The document without a file.
    std::optional<Output> render();
    // The same pages painted on `device` (a printer), A4 at its resolution.
    // False when the assets are missing or the painter does not start.
    bool paint(QPagedPaintDevice &device);

    // The documents folder (QStandardPaths' documents location).
    static QString documentsFolder();
    // The two assets every document is drawn with.
    static QString fontResource();  // ":/assets/font/roboto.ttf"
    static QString logoResource();  // ":/assets/svg/logoName.svg"

    // The texts of the bars and the closing line.
    static QString footerText();    // "Start Using Tolvarane"
    static QString installText();   // "Install"
    static QString closingText();   // "Report Generated : "

private:
    struct Bars;
    // Null when the assets are missing.
    std::unique_ptr<Bars> layBars() const;
    static void paintBars(QPainter &painter, const Bars &bars);
    // The blocks flowed over the pages; `newPage` starts the next one and
    // paints its bars. Answers the page count.
    int paintBody(QPainter &painter, const std::function<void()> &newPage) const;
    static bool assetsReady(QImage &logo);

    struct Block
    {
        qreal height;
        Paint paint;
        bool keepWithNext;
    };
    Document m_document;
    Inputs m_inputs;
    QList<Block> m_blocks;

public:
    // What a text's layout depends on.
    struct LayoutKey
    {
        QString text;
        qreal size;
        bool bold;
        bool rtl;
        int align;
        int maxLines;
        qreal width;
        bool operator==(const LayoutKey &) const = default;
    };

private:
    QHash<LayoutKey, LaidText> m_laid;
};

size_t qHash(const PdfFrame::LayoutKey &key, size_t seed = 0);
