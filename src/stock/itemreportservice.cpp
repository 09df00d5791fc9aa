// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemreportservice.h"
#include "stocklog.h"

#include <bustopics.h>
#include <eventbus.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace {


} // namespace

ItemReportService::ItemReportService(QObject *parent)
    : StockReportService(parent)
{
}

void ItemReportService::showReport()
{
    const QPointer<ItemReportService> self(this);
    EventBus::subscribe(BusTopics::showReport, this, [self](const QString &message) {
        if (!self || self->isDisposed() || message.isEmpty())
            return;
        const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
        if (!document.isObject()) {
            qCDebug(lcStock) << "showReport: not a JSON object";
            return;
        }
        const QJsonObject request = document.object();
        self->get(request.value(QStringLiteral("stock")).toString(),
                  request.value(QStringLiteral("filter")).toString()); // not awaited
        EventBus::removeAll(BusTopics::showReport);
        if (self)
            self->showReport();
    });
}

QCoro::Task<> ItemReportService::get(QString stock, QString filter)
{
    isLoading = true;
    this->filter = filter;
    takeRows({});
    // A failed read leaves the report empty.
    takeRows(SQLHelper::getAllItemsData(Session::businessId, stock));
    LoadData(); // not awaited
    notifyListeners();
    co_return;
}

QCoro::Task<> ItemReportService::generateExampleDocument()
{
    if (printable()) {
        UiBridge::showProgress(S::of().please_wait());
        ParentClass::pdfList = shownRowList();
        EventBus::publish(BusTopics::stockReport, stockReportMessage());
        UiBridge::hideProgress();
    }
    notifyListeners();
    co_return;
}

QString ItemReportService::titleOf(const QString &filter)
{
    if (filter == QLatin1String("in"))
        return S::of().stock_in_report();
    if (filter == QLatin1String("out"))
        return S::of().stock_out_report();
    return S::of().stock_report();
}

QString ItemReportService::stockReportMessage() const
{
    // No one reads "list": the listed moves' ids are enough to tell it.
    QStringList ids;
    ids.reserve(shownRows.size());
    for (int at : shownRows)
        ids.append(allRows.at(at).id);
    const auto member = [](const char *key, const QString &value) {
        return TextForm::jsonString(QString::fromLatin1(key)) + u':' + TextForm::jsonString(value);
    };
    // In this order; QJsonObject would sort the keys.
    return QStringLiteral("{")
           + QStringList{member("title", QStringLiteral("allReport")),
                         member("list", ids.join(u',')),
                         QStringLiteral("\"bool\":false"),
                         member("tvGot", tvGot),
                         member("tvGave", tvGave),
                         member("fill", fillText()),
                         member("startDate", startDate),
                         member("endDate", endDate)}
                 .join(u',')
           + QStringLiteral("}");
}
