// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deletebynamedialog.h"

#include "biditext.h"
#include "commonhelper.h"
#include "decoratedbox.h"
#include "kiticons.h"
#include "kitstyle.h"

#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the card that asks for a business's name before deleting it, and leaves the decision to a
// subclass. The Delete button calls the virtual confirm(), and Return in the field clicks that
// button, so both take one path; nothing here compares the typed text. The name is quoted in both
// sentences and in the field's hint. Callers open the dialog with showFocused(), and
// cardGeometry() fits the card to the wrapped text.
DeleteByNameDialog::DeleteByNameDialog(QWidget *window, const QString &name, const Look &look)
    : OverlayDialog(window)
    , m_name(name)
{
    setObjectName(QStringLiteral("deleteBusinessDialog"));
    QFrame *card = this->card();
    KitStyle::card(card, 20);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(12);

    auto *picture = new QLabel(card);
    picture->setObjectName(QStringLiteral("deleteBusinessPicture"));
    // Rendered at the window's pixel ratio to stay sharp on dense screens; without a window the
    // ratio is 1.
    picture->setPixmap(KitIcons::renderSvg(QStringLiteral(":/assets/svg/trash.svg"),
                                           QSize(look.pictureSize, look.pictureSize),
                                           window ? window->devicePixelRatioF() : 1.0));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);

    const S &s = S::of();
    auto *title = new QLabel(s.delete_businesss(), card);
    title->setObjectName(QStringLiteral("deleteBusinessTitle"));
    KitStyle::caption(title, KitStyle::Caption::Title, look.titleSize, QFont::Bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // The quoted name keeps its own direction inside a sentence of the other
    // script: its brackets and dots stay with it.
    const QString inQuotes = BidiText::isolated(u'\'' + m_name + u'\'');
    // The spaces stay outside the isolated quote, so they separate it from the sentence and follow
    // the sentence's direction.
    const QString quoted = u' ' + inQuotes + u' ';
    auto *going = new QLabel(s.you_are_going_to() + quoted + s.you_will_loose(), card);
    going->setObjectName(QStringLiteral("deleteBusinessWarning"));
    auto *howTo = new QLabel(s.to_delete() + quoted + s.and_press(), card);
    howTo->setObjectName(QStringLiteral("deleteBusinessHowTo"));
    for (QLabel *line : {going, howTo}) {
        KitStyle::caption(line, KitStyle::Caption::Body, look.lineSize);
        if (look.centredLines)
            line->setAlignment(Qt::AlignCenter);
        // Wrapping makes the card's height depend on its width, which is why cardGeometry() asks
        // for a height for a given width.
        line->setWordWrap(true);
        layout->addWidget(line);
    }

    DecoratedBox *box = CommonHelper::outlinedBox(QStringLiteral("deleteBusinessBox"), card);
    box->setFixedHeight(55);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(12, 0, 12, 0);
    m_field = new QLineEdit(box);
    m_field->setObjectName(QStringLiteral("deleteBusinessName"));
    KitStyle::field(m_field);
    m_field->setPlaceholderText(s.type() + u' ' + inQuotes);
    boxLayout->addWidget(m_field);
    layout->addWidget(box);

    auto *cancel = new QPushButton(s.cancel(), card);
    cancel->setObjectName(QStringLiteral("deleteBusinessCancel"));
    KitStyle::textButton(cancel, look.buttonSize);
    auto *remove = new QPushButton(s.delete_(), card);
    remove->setObjectName(QStringLiteral("deleteBusinessOk"));
    KitStyle::textButton(remove, look.buttonSize);
    connect(cancel, &QPushButton::clicked, this, &DeleteByNameDialog::reject);
    connect(remove, &QPushButton::clicked, this, &DeleteByNameDialog::confirm);
    // Enter in the field presses Delete; the field's own signal, so that it
    // acts once, with the application's key rules or without them.
    connect(m_field, &QLineEdit::returnPressed, remove, &QAbstractButton::click);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(remove);
    layout->addLayout(actions);
}

void DeleteByNameDialog::showFocused()
{
    // Shown first and focused second, so that the field has the last word on where the focus goes.
    showOver();
    m_field->setFocus();
}

QRect DeleteByNameDialog::cardGeometry() const
{
    // At most 500 wide, with 20 free on each side in a narrow window: 800 gives 500, 400 gives
    // 360.
    const int cardWidth = qMin(500, width() - 40);
    // heightForWidth() gives -1 when the layout does not depend on the width; the size hint is
    // used then.
    const int height = card()->heightForWidth(cardWidth) > 0 ? card()->heightForWidth(cardWidth)
                                                            : card()->sizeHint().height();
    // The top never goes above 10: a card 400 high in a window 300 high would start at -50, so it
    // starts at 10 and runs over the lower edge instead.
    return QRect((width() - cardWidth) / 2, qMax(10, (this->height() - height) / 2), cardWidth,
                 height);
}
