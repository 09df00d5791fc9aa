// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QImage>
#include <QProcess>
#include <QWidget>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

// The written documents read back through poppler's tools.
namespace PdfTools {

// The tool's output; on a failure a "<program failed: ...>" line that tells why.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdftotext's words made comparable with ours: presentation forms folded, direction marks dropped.
inline QString comparable(const QString &text)
{
    QString out = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    out.remove(marks);
    return out;
}

// The text of pages `first` to `last` (all when 0), laid out as printed:
// a table's row is one line.
inline QString text(const QString &path, int first = 0, int last = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    arguments << path << QStringLiteral("-");
    return comparable(run(QStringLiteral("pdftotext"), arguments));
}

// The texts of page `page` without the layout: in reading order, where
// right-to-left words come back whole, or `raw` in the order they were drawn.
inline QString pageText(const QString &path, int page, bool raw = false)
{
    QStringList arguments = {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                             QString::number(page), path, QStringLiteral("-")};
    if (raw)
        arguments.prepend(QStringLiteral("-raw"));
    return comparable(run(QStringLiteral("pdftotext"), arguments));
}

// The text of each page, first to last.
inline QStringList pages(const QString &path)
{
    QStringList out = text(path).split(u'\f');
    if (!out.isEmpty() && out.constLast().trimmed().isEmpty())
        out.removeLast();
    return out;
}

// One field of pdfinfo, such as "Title" or "Pages".
inline QString info(const QString &path, const QString &field)
{
    const QStringList lines = run(QStringLiteral("pdfinfo"), {path}).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

inline int pageCount(const QString &path)
{
    return info(path, QStringLiteral("Pages")).toInt();
}

// The first of `expected` missing from `text` in that order; empty when all follow.
inline QString firstOutOfOrder(const QString &text, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &piece : expected) {
        const qsizetype found = text.indexOf(piece, at);
        if (found < 0)
            return piece;
        at = found + piece.size();
    }
    return QString();
}

// A word of a page where pdftotext finds it: right-to-left letters come
// one by one, each at its own place.
struct Word
{
    QString text;
    QRectF box;
};

// The words of page `page` with their boxes, as pdftotext's -bbox lists them.
inline QList<Word> words(const QString &path, int page = 1)
{
    const QString listed = run(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(listed); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.append({comparable(text), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

inline bool isRightToLeftLetter(QChar c)
{
    return c.script() == QChar::Script_Arabic || c.script() == QChar::Script_Hebrew;
}

// The printed line of the first word equal to `probe`, its words left to right.
inline QList<Word> lineOf(const QList<Word> &all, const QString &probe)
{
    const auto found = std::find_if(all.begin(), all.end(), [&probe](const Word &w) { return w.text == probe; });
    if (found == all.end())
        return {};
    const QRectF band = found->box;
    QList<Word> line;
    for (const Word &w : all) {
        if (w.box.center().y() >= band.top() && w.box.center().y() <= band.bottom())
            line.append(w);
    }
    std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
    return line;
}

// The line as it reads from left to right on the page: its words joined by blanks.
inline QString printed(const QList<Word> &line)
{
    QStringList texts;
    for (const Word &w : line)
        texts.append(w.text);
    return texts.join(u' ');
}

// Whether the line's right-to-left letters stand, on the page, after an
// opening bracket and before the closing one that follows it.
inline bool bracketsEncloseRightToLeft(const QList<Word> &line)
{
    qsizetype open = -1;
    qsizetype close = -1;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QString &text = line.at(i).text;
        if (text.contains(u'(') && open < 0)
            open = i;
        if (text.contains(u')'))
            close = i;
        if (std::any_of(text.begin(), text.end(), isRightToLeftLetter)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return open >= 0 && first > open && last < close;
}

// Renders page `page` at `dpi` into `pngBase`.png.
inline bool render(const QString &path, int page, const QString &pngBase, int dpi = 100)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                   QString::number(page), QStringLiteral("-singlefile"), path, pngBase});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// Whether the preview shows a page yet: the header bar's colour is drawn.
inline bool showsAPage(QWidget *view)
{
    const QImage image = view->grab().toImage();
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 60 && c.green() < 110 && c.blue() < 70)
                return true;
        }
    }
    return false;
}

} // namespace PdfTools
