// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "amountbox.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "entryfieldfilter.h"
#include "fieldfocus.h"
#include "kitaccessible.h"
#include "kiticons.h"
#include "kitkeys.h"
#include "kitstyle.h"
#include "sidecolors.h"
#include "usertext.h"

#include <s.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Builds an amount entry: prefix, text field and backspace in one row, with a calculation line and
// an invalid notice below. It computes nothing itself: typing, Enter and backspace go out as
// signals, and the owner pushes text, colours, the calculation and the notice back in through the
// setters.
AmountBox::AmountBox(QWidget *parent)
    : DecoratedBox(CommonHelper::strokeboxDecoration(), parent)
{
    setObjectName(QStringLiteral("amountBox"));
    // Fixed so that prefix, digits and backspace keep this order in a right-to-left language too.
    setLayoutDirection(Qt::LeftToRight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    m_prefix = new QPushButton(this);
    m_prefix->setObjectName(QStringLiteral("amountPrefix"));
    KitStyle::textButton(m_prefix, 18, QFont::Bold);
    row->addWidget(m_prefix);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("amountField"));
    m_field->setFrame(false);
    FieldFocus::install();
    m_field->setValidator(new EntryFieldFilter(EntryFieldFilter::Amount, m_field));
    KitAccessible::setName(m_field, [] { return S::of().amount(); });
    row->addWidget(m_field, 1);
    m_backspace = new QToolButton(this);
    m_backspace->setObjectName(QStringLiteral("amountBackspace"));
    m_backspace->setIcon(KitIcons::icon(QStringLiteral("backspace"), KitStyle::iconInk(), 24));
    KitStyle::iconButton(m_backspace);
    row->addWidget(m_backspace);
    column->addLayout(row);
    // A widget of its own, so that setRow() can hide the rule, the expression and the result with
    // one call.
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("calcRow"));
    auto *rowColumn = new QVBoxLayout(m_row);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->addWidget(CommonHelper::rule(QFrame::HLine, m_row));
    auto *line = new QHBoxLayout;
    m_history = CommonHelper::CommonTextleft2(QString(), KitStyle::mutedInk(), 13, m_row);
    m_history->setObjectName(QStringLiteral("calcExpression"));
    m_result = CommonHelper::CommonTextleft2(QString(), KitStyle::mutedInk(), 13, m_row);
    m_result->setObjectName(QStringLiteral("calcResult"));
    m_result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(m_history, 1);
    line->addWidget(m_result, 1);
    rowColumn->addLayout(line);
    column->addWidget(m_row);
    m_invalid = CommonHelper::CommonTextboldcenter(QStringLiteral("Invalid Amount"),
                                                   ColorClass::color(SideColors::gave), 14, this);
    m_invalid->setObjectName(QStringLiteral("invalidAmount"));
    column->addWidget(m_invalid);
    UserText::connect(m_field, this, [this](const QString &text) { emit edited(text); });
    // Enter evaluates the calculation; it never saves the form.
    KitKeys::keepEnter(m_field);
    // With a validator set, QLineEdit raises returnPressed just for text the validator accepts, so
    // submitted() depends on the filter's verdict.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { emit submitted(m_field->text()); });
    connect(m_backspace, &QToolButton::clicked, this, &AmountBox::backspaceClicked);
}

void AmountBox::setAmount(const QString &text, int cursor)
{
    // Skips the cursor as well: passing the text already shown leaves the cursor where the user
    // has it. With "12" shown, setAmount("12+3", 4) replaces the text and puts the cursor at its
    // end.
    if (m_field->text() == text)
        return;
    UserText::show(m_field, text);
    // Has to follow the new text, because QLineEdit limits the position to the length of the text
    // it holds at that moment.
    m_field->setCursorPosition(cursor);
}

void AmountBox::setSide(const QString &prefix, const QColor &side, qreal pixelSize)
{
    m_prefix->setText(prefix);
    KitStyle::textButton(m_prefix, 18, QFont::Bold, side);
    // This is a copy, so the roles not touched here keep their colours, and nothing changes on
    // screen until setPalette() below.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Text, side);
    // A transparent base lets the box's own decoration show through behind the digits.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, KitStyle::mutedInk());
    m_field->setPalette(palette);
    m_field->setFont(CommonHelper::font(pixelSize, QFont::Bold));
}

void AmountBox::setRow(bool visible, const QString &history, const QString &result)
{
    m_row->setVisible(visible);
    m_history->setText(history);
    // The equals sign is added even to an empty result, so a caller with nothing to show passes
    // visible as false. A result of "15" reads "= 15".
    m_result->setText(QStringLiteral("= ") + result);
}

void AmountBox::setInvalid(bool invalid)
{
    // The constructor makes no call to hide this notice or the calculation row, so the owner sets
    // the state of both through the setters.
    m_invalid->setVisible(invalid);
}
