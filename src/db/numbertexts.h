// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QString>

#include <bit>

// The texts of the numbers of one long list or report. Most numbers come back
// many times; their rows then share one text instead of each writing its own.
// `Format` is the one formatter of the text (TextForm::amount, TextForm::ofReal).
template<QString (*Format)(double)>
class NumberTexts
{
public:
    QString text(double value)
    {
        // By the bits, so -0.0 and 0.0 stay apart as their texts are.
        const quint64 key = std::bit_cast<quint64>(value);
        auto it = m_texts.constFind(key);
        if (it != m_texts.cend())
            return it.value();
        QString text = Format(value);
        if (m_texts.size() < kMostTexts)
            m_texts.insert(key, text);
        return text;
    }

private:
    static constexpr qsizetype kMostTexts = 1 << 16;
    QHash<quint64, QString> m_texts;
};
