// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The service's remote configuration document "App.json": read from the
// realtime database and copied into the preference store. The home window and
// the login screen read it, each a slightly different set of keys.
class RemoteConfig
{
public:
    enum class Reader { Home, Login };

    struct Result
    {
        // The whole document was handled; false when the read stopped early.
        bool complete = false;
        QString error; // why it stopped, safe to log
        // Login reader: the notice title, the link button's label and the
        // link, when the document holds them.
        std::optional<QString> linkText;
        std::optional<QString> alertText;
        std::optional<QString> webLink;
        // Read back from the preferences after the copy, also after a failure.
        bool maintenance = false;
        bool update = false;
        QString message;
    };

    RemoteConfig() = delete;

    // GET <realtime database>/App.json without authentication, then apply().
    static QCoro::Task<Result> read(Reader reader);
    // Copies a document's values into the preferences, in document order.
    static Result apply(const QByteArray &body, Reader reader);

    // The version this build announces itself as.
    static QString runningVersion() { return QStringLiteral("4.0.0"); }
    // Compares dotted whole numbers with runningVersion() ("4.1" is 4.1.0);
    // std::nullopt when `version` is not of that form.
    static std::optional<bool> isNewerVersion(const QString &version);
    // Only web links leave the application.
    static bool isOpenableLink(const QString &link);
    // Names from the document that become part of a preference key.
    static bool isSafeKeyName(const QString &name);
};
