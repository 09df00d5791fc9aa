// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "languagebottomsheet.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <kitstyle.h>
#include <navigator.h>

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>

#include <s.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct Language
{
    const char16_t *name;   // in its own script, whatever the interface language
    const char *stored;     // the preference `language`
    const char *locale;     // the catalogue's locale
    int size;
};

// Roman Urdu is stored as "as" and its catalogue registered under "az".
constexpr Language s_languages[] = {
    {u"English", "en", "en", 20},
    {u"Roman Urdu", "as", "az", 20},
    {u"اردو", "ur", "ur", 18},
    {u"پښتو", "ps", "ps", 18},
    {u"فارسی", "fa", "fa", 18},
    {u"العربية", "ar", "ar", 18},
};

constexpr int s_rowHeight = 50;
constexpr int s_termsSize = 12;

} // namespace

LanguageBottomSheet::LanguageBottomSheet(QWidget *window)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("languageBottomSheet"));
    QFrame *card = this->card();
    card->setFixedWidth(panelWidth);
    KitStyle::card(card, 20, KitStyle::cardFill());

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 24, 20, 20);
    layout->setSpacing(12);

    m_title = CommonHelper::CommonTextboldcenter(QString(), KitStyle::ink(), 18, card);
    m_title->setObjectName(QStringLiteral("languageSheetTitle"));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addSpacing(4);

    const QColor marked = KitStyle::accent();
    for (const Language &language : s_languages) {
        const int row = int(m_rows.size());
        auto *button = new KitButton(card);
        button->setObjectName(QStringLiteral("languageRow_%1").arg(QLatin1String(language.stored)));
        button->setText(QString::fromUtf16(language.name));
        button->setFont(CommonHelper::font(language.size));
        button->setTextColor(KitStyle::ink());
        // No border at all on the other rows; the mark is unset at the first opening of a run.
        button->setDecoration(CommonHelper::languageDecore(row == Session::languageMark ? marked
                                                                                         : QColor()));
        button->setFixedHeight(s_rowHeight);
        connect(button, &KitButton::clicked, this, [this, row] { choose(row); });
        layout->addWidget(button);
        m_rows.append(button);
    }

    layout->addSpacing(6);
    layout->addWidget(makeTerms(card));
    retranslateUi();
}

// Four plain texts in one line, read left to right in every language as the
// English words are; nothing in it is a link.
QWidget *LanguageBottomSheet::makeTerms(QWidget *parent)
{
    auto *terms = new QWidget(parent);
    terms->setObjectName(QStringLiteral("languageSheetTerms"));
    terms->setLayoutDirection(Qt::LeftToRight);
    auto *line = new QHBoxLayout(terms);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addStretch();
    const QColor grey = ColorClass::color(ColorClass::appbarInk);
    const QColor accent = KitStyle::accent();
    const std::pair<QString, QColor> parts[] = {
        {QStringLiteral("By continuing, you agree to our"), grey},
        {QStringLiteral(" Privacy & Policy}"), accent},
        {QStringLiteral(" and"), grey},
        {QStringLiteral(" T&C"), accent},
    };
    for (const auto &[text, color] : parts) {
        QLabel *part = CommonHelper::CommonTextleft2(text, color, s_termsSize, terms);
        part->setTextFormat(Qt::PlainText); // "&" stays a character, never a mnemonic
        line->addWidget(part);
    }
    line->addStretch();
    return terms;
}

LanguageBottomSheet *LanguageBottomSheet::show(QWidget *context)
{
    QWidget *window = context ? context->window() : KitPresenter::rootWindow();
    auto *sheet = new LanguageBottomSheet(window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->showOver();
    return sheet;
}

void LanguageBottomSheet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OverlayDialog::changeEvent(event);
}

void LanguageBottomSheet::retranslateUi()
{
    m_title->setText(S::of().select_language());
}

void LanguageBottomSheet::choose(int row)
{
    const Language &language = s_languages[row];
    AppSharedPref::saveInfo(QStringLiteral("language"), QLatin1String(language.stored));
    // Reads back the code just stored: the store answers from memory at once.
    ParentClass::loadLanguage();
    Navigator::switchLocale(QLatin1String(language.locale));
    accept();
}
