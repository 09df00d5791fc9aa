// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "addbusiness.h"

#include <commonhelper.h>
#include <decoratedbox.h>
#include <entryfieldfilter.h>
#include <homeclassservice.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

// Builds a screen with one name field and one button and keeps the field in step with the
// service's state. Typing goes out through textChanged to setAddBusinessName; the service's
// changed signal comes back through refresh, which raises m_filling while it writes, so that the
// text isn't sent out again. The bar's action cancels and the button submits, both only while a
// service is set. The field's label overlaps the box's border, so placeLabel positions it by hand
// after the layout has run.
AddBusiness::AddBusiness(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddBusiness"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = CommonHelper::appbar(QString(), [this] {
        if (m_service)
            m_service->cancelAddBusiness();
    }, this);
    layout->addWidget(m_bar);

    // The label sits in the box's top border, as an outlined field's does.
    auto *fieldArea = m_fieldArea = new QWidget(this);
    // fieldLayout's top margin takes 30 of these 93 pixels and the box 55, which leaves 8 below
    // it.
    fieldArea->setFixedHeight(55 + 8 + 30);
    auto *box = m_box = CommonHelper::outlinedBox(QStringLiteral("businessNameBox"), fieldArea);
    box->setFixedHeight(55);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(14, 0, 14, 0);
    m_name = new QLineEdit(box);
    m_name->setObjectName(QStringLiteral("businessNameField"));
    KitStyle::field(m_name, ParentClass::changeSize(15));
    m_name->setValidator(new EntryFieldFilter(EntryFieldFilter::BillNo, m_name)); // the text allow-list
    boxLayout->addWidget(m_name);
    BoxDecoration ground;
    ground.fill = KitStyle::surface();
    // Its fill hides the piece of border behind the label. It is a child of fieldArea but isn't
    // added to fieldLayout, so placeLabel alone decides where it stands.
    m_labelGround = new DecoratedBox(ground, fieldArea);
    auto *groundLayout = new QHBoxLayout(m_labelGround);
    groundLayout->setContentsMargins(4, 0, 4, 0);
    m_label = new QLabel(m_labelGround);
    KitStyle::caption(m_label, KitStyle::Caption::Muted, ParentClass::changeSize(12));
    groundLayout->addWidget(m_label);
    auto *fieldLayout = new QVBoxLayout(fieldArea);
    fieldLayout->setContentsMargins(20, 30, 20, 0);
    fieldLayout->addWidget(box);
    layout->addWidget(fieldArea);
    layout->addStretch(1);

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(20, 12, 20, 16);
    m_add = CommonHelper::buttonRed(QString(), [this] {
        if (m_service)
            m_service->addBusiness(this); // not awaited
    }, bottom);
    bottomLayout->addWidget(m_add);
    layout->addWidget(bottom);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling && m_service)
            m_service->setAddBusinessName(text);
    });
    connect(m_name, &QLineEdit::returnPressed, m_add, &QAbstractButton::click);
    retranslateUi();
}

void AddBusiness::setService(HomeClassService *service)
{
    // Without this the old service could still trigger refresh, and setting the same service twice
    // would connect it twice.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service)
        connect(m_service, &HomeClassService::changed, this, &AddBusiness::refresh);
    refresh();
}

void AddBusiness::refresh()
{
    if (!m_service)
        return;
    const QString text = m_service->newBusiness.nameController;
    // setText moves the cursor to the end, so the echo of the user's own typing must leave the
    // field alone.
    if (m_name->text() != text) {
        const QScopedValueRollback<bool> guard(m_filling, true);
        m_name->setText(text);
    }
}

void AddBusiness::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void AddBusiness::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs from the event loop, after the show has been handled; with m_name as the context, the
    // call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_name, [field = m_name] { field->setFocus(); });
}

void AddBusiness::retranslateUi()
{
    const S &s = S::of();
    m_bar->setTitle(s.create());
    m_add->setText(s.create().toUpper());
    m_name->setPlaceholderText(s.EnterYourBusinessName());
    m_label->setText(s.YourBusinessName());
    // placeLabel reads the ground's width and height, so it must first be resized to the new text.
    m_labelGround->adjustSize();
    placeLabel();
}

void AddBusiness::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // After the layout has placed the box.
    QTimer::singleShot(0, this, &AddBusiness::placeLabel);
}

// Over the box's top border, at its start.
void AddBusiness::placeLabel()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // 20 is fieldLayout's side margin and 14 the box's inner one. In an area 400 wide, a label 120
    // wide starts at 34, or at 246 when mirrored.
    const int x = rtl ? m_fieldArea->width() - 20 - 14 - m_labelGround->width() : 20 + 14;
    const int border = m_box->geometry().top() + m_box->boxRect().top();
    // Centres the label on the border: with the border at 30 and a height of 16, its top is at 22.
    // qMax keeps a label that is too wide from starting outside the area.
    m_labelGround->move(qMax(0, x), border - m_labelGround->height() / 2);
    m_labelGround->raise();
}
