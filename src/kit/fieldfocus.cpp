// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "fieldfocus.h"

#include "decoratedbox.h"
#include "kitstyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A text field that draws no frame of its own, so no focus either, or a
// text whose links take the keys (its own mark of the focused link is faint).
bool framelessField(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard;
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->hasFrame() && !edit->isReadOnly()
               && !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget())
               && !qobject_cast<const QComboBox *>(edit->parentWidget());
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->frameShape() == QFrame::NoFrame && !text->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->frameShape() == QFrame::NoFrame && !text->isReadOnly();
    return false;
}

// The parent box is the field's own when it holds no other text field.
bool ownBox(QWidget *field)
{
    const QWidget *box = field->parentWidget();
    for (const QWidget *other : box->findChildren<QWidget *>())
        if (other != field && !field->isAncestorOf(other) && framelessField(other))
            return false;
    return true;
}

// The frame over a field, inside its edge; it follows the field's size.
class FieldFrame : public QWidget
{
public:
    explicit FieldFrame(QWidget *field)
        : QWidget(field)
    {
        setObjectName(QStringLiteral("fieldFocusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        field->installEventFilter(this);
        setGeometry(field->rect());
        show();
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (watched == parent() && event->type() == QEvent::ChildAdded)
            raise();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        KitStyle::paintFocusFrame(&painter, rect(), 6);
    }
};

} // namespace

FieldFocus::FieldFocus(QObject *parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void FieldFocus::install()
{
    static QPointer<FieldFocus> watch;
    if (!watch && qApp)
        watch = new FieldFocus(qApp);
}

void FieldFocus::follow(QWidget *now)
{
    delete m_frame;
    if (!now || !framelessField(now))
        return;
    auto *box = qobject_cast<DecoratedBox *>(now->parentWidget());
    if (box && box->showsFocus())
        return;
    if (box && ownBox(now)) {
        // The box draws the kit's frame round all of itself from now on.
        box->setShowsFocus(true);
        box->update();
        return;
    }
    m_frame = new FieldFrame(now);
}
