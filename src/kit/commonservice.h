// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <countrymodel.h>
#include <notifier.h>

#include <QList>
#include <QObject>
#include <QString>

// The country picker's selection and the rows its dialog shows. The root owns
// one for the whole run; every country-code chip follows it.
//
// The lists are not copies: after setData both point at ParentClass::list,
// which the catalogue refills in place; a search points countryList at a list
// of its own, an emptied search at ParentClass::Fulllist.
class CommonService : public Notifier
{
    Q_OBJECT

public:
    explicit CommonService(QObject *parent = nullptr);

    // The dial code that phone forms put before the typed number; every pick
    // writes it. "+92" until the first pick of the run.
    static inline QString dialCodeGlobal = QStringLiteral("+92");

    const QList<CountryModel> &countryList() const { return *m_countryList; }
    const QList<CountryModel> &allCountries() const { return *m_allCountries; }
    QString dialCode() const { return m_dialCode; }
    QString isoCode() const { return m_isoCode; }

    void setData();
    void filterSearchResults(const QString &text);
    void setCountryCode(const QString &dialCode, const QString &isoCode);
    // A country shown, not picked: dialCodeGlobal stays as it is.
    void showCountryCode(const QString &dialCode, const QString &isoCode);

private:
    QList<CountryModel> m_ownList;
    QList<CountryModel> m_ownAll;
    QList<CountryModel> m_filtered;
    const QList<CountryModel> *m_countryList = &m_ownList;
    const QList<CountryModel> *m_allCountries = &m_ownAll;
    QString m_dialCode = QStringLiteral("+92");
    QString m_isoCode = QStringLiteral("PK");
};
