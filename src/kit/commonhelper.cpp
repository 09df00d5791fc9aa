// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "commonhelper.h"

#include "colorclass.h"
#include "countrycodechip.h"
#include "countrydialog.h"
#include "decoratedbox.h"
#include "elidinglabel.h"
#include "kitappbar.h"
#include "kitbutton.h"
#include "kitlog.h"
#include "kiticons.h"
#include "kitpresenter.h"
#include "kitstyle.h"

#include <parentclass.h>
#include <session.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Turns colour constants, sizes and radii into ready-made buttons, labels, boxes and fields.
// File-local builders do the shared work: some fill a BoxDecoration, others create and style a
// widget, and the public factories then add object names, heights and icons. Decorations are built
// afresh on each call, so a variant takes another's result and changes a field or two. The theme
// flag is read while a colour or decoration is being chosen, so a later change of theme needs a
// new call. Only the registration of bundled fonts is remembered between calls.
QColor argb(QRgb value)
{
    return ColorClass::color(value);
}

BoxDecoration pill(qreal radius)
{
    BoxDecoration decoration;
    decoration.gradient = true;
    decoration.radius = radius;
    return decoration;
}

BoxDecoration solid(QRgb fill, qreal radius)
{
    BoxDecoration decoration;
    decoration.fill = argb(fill);
    decoration.radius = radius;
    return decoration;
}

// Sets no fill; a caller that needs a background adds it afterwards, as strokeboxDecoration does.
BoxDecoration outline(QRgb border, qreal radius)
{
    BoxDecoration decoration;
    decoration.border = argb(border);
    decoration.borderWidth = 1;
    decoration.radius = radius;
    return decoration;
}

// The members are given by position, so this depends on the order in which BoxShadow declares
// them.
BoxShadow cardShadow()
{
    return BoxShadow{argb(ColorClass::cardShadow), QPointF(1, 1), 1, 0};
}

QColor cardFill()
{
    return argb(CommonHelper::isDark() ? ColorClass::cardDark : ColorClass::white);
}

// A button of a set width where the pane has room for it, narrower (its
// text elided) where the pane has not.
class WidthButton : public KitButton
{
public:
    WidthButton(int width, QWidget *parent)
        : KitButton(parent)
        , m_width(width)
    {
        // The maximum keeps a layout from stretching the button, while sizeHint asks for that same
        // width; no minimum is set here, which leaves room to shrink.
        setMaximumWidth(width);
    }

    // Only the height comes from KitButton; the width ignores the caption, so buttons given the
    // same width ask for the same space.
    QSize sizeHint() const override { return {m_width, KitButton::sizeHint().height()}; }

private:
    int m_width;
};

