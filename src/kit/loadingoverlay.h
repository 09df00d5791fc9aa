// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "windowoverlay.h"

#include <uibridge.h>

class DecoratedBox;
class FadingCircle;
class QLabel;

// The toast and loading overlay of the whole application: one layer over the
// top window that shows either the progress indicator with a status text, a
// toast at the bottom (2 s) or an error with a cross (2 s). A toast or an
// error takes the place of a showing indicator. While it shows, the window
// beneath takes no input.
class LoadingOverlay : public WindowOverlay
{
    Q_OBJECT

public:
    enum class State { Hidden, Loading, Toast, Error };

    static void show(const QString &status = {});
    static void dismiss();
    static void showToast(const QString &text);
    static void showError(const QString &text);
    // The indicator, a toast or an error is showing.
    static bool isShow();
    // The field that held the focus when the layer came up does not get it
    // back when the layer goes.
    static void forgetFocus();
    // The layer, or nullptr before the first use.
    static LoadingOverlay *instance();

    State state() const { return m_state; }
    QString text() const;

    static constexpr int toastMilliseconds = UiBridge::toastMilliseconds;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit LoadingOverlay();
    static LoadingOverlay *ensure();
    void present(State state, const QString &text);
    void finish();
    void giveFocusBack();
    void placeBox();

    State m_state = State::Hidden;
    DecoratedBox *m_box = nullptr;
    FadingCircle *m_indicator = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    quint64 m_showing = 0; // a toast's run-out only ends the showing it belongs to
    QPointer<QWidget> m_previousFocus;
};
