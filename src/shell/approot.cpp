// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "approot.h"

#include "myapp.h"

#include <commonhelper.h>
#include <qrclass.h>

#include <keyvaluestore.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>

// Most of the screen, within reason; where the screen is wide enough for the
// sign-in, never narrower than the width below which it shows only its
// notice to use the phone.
QSize AppRoot::initialSize(const QRect &available)
{
    int width = qMin(1280, available.width() - 80);
    if (available.width() >= QrClass::kNarrowWidth)
        width = qMax(width, QrClass::kNarrowWidth);
    return QSize(width, qMin(820, available.height() - 80));
}

QIcon AppRoot::icon()
{
    return QIcon(QStringLiteral(":/assets/icons/tolvarane.svg"));
}

int AppRoot::run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvarane"));
    // The installed desktop entry and icon: the window and the task bar show it.
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvarane"));
    QApplication::setWindowIcon(icon());
    QApplication::setStyle(QStringLiteral("Fusion"));
    // OpenSans for every text, with the Arabic-script faces behind it so that
    // Urdu, Persian, Pashto, Sindhi and Arabic texts always have glyphs.
    CommonHelper::installFonts();

    MyApp root;
    // Once the event loop runs: the normal title bar with its buttons, centred
    // on the primary screen, shown (restored first when it starts minimised).
    QTimer::singleShot(0, &root, [&root] {
        root.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        if (const QScreen *screen = QApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            root.resize(initialSize(available));
            root.move(available.center() - root.rect().center());
        }
        if (root.windowState() & Qt::WindowMinimized)
            root.showNormal();
        else
            root.show();
    });
    // The toast and loading overlay carry their settings themselves (kit).

    const int code = QApplication::exec();
    KeyValueStore::instance().flush();
    return code;
}
