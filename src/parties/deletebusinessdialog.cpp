// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deletebusinessdialog.h"

#include <homeclassservice.h>

#include <commonhelper.h>
#include <decoratedbox.h>
#include <kiticons.h>
#include <kitstyle.h>

#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

DeleteBusinessDialog::DeleteBusinessDialog(QWidget *window, HomeClassService *service,
                                           CommonModel business)
    : OverlayDialog(window)
    , m_service(service)
    , m_business(std::move(business))
{
    setObjectName(QStringLiteral("deleteBusinessDialog"));
    QFrame *card = this->card();
    KitStyle::card(card, 20);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(12);

    auto *icon = new QLabel(card);
    icon->setPixmap(KitIcons::pixmap(QStringLiteral("delete"), KitStyle::accent(), 45,
                                     devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    const S &s = S::of();
    auto *title = new QLabel(s.delete_businesss(), card);
    KitStyle::caption(title, KitStyle::Caption::Title, 18, QFont::Bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    const QString quoted = QStringLiteral(" '") + m_business.name + QStringLiteral("' ");
    auto *going = new QLabel(s.you_are_going_to() + quoted + s.you_will_loose(), card);
    auto *howTo = new QLabel(s.to_delete() + quoted + s.and_press(), card);
    for (QLabel *line : {going, howTo}) {
        KitStyle::caption(line, KitStyle::Caption::Body, 14);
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
    m_field->setPlaceholderText(s.type() + QStringLiteral(" '") + m_business.name
                                + QStringLiteral("'"));
    boxLayout->addWidget(m_field);
    layout->addWidget(box);

    auto *cancel = new QPushButton(s.cancel(), card);
    cancel->setObjectName(QStringLiteral("deleteBusinessCancel"));
    KitStyle::textButton(cancel);
    auto *remove = new QPushButton(s.delete_(), card);
    remove->setObjectName(QStringLiteral("deleteBusinessOk"));
    KitStyle::textButton(remove);
    connect(cancel, &QPushButton::clicked, this, &DeleteBusinessDialog::reject);
    connect(remove, &QPushButton::clicked, this, &DeleteBusinessDialog::confirm);
    connect(m_field, &QLineEdit::returnPressed, this, &DeleteBusinessDialog::confirm);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(remove);
    layout->addLayout(actions);
}

DeleteBusinessDialog *DeleteBusinessDialog::open(QWidget *window, HomeClassService *service,
                                                 CommonModel business)
{
    auto *dialog = new DeleteBusinessDialog(window, service, std::move(business));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    dialog->m_field->setFocus();
    return dialog;
}

void DeleteBusinessDialog::confirm()
{
    if (!m_service)
        return;
    // A typed name that differs keeps the dialog and its text.
    if (m_service->confirmBusinessDelete(m_business, m_field->text()))
        accept();
}

QRect DeleteBusinessDialog::cardGeometry() const
{
    const int cardWidth = qMin(500, width() - 40);
    const int height = card()->heightForWidth(cardWidth) > 0 ? card()->heightForWidth(cardWidth)
                                                            : card()->sizeHint().height();
    return QRect((width() - cardWidth) / 2, qMax(10, (this->height() - height) / 2), cardWidth,
                 height);
}
