// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

// Addresses of the service and its peers. Each lives in the preference store
// under its key and falls back to the production address; tests and scripts/run
// write the stand-in service's addresses. A clear of the store keeps them.
class HostSettings
{
public:
    HostSettings() = delete;

    // Keys (all text but pusher_port, a whole number).
    static constexpr auto kRestV2 = "host_rest_v2";
    static constexpr auto kRestV1 = "host_rest_v1";
    static constexpr auto kWebRoot = "host_web_root";
    static constexpr auto kWebApp = "host_web_app";
    static constexpr auto kApiHost = "host_api";
    static constexpr auto kSmsRoot = "host_sms";
    static constexpr auto kLogs = "host_logs";
    static constexpr auto kRealtimeDb = "host_rtdb";
    static constexpr auto kSocket = "host_socket";
    static constexpr auto kPusherHost = "pusher_host";
    static constexpr auto kPusherPort = "pusher_port";
    static constexpr auto kPusherScheme = "pusher_scheme";
    static constexpr auto kPusherKey = "pusher_key";
    static constexpr auto kFirebaseAuth = "firebase_auth_base";
    static constexpr auto kFirebaseToken = "firebase_token_base";
    static constexpr auto kFirebaseApiKey = "firebase_api_key";
    // The helpline and the public web pages the More section links to, and
    // the signature the one-time-code requests carry.
    static constexpr auto kHelpline = "help_phone";
    static constexpr auto kHelplineText = "help_phone_text";
    static constexpr auto kWebSite = "web_site";
    static constexpr auto kClickToChat = "click_to_chat";
    static constexpr auto kOtpSignature = "otp_signature";

    static QString restV2();
    static QString restV1();
    static QString webRoot();
    static QString webApp();
    static QString apiHost();
    static QString smsRoot();
    static QString logEndpoint();
    static QString realtimeDb();
    static QString socketEndpoint();
    static QString pusherHost();
    static int pusherPort();
    static QString pusherScheme();
    static QString pusherKey();
    static QString firebaseAuthBase();
    static QString firebaseTokenBase();
    static QString firebaseApiKey();
    static QString helpline();
    static QString helplineText();
    static QString webSite();
    static QString clickToChat();
    static QString otpSignature();

    // Every key above; the store keeps these through a clear.
    static const QStringList &keys();
    static bool isHostKey(const QString &key);
    static bool isWholeNumberKey(const QString &key);
};
