// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "approot.h"

#include <applocalizationdelegate.h>
#include <keyvaluestore.h>
#include <s.h>
#include <kitpresenter.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>

AppRoot::AppRoot(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Tolvarane"));
    auto *label = new QLabel(QStringLiteral("Tolvarane"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: #E74425; font-family: 'Open Sans'; font-size: 32px;"));
    setCentralWidget(label);
}

int AppRoot::run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvarane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The texts follow the system's languages from the first screen on.
    S::load(AppLocalizationDelegate::resolve(QLocale::system().uiLanguages(),
                                             AppLocalizationDelegate::supportedLocales()));
    AppRoot root;
    KitPresenter::install(&root);
    root.resize(1200, 800);
    if (const QScreen *screen = QApplication::primaryScreen())
        root.move(screen->availableGeometry().center() - root.rect().center());
    root.show();
    const int code = QApplication::exec();
    KeyValueStore::instance().flush();
    return code;
}
