// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "apptheme.h"

#include <session.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {
// Builds a light and a dark palette and sets one of them on the whole application. Both fill the
// same roles, the disabled text colours included, so either one fully covers the other on a
// switch; a role added to one belongs in the other too. apply() settles the style first and the
// palette last.
const QColor kPrimary = QColor::fromRgba(0xFFE74425);
const QColor kDeepOrange = QColor::fromRgba(0xFFFF5722);
} // namespace

QPalette AppTheme::light()
{
    QPalette p;
    const QColor white(Qt::white), black(Qt::black);
    p.setColor(QPalette::Window, white);
    p.setColor(QPalette::WindowText, black);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::AlternateBase, QColor::fromRgba(0xFFF2F2F2));
    p.setColor(QPalette::Text, black);
    p.setColor(QPalette::Button, white);
    p.setColor(QPalette::ButtonText, black);
    p.setColor(QPalette::BrightText, white);
    p.setColor(QPalette::ToolTipBase, white);
    p.setColor(QPalette::ToolTipText, black);
    p.setColor(QPalette::PlaceholderText, QColor::fromRgba(0xFF667085));
    p.setColor(QPalette::Highlight, kPrimary);
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, kPrimary);
    p.setColor(QPalette::LinkVisited, kPrimary);
    // setColor() without a group writes the active, inactive and disabled groups at once. The
    // disabled greys therefore have to come after the general text colours; set earlier, they
    // would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(0xFF9E9E9E));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(0xFF9E9E9E));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(0xFF9E9E9E));
    return p;
}

QPalette AppTheme::dark()
{
    QPalette p;
    const QColor surface = QColor::fromRgba(0xFF121212), white(Qt::white), black(Qt::black);
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, surface);
    p.setColor(QPalette::AlternateBase, QColor::fromRgba(0xFF222222));
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Button, QColor::fromRgba(0xFF292929));
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::BrightText, black);
    p.setColor(QPalette::ToolTipBase, QColor::fromRgba(0xFF292929));
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::PlaceholderText, QColor::fromRgba(0xFFB6B4B4));
    // Selected text is black on this orange, while the light palette puts white on its own; the
    // highlight and its text colour have to change together.
    p.setColor(QPalette::Highlight, kDeepOrange);
    p.setColor(QPalette::HighlightedText, black);
    p.setColor(QPalette::Link, kDeepOrange);
    p.setColor(QPalette::LinkVisited, kDeepOrange);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(0xFF757575));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(0xFF757575));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgba(0xFF757575));
    return p;
}

void AppTheme::apply(bool dark)
{
    // Setting a style makes Qt polish the widgets again, so a theme switch that already runs on
    // Fusion skips it. The application takes ownership of the created style.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The parameter hides the method of the same name, so dark() needs its class name here and
    // light() does not.
    QApplication::setPalette(dark ? AppTheme::dark() : light());
}
