// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemformfields.h"

#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitstyle.h>
#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Builds the labelled inputs of an item form and guards what can be put into them. Each input is a
// caption above an outlined box, made by one helper that derives the object names from a common
// prefix. The unit input is read-only and its clicks and keys become a signal, so the owner
// chooses the unit and puts the text in. The name input starts with a plain length cap, which
// keepLongerStoredName() replaces by a validator that compares each edit with the text before it.
QLineEdit *addField(QVBoxLayout *layout, QWidget *parent, const QString &label,
                    const QString &hint, const QString &name)
{
    QLabel *caption = CommonHelper::CommonTextbold(label, KitStyle::titleInk(), 14, parent);
    caption->setObjectName(name + QStringLiteral("Label"));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(caption);
    DecoratedBox *box = CommonHelper::outlinedBox(name + QStringLiteral("Box"), parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    auto *field = new QLineEdit(box);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    KitStyle::field(field, 15);
    row->addWidget(field);
    layout->addWidget(box);
    layout->addSpacing(6);
    return field;
}

} // namespace

// Holds what an edit inserts to the room left under the limit. The text
// before and after an edit share a start and an end; what lies between them
// in the new text was typed or pasted, and only that part is cut.
class ItemFormFields::NameLimit : public QValidator
{
public:
    NameLimit(int limit, QObject *parent)
        : QValidator(parent)
        , m_limit(limit)
    {
    }

    // The text the screen puts in, taken whole.
    void shown(const QString &text) { m_before = text; }

    // With a limit of 11, pasting "abcdef" into "Pipe 20" before the "20" gives 13 characters:
    // head is 5, tail 2, inserted 6 and allowed 4, so "Pipe abcd20" remains and the cursor moves
    // from 11 to 9. In a stored name of 15 characters, one more typed at the end has allowed 0 and
    // is dropped, while a deletion inserts nothing and passes.
    State validate(QString &input, int &position) const override
    {
        if (input.size() > m_limit && input != m_before) {
            const qsizetype common = qMin(input.size(), m_before.size());
            qsizetype head = 0;
            while (head < common && input.at(head) == m_before.at(head))
                ++head;
            qsizetype tail = 0;
            // The tail stops where the head ended, so repeated letters are not counted twice: from
            // "aa" to "aaa" the head takes 2 and the tail 0, which leaves 1 inserted.
            while (tail < common - head
                   && input.at(input.size() - 1 - tail) == m_before.at(m_before.size() - 1 - tail))
                ++tail;
            const qsizetype inserted = input.size() - head - tail;
            const qsizetype allowed = qBound<qsizetype>(0, m_limit - head - tail, inserted);
            if (allowed < inserted) {
                input = input.left(head + allowed) + input.right(tail);
                const qsizetype end = head + allowed;
                if (position > end)
                    position = int(qMax(end, position - (inserted - allowed)));
            }
        }
        // The text as cut becomes the base for the next comparison; the member is mutable because
        // validate() is const.
        m_before = input;
        return Acceptable;
    }

private:
    int m_limit;
    mutable QString m_before;
};

ItemFormFields::ItemFormFields(QVBoxLayout *layout, QWidget *parent, const QString &prefix)
    : QObject(parent)
{
    const S &s = S::of();
    name = addField(layout, parent, s.item_name(), s.name(), prefix + QStringLiteral("Name"));
    name->setMaxLength(kMaxName);
    unit = addField(layout, parent, s.unit(), s.unit(), prefix + QStringLiteral("Unit"));
    // Read-only stops typing but not setText(), so the chosen unit can still be shown.
    unit->setReadOnly(true);
    unit->setCursor(Qt::PointingHandCursor);
    unit->installEventFilter(this);
    saleRate = addField(layout, parent, s.rate_sale(), QStringLiteral("0"),
                        prefix + QStringLiteral("SaleRate"));
    purchaseRate = addField(layout, parent, s.rate_purchase(), QStringLiteral("0"),
                            prefix + QStringLiteral("PurchaseRate"));
    for (QLineEdit *rate : {saleRate, purchaseRate}) {
        rate->setMaxLength(kMaxRate);
        // The hint only suits an on-screen keyboard and does not refuse letters;
        // ItemFormRules::rate() decides at the save what counts as a number.
        rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    // Names and numbers are typed left to right in every language.
    for (QLineEdit *field : {name, unit, saleRate, purchaseRate})
        field->setLayoutDirection(Qt::LeftToRight);
}

void ItemFormFields::show(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

void ItemFormFields::keepLongerStoredName()
{
    if (m_nameLimit)
        return;
    // setValidator() takes no ownership, so the field is made the validator's parent and the two
    // go together.
    m_nameLimit = new NameLimit(kMaxName, name);
    m_nameLimit->shown(name->text());
    // The validator holds the limit; a length cap would cut the stored name.
    name->setMaxLength(32767);
    name->setValidator(m_nameLimit);
}

// The validator has to learn the text before setText() runs; otherwise a long stored name would
// count as freshly pasted and be cut to the limit.
void ItemFormFields::showName(const QString &text)
{
    if (name->text() == text)
        return;
    if (m_nameLimit)
        m_nameLimit->shown(text);
    name->setText(text);
}

// Handled clicks and keys are consumed; others, such as Tab, go on to the field, so the focus can
// still move.
bool ItemFormFields::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == unit) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit unitRequested();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                emit unitRequested();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