// With `width` left at 0 the button keeps KitButton's own size hint; a positive value, such as the
// 200 passed by buttonGreen, makes a WidthButton instead. Height, object name and icon are left to
// the calling factory.
KitButton *makeButton(const QString &text, const BoxDecoration &decoration, QRgb ink,
                      qreal size, CommonHelper::Action action, QWidget *parent, int width = 0)
{
    auto *button = width > 0 ? new WidthButton(width, parent) : new KitButton(parent);
    button->setText(text);
    button->setDecoration(decoration);
    button->setTextColor(argb(ink));
    button->setFont(CommonHelper::font(size));
    // The button is also the context object, so the connection ends with it. The action is moved
    // into the lambda, which owns it from then on; the check is needed because calling an empty
    // std::function throws, and it lets callers pass no action at all.
    QObject::connect(button, &KitButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

QLabel *makeText(const QString &text, const QColor &color, qreal size, int weight,
                 Qt::Alignment alignment, QWidget *parent)
{
    // A line too long for its pane elides rather than widening or cutting it.
    auto *label = new ElidingLabel(parent);
    label->setTextFormat(Qt::AutoText);
    label->setText(text);
    label->setFont(CommonHelper::font(size, weight));
    label->setAlignment(alignment);
    KitStyle::tint(label, color);
    return label;
}

} // namespace

// The order matters twice: Qt tries the families from first to last, and installFonts drops the
// first entry with mid(1) to get the substitutes. A new face therefore belongs after Open Sans.
QStringList CommonHelper::fontFamilies()
{
    return {QStringLiteral("Open Sans"), QStringLiteral("Noto Naskh Arabic"),
            QStringLiteral("Noto Nastaliq Urdu")};
}

QFont CommonHelper::font(qreal pixelSize, int weight)
{
    QFont font;
    font.setFamilies(fontFamilies());
    // Pixel sizes are whole and must be above zero, so 14.5 becomes 15, and 0.3, which rounds to
    // 0, is raised to 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

void CommonHelper::addBundledFonts()
{
    // A local static is initialised once, even if several threads arrive together, so the lambda
    // runs on the first call only. It returns true whatever happened, which means a failed load is
    // logged but not tried again.
    static const bool added = [] {
        const QDir dir(QStringLiteral(":/kit/fonts"));
        // Sorting by name gives the same registration order on every run.
        const QStringList names = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
        if (names.isEmpty())
            qCWarning(lcKit) << "no bundled fonts";
        for (const QString &name : names) {
            // A negative id means that Qt could not load the file; the loop goes on, so one bad
            // font does not hold back the others.
            if (QFontDatabase::addApplicationFont(dir.filePath(name)) < 0)
                qCWarning(lcKit) << "cannot load the bundled font" << name;
        }
        return true;
    }();
    // The variable exists only for its initialiser; this silences the warning about it being
    // unused.
    Q_UNUSED(added);
}

// Needs a running application object, since the font database depends on it. The faces are
// registered first, so they are present when the substitutions and the default font start naming
// them.
void CommonHelper::installFonts()
{
    addBundledFonts();
    // Style sheets that name 'Open Sans' alone get the Arabic-script faces too.
    QFont::insertSubstitutions(QStringLiteral("Open Sans"), fontFamilies().mid(1));
    QApplication::setFont(font(14));
}

// The theme choices in this code all go through here, so the session flag has to be set before the
// widgets and decorations that depend on it are built.
bool CommonHelper::isDark()
{
    return Session::isDark;
}

QString CommonHelper::gradientCss()
{
    // The corners are relative to the painted box, from 0,0 to 1,1. QColor::name() yields #rrggbb
    // without alpha, so both stops come out opaque in the style sheet.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2)")
        .arg(argb(ColorClass::primaryColor).name(), argb(ColorClass::accent).name());
}

KitButton *CommonHelper::buttonRed(const QString &text, Action action, QWidget *parent)
{
    // The caption is upper-cased before it reaches the button, so "Save" is shown as "SAVE";
    // buttonRedICon and buttonBorderOrange do the same, while buttonGreen and Redbutton keep the
    // text as passed.
    auto *button = makeButton(text.toUpper(), pill(25), ColorClass::white, 12, std::move(action),
                              parent);
    button->setObjectName(QStringLiteral("buttonRed"));
    button->setTrailingGap(8);
    button->setFixedHeight(40);
    return button;
}

KitButton *CommonHelper::buttonRedICon(const QIcon &icon, const QString &text, Action action,
                                       QWidget *parent)
{
    auto *button = makeButton(text.toUpper(), pill(25), ColorClass::white, 14, std::move(action),
                              parent);
    button->setObjectName(QStringLiteral("buttonRedICon"));
    button->setIcon(icon);
    button->setIconSize(QSize(22, 22));
    button->setIconGap(10);
    button->setFixedHeight(47);
    return button;
}

KitButton *CommonHelper::buttonGreen(const QString &text, Action action, QWidget *parent)
{
    // The last argument selects a WidthButton that asks for 200 pixels and never grows beyond
    // them; Redbutton uses the same width, so the two match side by side.
    auto *button = makeButton(text, solid(ColorClass::green, 25), ColorClass::white, 14,
                              std::move(action), parent, 200);
    button->setObjectName(QStringLiteral("buttonGreen"));
    button->setFixedHeight(40);
    return button;
}

KitButton *CommonHelper::Redbutton(const QString &text, Action action, QWidget *parent)
{
    auto *button = makeButton(text, solid(ColorClass::red, 25), ColorClass::white, 14,
                              std::move(action), parent, 200);
    button->setObjectName(QStringLiteral("Redbutton"));
    button->setFixedHeight(40);
    return button;
}

KitButton *CommonHelper::buttonBorderOrange(const QString &text, Action action, QWidget *parent)
{
    // The text size goes through ParentClass::changeSize here, unlike in the other button
    // factories, which pass a plain number.
    auto *button = makeButton(text.toUpper(), outline(ColorClass::accent, 25), ColorClass::accent,
                              ParentClass::changeSize(14), std::move(action), parent);
    button->setObjectName(QStringLiteral("buttonBorderOrange"));
    button->setFixedHeight(50);
    return button;
}

KitButton *CommonHelper::buttonMsg(Action action, QWidget *parent)
{
    auto *button = makeButton(QStringLiteral("SMS"), pill(25), ColorClass::white, 14,
                              std::move(action), parent);
    button->setObjectName(QStringLiteral("buttonMsg"));
    // The icon is made in the same white that is passed as the caption's ink; change both together
    // or they will differ.
    button->setIcon(KitIcons::icon(QStringLiteral("message"), argb(ColorClass::white)));
    button->setIconSize(QSize(22, 22));
    button->setIconGap(5);
    button->setFixedHeight(50);
    return button;
}

KitButton *CommonHelper::buttonCall(Action action, QWidget *parent)
{
    auto *button = makeButton(QStringLiteral("Call"), outline(ColorClass::accent, 25),
                              ColorClass::accent, 14, std::move(action), parent);
    button->setObjectName(QStringLiteral("buttonCall"));
    // As in buttonMsg, the icon colour repeats the ink, here the accent that also draws the
    // border.
    button->setIcon(KitIcons::icon(QStringLiteral("phone"), argb(ColorClass::accent)));
    button->setIconSize(QSize(22, 22));
    button->setIconGap(5);
    button->setFixedHeight(50);
    return button;
}

QLabel *CommonHelper::CommonTextbold(const QString &text, const QColor &color, qreal size,
                                     QWidget *parent)
{
    return makeText(text, color, size, QFont::Bold, Qt::AlignCenter, parent);
}

QLabel *CommonHelper::CommonTextboldcenter(const QString &text, const QColor &color, qreal size,
                                           QWidget *parent)
{
    // The size is rounded to a whole number before it is adjusted, so 14.6 goes into changeSize as
    // 15.
    return makeText(text, color, ParentClass::changeSize(qRound(size)), QFont::Bold,
                    Qt::AlignCenter, parent);
}

QLabel *CommonHelper::CommonTextboldleft(const QString &text, const QColor &color, qreal size,
                                         QWidget *parent)
{
    // AlignLeading follows the layout direction, so the text starts at the left edge in
    // left-to-right layouts and at the right edge in right-to-left ones.
    QLabel *label = makeText(text, color, size, QFont::Bold, Qt::AlignLeading | Qt::AlignVCenter,
                             parent);
    label->setWordWrap(true);
    // At most five lines; the rest is cut off.
    label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * 5);
    return label;
}

QLabel *CommonHelper::CommonTextleft(const QString &text, QWidget *parent)
{
    // The text is centred; CommonTextleft2 is the normal-weight variant that starts at the leading
    // edge.
    return makeText(text, argb(ColorClass::greyText), 14, QFont::Normal, Qt::AlignCenter, parent);
}

QLabel *CommonHelper::CommonTextleft2(const QString &text, const QColor &color, qreal size,
                                      QWidget *parent)
{
    return makeText(text, color, size, QFont::Normal, Qt::AlignLeading | Qt::AlignVCenter, parent);
}

QLabel *CommonHelper::CommonTextleftCenter(const QString &text, const QColor &color, qreal size,
                                           QWidget *parent)
{
    return makeText(text, color, size, QFont::Normal, Qt::AlignCenter, parent);
}

QLabel *CommonHelper::CommonText(QWidget *parent)
{
    // The label starts out empty for the caller to fill, and its grey is picked from the theme at
    // creation.
    return makeText(QString(), argb(isDark() ? ColorClass::greyTextDark : ColorClass::greyText), 14,
                    QFont::Normal, Qt::AlignCenter, parent);
}

BoxDecoration CommonHelper::boxDecoration()
{
    BoxDecoration decoration;
    decoration.fill = cardFill();
    decoration.radius = 15;
    decoration.shadow = cardShadow();
    return decoration;
}

BoxDecoration CommonHelper::boxDecoration2()
{
    // Keeps the card's fill and shadow and only squares the corners.
    BoxDecoration decoration = boxDecoration();
    decoration.radius = 0;
    return decoration;
}

BoxDecoration CommonHelper::strokeboxDecoration()
{
    // outline supplies the border, its width of 1 and the radius; only the theme's card fill is
    // added. The coloured variants below build on this result, so a change here reaches them as
    // well as outlinedBox.
    BoxDecoration decoration = outline(ColorClass::stroke, 15);
    decoration.fill = cardFill();
    return decoration;
}

BoxDecoration CommonHelper::strokeboxDecorationOrange()
{
    // Only the border colour is replaced; fill, width and radius stay those of
    // strokeboxDecoration. The blue, green and yellow variants work the same way.
    BoxDecoration decoration = strokeboxDecoration();
    decoration.border = argb(ColorClass::accent);
    return decoration;
}

BoxDecoration CommonHelper::strokeboxDecorationBlue()
{
    BoxDecoration decoration = strokeboxDecoration();
    decoration.border = argb(ColorClass::blue);
    return decoration;
}

BoxDecoration CommonHelper::strokeboxDecorationGreen()
{
    BoxDecoration decoration = strokeboxDecoration();
    decoration.border = argb(ColorClass::green);
    return decoration;
}

BoxDecoration CommonHelper::strokeboxDecorationyellowColor()
{
    BoxDecoration decoration = strokeboxDecoration();
    decoration.border = argb(ColorClass::yellow);
    return decoration;
}

BoxDecoration CommonHelper::stroke10boxDecorationcolorGreen()
{
    // Border and fill share the accent colour, so the box looks solid, and its radius is 5 rather
    // than the 15 of the stroke boxes. The fill does not depend on the theme.
    BoxDecoration decoration = outline(ColorClass::accent, 5);
    decoration.fill = argb(ColorClass::accent);
    return decoration;
}

BoxDecoration CommonHelper::languageDecore(const QColor &border)
{
    BoxDecoration decoration;
    decoration.fill = cardFill();
    decoration.border = border;
    decoration.borderWidth = 1;
    decoration.radius = 30;
    return decoration;
}

BoxDecoration CommonHelper::languageDecoreType(const QColor &border)
{
    // Differs from languageDecore only by the card shadow.
    BoxDecoration decoration = languageDecore(border);
    decoration.shadow = cardShadow();
    return decoration;
}

DecoratedBox *CommonHelper::box(const BoxDecoration &decoration, QWidget *parent)
{
    return new DecoratedBox(decoration, parent);
}

namespace {
// Shared by both gradient containers, which differ only in height. In the dark theme the strip is
// a flat colour and the gradient flag is left alone; the choice is made once, when the strip is
// created.
DecoratedBox *strip(int height, QWidget *parent)
{
    BoxDecoration decoration;
    if (CommonHelper::isDark())
        decoration.fill = argb(ColorClass::appbarDark);
    else
        decoration.gradient = true;
    auto *box = new DecoratedBox(decoration, parent);
    box->setFixedHeight(height);
    return box;
}
} // namespace

DecoratedBox *CommonHelper::gradiantContainer(QWidget *parent)
{
    return strip(30, parent);
}

DecoratedBox *CommonHelper::gradiantContainertwo(QWidget *parent)
{
    return strip(40, parent);
}

KitAppBar *CommonHelper::appbar(const QString &title, Action onClose, QWidget *parent)
{
    return new KitAppBar(title, std::move(onClose), parent);
}

QFrame *CommonHelper::rule(QFrame::Shape shape, QWidget *parent)
{
    auto *line = new QFrame(parent);
    KitStyle::rule(line);
    // Only the thickness is fixed, leaving the length to the layout. Any shape other than VLine is
    // treated as horizontal.
    if (shape == QFrame::VLine)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

DecoratedBox *CommonHelper::outlinedBox(const QString &name, QWidget *parent)
{
    BoxDecoration decoration = strokeboxDecoration();
    // Replaces the radius of 15 that comes with the stroke decoration.
    decoration.radius = 10;
    auto *box = new DecoratedBox(decoration, parent);
    box->setObjectName(name);
    box->setFixedHeight(50);
    box->setShowsFocus(true);
    return box;
}

QLineEdit *CommonHelper::digitField(const QString &name, int maxLength, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(maxLength);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    // The input hint above only suggests a keyboard; this validator is what refuses typed letters.
    // The star also accepts an empty text, so the field can be cleared. setValidator does not take
    // ownership, hence the field as parent, which deletes the validator with it.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")),
                                                        field));
    KitStyle::field(field, 15);
    return field;
}

