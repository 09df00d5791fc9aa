// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <linklauncher.h>
#include <recordingpresenter.h>

#include <QStringList>
#include <QUrl>

#include <functional>
#include <stdexcept>

namespace MoreFixture {

// Keeps the loading overlay's errors apart from toasts.
struct Presenter : RecordingPresenter
{
    void showError(const QString &text) override { errors.append(text); }
    QStringList errors;
};

// The desktop as the links see it: the schemes it can open, every question
// and every launch; it may refuse a launch or break down in it.
struct Desktop
{
    QStringList openable;
    bool refuse = false;
    bool breaks = false;
    QStringList asked;
    QStringList launched;
    // Runs at each launch, before it is recorded.
    std::function<void()> onLaunch;

    void install()
    {
        LinkLauncher::setHandler({[this](const QUrl &url) {
                                      asked.append(url.toString());
                                      return openable.contains(url.scheme());
                                  },
                                  [this](const QUrl &url) {
                                      if (onLaunch)
                                          onLaunch();
                                      if (breaks)
                                          throw std::runtime_error("no telephony");
                                      launched.append(url.toString());
                                      return !refuse;
                                  }});
    }
    static void uninstall() { LinkLauncher::setHandler({}); }
};

} // namespace MoreFixture
