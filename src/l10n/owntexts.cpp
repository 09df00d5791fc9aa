// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "owntexts.h"

#include "intl.h"
#include "l10nlog.h"

#include <QFile>
#include <QHash>

namespace {

// Looks up texts by key in one tab-separated resource file per locale. A request takes the short
// form of the default locale, searches that locale's table, and moves on to English and then to
// the key itself when it finds nothing. Tables are parsed on first use and kept in one static
// hash, so later requests read no file.
const QStringList &codes()
{
    static const QStringList list{QStringLiteral("en"), QStringLiteral("ur"), QStringLiteral("az"),
                                  QStringLiteral("ps"), QStringLiteral("pa"), QStringLiteral("fa"),
                                  QStringLiteral("ar")};
    return list;
}

using Table = QHash<QString, QString>;

// Read once per locale, on first use: the files are small and never change
// while the program runs.
Table readTable(const QString &code)
{
    Table table;
    QFile file(QStringLiteral(":/l10n/owntexts/%1.tsv").arg(code));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcL10n) << "no own texts for" << code;
        return table;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // -1 means no tab, 0 an empty key; such a line is skipped and the rest of the file still
        // counts.
        if (tab <= 0) {
            qCWarning(lcL10n) << "an own text line without a key in" << code;
            continue;
        }
        QString value = line.mid(tab + 1);
        value.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        table.insert(line.left(tab), value);
    }
    return table;
}

// The reference points into the static hash, and adding another locale may move the tables, so
// copy values out at once, as textIn and keys do. A file that fails to open leaves an empty table,
// so it is warned about once.
const Table &tableFor(const QString &code)
{
    static QHash<QString, Table> tables;
    auto it = tables.find(code);
    if (it == tables.end())
        it = tables.insert(code, readTable(code));
    return it.value();
}

} // namespace

QString OwnTexts::textIn(const QString &localeCode, const QString &key)
{
    return tableFor(localeCode).value(key);
}

QString OwnTexts::text(const QString &key)
{
    const QString code = Intl::shortLocale(Intl::defaultLocale());
    QString value = codes().contains(code) ? textIn(code, key) : QString();
    // Empty covers a locale outside codes(), a key the table lacks and a key with no text after
    // its tab.
    if (value.isEmpty())
        value = textIn(QStringLiteral("en"), key);
    if (value.isEmpty()) {
        qCWarning(lcL10n) << "own text missing:" << key;
        return key;
    }
    return value;
}

QString OwnTexts::text(const QString &key, const QString &arg)
{
    return text(key).arg(arg);
}

QStringList OwnTexts::localeCodes()
{
    return codes();
}

QStringList OwnTexts::keys(const QString &localeCode)
{
    QStringList list = tableFor(localeCode).keys();
    // A hash has no fixed key order; sorted lists can be compared between locales.
    list.sort();
    return list;
}
