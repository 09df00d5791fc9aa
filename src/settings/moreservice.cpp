// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"
#include "currencylistmodel.h"

#include <backrule.h>
#include <colorclass.h>
#include <session.h>
#include <sqlhelper.h>

#include <s.h>

MoreService::MoreService(QObject *parent)
    : Notifier(parent)
    , m_currencyModel(new CurrencyListModel(this))
{
}

/*!
    The currency rows first: the business currency's country is looked up in
    them. The backup state is read once here, so an upload finished from the
    Backup pane shows on the row only when the section opens again.
*/
QCoro::Task<> MoreService::resume()
{
    const QPointer<MoreService> self(this);
    co_await getCurrencyList();
    if (!self)
        co_return;

    // -1 is a count that failed: only a true 0 says everything is uploaded.
    if (SQLHelper::getCountOfNotSynced() == 0) {
        backupStatus = QStringLiteral(" (") + S::of().success() + QStringLiteral(")");
        backupStatusColor = ColorClass::color(ColorClass::backedUp);
    } else {
        backupStatus = QStringLiteral(" (Not Successful)");
        backupStatusColor = ColorClass::color(ColorClass::notBackedUp);
    }

    const QList<QVariantMap> business = SQLHelper::getBusinessDetails(Session::businessId);
    if (!business.isEmpty()) {
        const QVariant currency = business.first().value(QStringLiteral("currency"));
        businessCurrency = currency.isNull() ? QString() : currency.toString();
        if (businessCurrency.isEmpty()) {
            countryCode = QStringLiteral("PK");
        } else {
            for (const CurrencyModel &row : std::as_const(currencyList)) {
                if (businessCurrency.contains(row.name, Qt::CaseSensitive)) {
                    countryCode = row.isoCode;
                    break;
                }
            }
        }
    }
    notifyListeners();
}

void MoreService::setVisible()
{
    visibleSettings = true;
    visibleHelpSupport = false;
    visibleBackup = false;
    visibleAboutUs = false;
    notifyListeners();
}

void MoreService::setVisiblehelpSupport()
{
    visibleSettings = false;
    visibleHelpSupport = true;
    visibleBackup = false;
    visibleAboutUs = false;
    notifyListeners();
}

void MoreService::showbackUp()
{
    visibleSettings = false;
    visibleHelpSupport = false;
    visibleBackup = true;
    visibleAboutUs = false;
    notifyListeners();
}

void MoreService::setVisibleAboutUS()
{
    visibleSettings = false;
    visibleHelpSupport = false;
    visibleBackup = false;
    visibleAboutUs = true;
    notifyListeners();
}

bool MoreService::backRequested()
{
    return BackRule::allowsExit(lastBackPress);
}
