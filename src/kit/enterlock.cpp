// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlock.h"

#include "commonhelper.h"
#include "decoratedbox.h"
#include "kitstyle.h"

#include <appsharedpref.h>
#include <pinhash.h>

#include <s.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Covers the window with a PIN entry and removes itself once the typed PIN verifies against the
// stored `pin` preference. The constructor builds the title, field and message, then shows, raises
// and focuses the layer itself, so the caller has only to create it and listen for unlocked().
// There is no confirm button: the fourth figure typed starts check(). After a match the object
// deletes itself, so a pointer to it must not be used later.
EnterLock::EnterLock(const QString &tag, QWidget *window)
    : WindowOverlay(window)
    , m_tag(tag)
{
    setObjectName(QStringLiteral("enterLock"));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(16);

    auto *title = new QLabel(S::of().enter_tolvarane_pin(), this);
    KitStyle::caption(title, KitStyle::Caption::Title, 20, QFont::DemiBold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    DecoratedBox *box = CommonHelper::box(CommonHelper::strokeboxDecoration(), this);
    box->setFixedSize(220, 50);
    box->setShowsFocus(true);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(14, 0, 14, 0);
    m_pin = new QLineEdit(box);
    m_pin->setObjectName(QStringLiteral("pinField"));
    KitStyle::field(m_pin, 20);
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setAlignment(Qt::AlignCenter);
    m_pin->setMaxLength(4);
    // An empty or partial entry is acceptable too, and only the figures 0 to 9 pass.
    m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_pin));
    // The figures read left to right in every language.
    m_pin->setLayoutDirection(Qt::LeftToRight);
    boxLayout->addWidget(m_pin);
    layout->addWidget(box, 0, Qt::AlignHCenter);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("pinMessage"));
    KitStyle::caption(m_message, KitStyle::Caption::Body, 14);
    m_message->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_message);

    connect(m_pin, &QLineEdit::textChanged, this, [this](const QString &typed) {
        // The clear() after a wrong PIN comes back here with a size of 0, so it does not start
        // another check.
        if (typed.size() == 4)
            check(typed);
    });
    show();
    raise();
    m_pin->setFocus();
}

void EnterLock::check(const QString &typed)
{
    if (PinHash::verify(typed, AppSharedPref::getInfo(QStringLiteral("pin")))) {
        emit unlocked();
        hide();
        // This runs inside the field's own textChanged signal, so deleting at once would destroy
        // the field while it is still emitting.
        deleteLater();
        return;
    }
    m_message->setText(QStringLiteral("Wrong Pin"));
    m_pin->clear();
}

void EnterLock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::surface());
}

// The lock has no way out but the PIN.
void EnterLock::keyPressEvent(QKeyEvent *event)
{
    // Accepting the event ends it here; a key the field leaves unused, such as Escape, does not
    // travel on to the parent.
    event->accept();
}
