// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "formfields.h"

#include "commonhelper.h"
#include "fieldfocus.h"
#include "kitbutton.h"
#include "kiticons.h"
#include "kitstyle.h"

#include <parentclass.h>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

namespace {

// Runs the field's fit again when its text area's width or its language
// changes: an empty field is as tall as its wrapped hint, so a long hint
// shows whole.
class FitAgain : public QObject
{
public:
    // The field is the parent, so this object goes with it and `fit` never runs on a deleted
    // field.
    FitAgain(QPlainTextEdit *field, std::function<void()> fit)
        : QObject(field)
        , m_fit(std::move(fit))
    {
        // Two objects are watched: the field hears of the language change, while its viewport has
        // the width the text really wraps in.
        field->installEventFilter(this);
        field->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool viewport = watched != parent();
        // The field's own resize is left out because `fit` itself sets the height. The viewport
        // resize that follows leads to the same height again, so the loop settles.
        if ((viewport && event->type() == QEvent::Resize) || (!viewport && event->type() == QEvent::LanguageChange))
            m_fit();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fit;
};

} // namespace

// The field has no vertical scroll bar, so its height must follow its content. `fit` runs once
// here and again when the document's size, the viewport's size or the language changes.
QPlainTextEdit *FormFields::growingText(const QString &name, const QFont &font, int minLines, QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(name);
    field->setFrameShape(QFrame::NoFrame);
    FieldFocus::install();
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, KitStyle::ink());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, KitStyle::mutedInk());
    field->setPalette(palette);
    field->setFont(font);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto fit = [field, minLines] {
        // The plain text layout reports its height in lines, not pixels, which is why it can be
        // compared with `minLines` directly.
        int lines = qMax(minLines, int(field->document()->size().height()));
        const QString hint = field->placeholderText();
        if (field->document()->isEmpty() && !hint.isEmpty()) {
            // The document margin is taken off on both sides to get the width real text would wrap
            // in. Before the first layout this can be 0 or less; the hint is then skipped until a
            // resize brings a usable width.
            const int width = field->viewport()->width() - 2 * int(field->document()->documentMargin());
            if (width > 0) {
                // Lines as the hint wraps, counted like the text's own lines.
                QTextLayout layout(hint, field->font());
                layout.beginLayout();
                int hintLines = 0;
                // Each line needs its width before the next is created, as the width decides how
                // much of the hint it uses up. An invalid line means the hint is finished.
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                    line.setLineWidth(width);
                    ++hintLines;
                }
                layout.endLayout();
                lines = qMax(lines, hintLines);
            }
        }
        // With `minLines` 2, a hint that wraps to 3 lines and a line spacing of 20, the height is
        // 3 * 20 + 12 = 72.
        field->setFixedHeight(lines * field->fontMetrics().lineSpacing() + 12);
    };
    // The connection belongs to the layout of the present document; giving the field another
    // document would leave it behind.
    QObject::connect(field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     field, fit);
    new FitAgain(field, fit);
    // No hint is set yet at this point, so the field starts at `minLines`; a hint given later
    // counts from the next run of `fit`.
    fit();
    return field;
}

QLabel *FormFields::iconLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void FormFields::setIcon(QLabel *label, const QString &name, const QColor &color, int size)
{
    // The pixmap is made for the label's pixel ratio at this moment.
    label->setPixmap(KitIcons::pixmap(name, color, size, label->devicePixelRatioF()));
}

// Hands back both labels through `icon` and `text`, which must be non-null. The button owns the
// labels, so the pointers last no longer than it does.
KitButton *FormFields::iconTextBox(const QString &name, QLabel **icon, QLabel **text,
                                   const QColor &textColor, QWidget *parent, const FormBoxLook &look)
{
    auto *button = new KitButton(parent);
    button->setObjectName(name);
    button->setDecoration(CommonHelper::strokeboxDecoration());
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(look.margin, 0, look.margin, 0);
    layout->setSpacing(look.spacing);
    *icon = iconLabel(button);
    layout->addWidget(*icon);
    const qreal textSize = look.textSize > 0 ? look.textSize : ParentClass::changeSize(14);
    *text = CommonHelper::CommonTextleft2(QString(), textColor, textSize, button);
    (*text)->setObjectName(name + QStringLiteral("Text"));
    (*text)->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(*text, 1);
    return button;
}
