// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QWidget>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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
