// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "scenarioapp.h"

#include <QAction>
#include <QApplication>
#include <QList>
#include <QMenu>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>

// How the walks over the window reach a screen: a few steps a user takes,
// each true once what it waits for is shown.
namespace ScreenOpeners {

using Opener = std::function<bool(ScenarioApp &)>;

inline Opener nothing()
{
    return [](ScenarioApp &) { return true; };
}

inline Opener clickFor(const QString &button, const QString &shown)
{
    return [=](ScenarioApp &app) { return app.click(button) && app.waitForWidget(shown); };
}

inline Opener rowFor(const QString &view, int row, const QString &shown)
{
    return [=](ScenarioApp &app) {
        return app.waitFor([&] { return app.rowCount(view) > row; }) && app.clickRow(view, row)
               && app.waitForWidget(shown);
    };
}

inline Opener then(Opener first, Opener second)
{
    return [=](ScenarioApp &app) { return first(app) && second(app); };
}

inline QMenu *shownMenu()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// The entry of the menu that `button` pops up for which `wanted` holds (its
// position among the entries and its text), clicked.
inline Opener menuFor(const QString &button, std::function<bool(int, const QString &)> wanted, const QString &shown)
{
    return [=](ScenarioApp &app) {
        // A menu may run its own event loop (QMenu::exec) until it closes:
        // the entry is clicked from a timer that runs inside that loop.
        bool picked = false;
        QTimer picker;
        picker.setInterval(0);
        QObject::connect(&picker, &QTimer::timeout, [&] {
            QMenu *menu = shownMenu();
            if (!menu)
                return;
            picker.stop();
            const QList<QAction *> actions = menu->actions();
            for (int at = 0; at < actions.size(); ++at) {
                if (wanted(at, actions.at(at)->text())) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions.at(at)).center());
                    picked = true;
                    return;
                }
            }
            menu->close();
        });
        picker.start();
        if (!app.click(button) || !app.waitFor([&] { return !picker.isActive(); }))
            return false;
        return picked && app.waitForWidget(shown) != nullptr;
    };
}

inline Opener menuFor(const QString &button, const QString &entry, const QString &shown)
{
    return menuFor(button, [=](int, const QString &text) { return text == entry; }, shown);
}

inline Opener menuAt(const QString &button, int position, const QString &shown)
{
    return menuFor(button, [=](int at, const QString &) { return at == position; }, shown);
}

// The business list, from the name in the party list's header.
inline Opener businessList()
{
    return [](ScenarioApp &app) {
        return app.click(app.findIn("partyListPane", "businessName")) && app.waitForWidget("BusinessHome");
    };
}

// The business report, from the totals card: its rows after the report's
// own wait before it reads.
inline Opener businessReport()
{
    return [](ScenarioApp &app) {
        return app.click("totalsCard") && app.advance(400) && app.waitForWidget("businessReportList");
    };
}

// The languages and window sizes a walk goes through.
inline const QList<std::pair<const char *, QString>> &locales()
{
    static const QList<std::pair<const char *, QString>> list = {
        {"English", QStringLiteral("en")}, {"Urdu", QStringLiteral("ur")}, {"Arabic", QStringLiteral("ar")}};
    return list;
}

inline constexpr int kWidths[] = {1024, 1600};

inline QSize windowSize(int width)
{
    return {width, width < 1200 ? 768 : 900};
}

// A check's _data() rows: one for each window width ("width"), or one for
// each width in each language ("locale", "width").
inline void widthRows()
{
    QTest::addColumn<int>("width");
    for (const int width : kWidths)
        QTest::addRow("%d px", width) << width;
}

// A walk's rows: each of `screens` (anything with a `name`) at each width
// in each language ("screen", its position; "locale"; "width").
template<typename Screens>
void screenRows(const Screens &screens)
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    for (const auto &[language, code] : locales())
        for (const int width : kWidths)
            for (int screen = 0; screen < screens.size(); ++screen)
                QTest::addRow("%s, %d px, %s", language, width, screens.at(screen).name) << screen << code << width;
}

inline void localeWidthRows()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    for (const auto &[language, code] : locales())
        for (const int width : kWidths)
            QTest::addRow("%s, %d px", language, width) << code << width;
}

} // namespace ScreenOpeners
