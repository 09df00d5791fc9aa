// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffupload.h"
#include "uploadbodies.h"
#include "uploadlog.h"

#include <sqlhelper.h>

#include <QDebug>

namespace {

// Holds what differs between the staff tables, so that select, build and send need no branch per
// table. rulesOf picks the entry; select runs one of its two queries, build turns the rows into a
// batch through its body builder, and send posts that batch and passes its write-back on for the
// ids in the answer. A batch given to send has to come from build for the same table, because
// path, offline ids and write-back belong together.
struct TableRules
{
    QString path;
    QString renewalName;
    QString tableName;   // as SQLHelper::updateOfflineId names it
    QString parentAlias; // the parent's server id in the selected row
    QList<QVariantMap> (*plain)();
    QList<QVariantMap> (*wide)();
    QJsonObject (*build)(const QVariantMap &, const QString &, const QString &);
    UploadFrame::WriteBack write;
};

// The entries are function-local statics, built on first use, so a returned reference stays valid
// across the co_await in send.
const TableRules &rulesOf(StaffUpload::Table table)
{
    // The values follow the member order of TableRules. The first four are all strings, so two
    // swapped ones would still compile.
    static const TableRules staff{QStringLiteral("/staff/bulkCreateUpdateStaff"),
                                  QStringLiteral("staffAPI"),
                                  QStringLiteral("Staff"),
                                  QStringLiteral("bServerId"),
                                  &SQLHelper::getStaffAPI,
                                  &SQLHelper::getStaffAPIAuto,
                                  &UploadBodies::staff,
                                  &SQLHelper::updateStaffServerId};
    static const TableRules attendance{QStringLiteral("/attendance/bulkCreateUpdateAttendance"),
                                       QStringLiteral("attendanceAPI"),
                                       QStringLiteral("Attendance"),
                                       QStringLiteral("sServerId"),
                                       &SQLHelper::getAttendanceAPI,
                                       &SQLHelper::getAttendanceAPIAuto,
                                       &UploadBodies::attendance,
                                       &SQLHelper::updateAttendanceServerId};
    static const TableRules salary{QStringLiteral("/salary/bulkCreateUpdateSalary"),
                                   QStringLiteral("salaryAPI"),
                                   QStringLiteral("Salary"),
                                   QStringLiteral("sServerId"),
                                   &SQLHelper::getSalaryAPI,
                                   &SQLHelper::getSalaryAPIAuto,
                                   &UploadBodies::salary,
                                   &SQLHelper::updateSalaryServerId};
    // Without a default label the compiler can warn about a Table value that has no case. Salary
    // leaves the switch and reaches the last return, which also gives every path a value.
    switch (table) {
    case StaffUpload::Table::Staff:
        return staff;
    case StaffUpload::Table::Attendance:
        return attendance;
    case StaffUpload::Table::Salary:
        break;
    }
    return salary;
}

} // namespace

QString StaffUpload::path(Table table)
{
    return rulesOf(table).path;
}

QString StaffUpload::renewalName(Table table)
{
    return rulesOf(table).renewalName;
}

QList<QVariantMap> StaffUpload::select(Table table, bool wide)
{
    const TableRules &rules = rulesOf(table);
    return wide ? rules.wide() : rules.plain();
}

UploadBatch StaffUpload::build(Table table, QList<QVariantMap> rows)
{
    const TableRules &rules = rulesOf(table);
    const QString deviceId = UploadFrame::deviceId();
    // The lambda refers to the local deviceId, so it must not be kept beyond this call.
    return UploadFrame::batchOf(
        std::move(rows), {rules.tableName, rules.parentAlias, true, {}},
        [&rules, &deviceId](const QVariantMap &row, const QString &offlineId) {
            const QJsonObject object = rules.build(row, offlineId, deviceId);
            // The builder returns an empty object for a row it cannot build, such as a salary
            // whose amount is no number. The row is named in the log, and the empty object goes
            // back so that the row is left out.
            if (object.isEmpty())
                qCDebug(lcUpload).noquote() << "jsonArray " << rules.tableName << offlineId
                                            << "holds a value that is no number";
            return object;
        });
}

// Batch and context are taken by value, so the coroutine owns them while it is suspended.
QCoro::Task<UploadAnswer> StaffUpload::send(Table table, UploadBatch batch, int timeoutMs,
                                            std::shared_ptr<UploadContext> context)
{
    const TableRules &rules = rulesOf(table);
    const UploadAnswer answer = co_await UploadFrame::post(rules.path, batch.body, timeoutMs);
    // Tested after the wait, since the context can stop being current while the request is out.
    // The answer is returned either way, so a caller can see a 200 for which no ids were written.
    if (context->current() && codeOf(answer) == 200)
        UploadFrame::writeBack(answer.data, batch, rules.write);
    co_return answer;
}

// With 0 for a request without an envelope, a plain comparison with 200 covers that case too.
int StaffUpload::codeOf(const UploadAnswer &answer)
{
    return answer.answered() ? answer.codeOf(false) : 0;
}
