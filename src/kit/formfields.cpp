// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "formfields.h"

#include "kiticons.h"
#include "kitstyle.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

QPlainTextEdit *FormFields::growingText(const QString &name, const QFont &font, int minLines, QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(name);
    field->setFrameShape(QFrame::NoFrame);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, KitStyle::ink());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, KitStyle::mutedInk());
    field->setPalette(palette);
    field->setFont(font);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const auto fit = [field, minLines] {
        const int lines = qMax(minLines, int(field->document()->size().height()));
        field->setFixedHeight(lines * field->fontMetrics().lineSpacing() + 12);
    };
    QObject::connect(field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     field, fit);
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
    label->setPixmap(KitIcons::pixmap(name, color, size, label->devicePixelRatioF()));
}