BoxShadow CommonHelper::shadowEffectForFields()
{
    QColor grey(0x9E, 0x9E, 0x9E);
    // Makes the grey 30 percent opaque.
    grey.setAlphaF(0.3);
    return BoxShadow{grey, QPointF(0, 0), 2, 1};
}

void CommonHelper::applyFieldShadow(QWidget *field)
{
    const BoxShadow shadow = shadowEffectForFields();
    // `field` must not be null. Once installed, the effect belongs to the field and replaces any
    // effect it had, so calling this again does not stack shadows.
    auto *effect = new QGraphicsDropShadowEffect(field);
    effect->setColor(shadow.color);
    effect->setOffset(shadow.offset);
    // The effect has no spread; a wider blur stands in for it.
    effect->setBlurRadius(shadow.blurRadius + 2 * shadow.spreadRadius);
    field->setGraphicsEffect(effect);
}

CountryCodeChip *CommonHelper::countryCode(CommonService *service, Action onTap, QWidget *parent)
{
    auto *chip = new CountryCodeChip(service, parent);
    // Same pattern as in makeButton: the chip owns the moved action, and an empty one makes a
    // click do nothing.
    QObject::connect(chip, &CountryCodeChip::clicked, chip, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return chip;
}

CountryDialog *CommonHelper::countryDialog(QWidget *context, CommonService *service)
{
    // Without a context widget the dialog goes over the presenter's root window.
    QWidget *window = context ? context->window() : KitPresenter::rootWindow();
    auto *dialog = new CountryDialog(window, service);
    // The dialog deletes itself when closed, so the returned pointer is valid only until then; a
    // caller that keeps it should hold it in a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    return dialog;
}
