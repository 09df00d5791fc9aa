// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class CatalogueFile;

// What each locale's catalogue must hold, kept beside the catalogues so that a
// key dropped or added by accident fails the build:
//
//   {"locales": {"ur": {"keys": "english", "missing": ["iny"], "count": 1075,
//                       "englishReadKeys": 226}},
//    "noValue": ["google_maps_key"]}
//
// "keys" is the set the catalogue is drawn from (every English key, or the read
// keys); "missing" lists the keys of that set it must not hold; "count" is the
// number of keys it holds; the optional "englishReadKeys" is how many read keys
// carry the English text unchanged. A key under "noValue" has an empty text
// wherever it stands.
class KeySetFile
{
public:
    bool load(const QString &path);

    const QStringList &errors() const { return m_errors; }

    // The faults of one resolved catalogue against its locale's key set.
    QStringList check(const CatalogueFile &catalogue, const CatalogueFile &english,
                      const QStringList &readKeys) const;
    // The faults of any catalogue, English included, against "noValue".
    QStringList checkNoValue(const CatalogueFile &catalogue) const;

private:
    struct KeySet
    {
        bool fromReadKeys = false;
        QStringList missing;
        qsizetype count = -1;
        qsizetype englishReadKeys = -1;
    };

    void error(const QString &message);

    QString m_path;
    QHash<QString, KeySet> m_locales;
    QStringList m_noValue;
    QStringList m_errors;
};
