// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entryfieldfilter.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Everything not in the class; ",-@" is the range from the comma to "@".
const QRegularExpression &outside(EntryFieldFilter::Kind kind)
{
    // Each pattern matches one character to drop, and being static is compiled once. The minus and
    // the decimal point get in through the range alone, and a space is not listed: "12a.5 0"
    // becomes "12.50".
    static const QRegularExpression amount(
        QStringLiteral("[^0-9=+()/';?!,-@|}*%^&*/<~>€$¥•/$\\n:±۔&۰]"));
    static const QRegularExpression billNo(QStringLiteral(
        "[^0-9a-zA-Z=+()/';?!,-@|}*<~>€$¥•/$\\n{:±۔&آ‘اب پ ت ٹ ث ج چ ح خ د ڈ ذ ر ڑ ز ژ س ش ص ض ط ظ ع "
        "غ ف ق ک گ ل م ن ں و ہ ھ ی ئيءے ۱۲۳۴۵۶۸۹ ₨ ۰]"));
    // No "'", "~", "€", "¥", "•" or "‘" here, unlike the free-text list.
    static const QRegularExpression partyName(QStringLiteral(
        "[^0-9a-zA-Z=+();?!,-@|}*/$\\n{><:±۔&آاب پ ت ٹ ث ج چ ح خ د ڈ ذ ر ڑ ز ژ س ش ص ض ط ظ ع غ "
        "ف ق ک گ ل م ن ں و ہ ھ ی ئيءے ۱۲۳۴۵۶۸۹ ₨ ۰]"));
    static const QRegularExpression cashBillNo(QStringLiteral(
        "[^0-9a-zA-Z=+()/';?!|}*<~>€$¥•{:±&₨,-@\\n ۔‘آابپتٹثجچحخدڈذرڑزژسشصضطظعغفقکگلمنںوہھیئيءے۰-۹]"));
    switch (kind) {
    case EntryFieldFilter::CashBillNo:
        return cashBillNo;
    case EntryFieldFilter::Amount:
        return amount;
    case EntryFieldFilter::PartyName:
        return partyName;
    // FreeText has the same value as BillNo, so both end here.
    default:
        return billNo;
    }
}

} // namespace

EntryFieldFilter::EntryFieldFilter(Kind kind, QObject *parent)
    : QValidator(parent)
    , m_kind(kind)
{
}

QString EntryFieldFilter::keep(Kind kind, const QString &text)
{
    QString kept = text;
    kept.remove(outside(kind));
    return kept;
}

QValidator::State EntryFieldFilter::validate(QString &input, int &position) const
{
    const QString before = input.left(position);
    // The parts before and after the cursor are filtered apart, so the cursor moves back by just
    // the characters lost before it: "12a3" with the cursor at 3 becomes "123" with the cursor at
    // 2.
    const QString keptBefore = keep(m_kind, before);
    input = keptBefore + keep(m_kind, input.mid(position));
    position = int(keptBefore.size());
    // The input is already filtered, so the edit goes through with what is left of it, even when
    // that is empty.
    return Acceptable;
}

void EntryFieldFilter::install(Kind kind, QPlainTextEdit *field)
{
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [kind, field] {
        const QString text = field->toPlainText();
        const QString kept = keep(kind, text);
        // setPlainText() below emits textChanged again; that second pass finds nothing to drop and
        // stops here.
        if (kept == text)
            return;
        // Read before setPlainText(), which puts the cursor back at the start.
        const int position = field->textCursor().position();
        const int keptBefore = int(keep(kind, text.left(position)).size());
        field->setPlainText(kept);
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(keptBefore);
        field->setTextCursor(cursor);
    });
}
