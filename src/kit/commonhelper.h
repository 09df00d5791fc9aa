// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "boxdecoration.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class CommonService;
class CountryCodeChip;
class CountryDialog;
class DecoratedBox;
class KitAppBar;
class KitButton;
class QLabel;
class QLineEdit;
class QWidget;

// The shared look of every screen: fonts, buttons, texts, box decorations, the
// light app bar, the field shadow and the country-code chip with its dialog.
// Factories make a new widget under `parent` on each call. "Adjusted" sizes go
// through ParentClass::changeSize; the others are used as given.
class CommonHelper
{
public:
    using Action = std::function<void()>;

    CommonHelper() = delete;

    // Fonts: Open Sans, with the Arabic-script faces for the letters it lacks;
    // Naskh before Nastaliq, whose tall lines overflow the fixed-height boxes.
    static QStringList fontFamilies();
    static QFont font(qreal pixelSize, int weight = QFont::Normal);
    // Registers the bundled Arabic-script faces once; safe to call again.
    static void addBundledFonts();
    // Makes the kit's font the application's default.
    static void installFonts();
    // The dark theme is on (the session's dark flag).
    static bool isDark();
    // The orange gradient for style sheets, top left to bottom right.
    static QString gradientCss();

    // Buttons.
    static KitButton *buttonRed(const QString &text, Action action, QWidget *parent = nullptr);
    static KitButton *buttonRedICon(const QIcon &icon, const QString &text, Action action,
                                    QWidget *parent = nullptr);
    static KitButton *buttonGreen(const QString &text, Action action, QWidget *parent = nullptr);
    static KitButton *Redbutton(const QString &text, Action action, QWidget *parent = nullptr);
    static KitButton *buttonBorderOrange(const QString &text, Action action,
                                         QWidget *parent = nullptr);
    static KitButton *buttonMsg(Action action, QWidget *parent = nullptr);
    static KitButton *buttonCall(Action action, QWidget *parent = nullptr);

    // Texts.
    static QLabel *CommonTextbold(const QString &text, const QColor &color, qreal size,
                                  QWidget *parent = nullptr);
    static QLabel *CommonTextboldcenter(const QString &text, const QColor &color, qreal size,
                                        QWidget *parent = nullptr);
    static QLabel *CommonTextboldleft(const QString &text, const QColor &color, qreal size,
                                      QWidget *parent = nullptr);
    static QLabel *CommonTextleft(const QString &text, QWidget *parent = nullptr);
    static QLabel *CommonTextleft2(const QString &text, const QColor &color, qreal size,
                                   QWidget *parent = nullptr);
    static QLabel *CommonTextleftCenter(const QString &text, const QColor &color, qreal size,
                                        QWidget *parent = nullptr);
    static QLabel *CommonText(QWidget *parent = nullptr);

    // Box decorations, and the boxes that wear them.
    static BoxDecoration boxDecoration();
    static BoxDecoration boxDecoration2();
    static BoxDecoration strokeboxDecoration();
    static BoxDecoration strokeboxDecorationOrange();
    static BoxDecoration strokeboxDecorationBlue();
    static BoxDecoration strokeboxDecorationGreen();
    static BoxDecoration strokeboxDecorationyellowColor();
    static BoxDecoration stroke10boxDecorationcolorGreen();
    static BoxDecoration languageDecore(const QColor &border);
    static BoxDecoration languageDecoreType(const QColor &border);
    static DecoratedBox *box(const BoxDecoration &decoration, QWidget *parent = nullptr);
    static DecoratedBox *gradiantContainer(QWidget *parent = nullptr);
    static DecoratedBox *gradiantContainertwo(QWidget *parent = nullptr);

    static KitAppBar *appbar(const QString &title, Action onClose, QWidget *parent = nullptr);

    // Fields: a thin rule (QFrame::HLine or VLine), the outlined box of a
    // form row (50 high, showing the focus of the field inside it) and a
    // digits-only field for such a box.
    static QFrame *rule(QFrame::Shape shape, QWidget *parent = nullptr);
    static DecoratedBox *outlinedBox(const QString &name, QWidget *parent = nullptr);
    static QLineEdit *digitField(const QString &name, int maxLength, QWidget *parent = nullptr);

    // The shadow of input fields, and a field wearing it.
    static BoxShadow shadowEffectForFields();
    static void applyFieldShadow(QWidget *field);

    // The country-code chip of phone fields; it follows `service`.
    static CountryCodeChip *countryCode(CommonService *service, Action onTap,
                                        QWidget *parent = nullptr);
    // Opens "Select Country" over the window of `context` and returns at once;
    // a pick arrives through service->setCountryCode.
    static CountryDialog *countryDialog(QWidget *context, CommonService *service);
};
