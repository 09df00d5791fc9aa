// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <staffmodel.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QHBoxLayout;
class QStackedLayout;
class StaffBoard;
class StaffHomeService;

// The staff book section: one row of five slots over one StaffHomeService,
// left to right the board, add staff, the intro panel, the staff ledger and
// give salary. A slot's pane is made by that slot's own factory when its flag
// shows it and dropped when the flag hides it (the board and the intro stay).
class StaffBookHome : public QWidget
{
    Q_OBJECT

public:
    enum class Slot { Board, AddStaff, Intro, Ledger, GiveSalary };
    static constexpr int kSlotCount = 5;

    explicit StaffBookHome(QWidget *parent = nullptr);
    ~StaffBookHome() override;

    StaffHomeService *service() const { return m_service; }
    StaffBoard *board() const;
    // The slot's holder, and the pane in it (none while the slot is empty).
    QWidget *slotWidget(Slot slot) const;
    QWidget *slotPane(Slot slot) const;
    bool isSlotShown(Slot slot) const;

    // The lock preferences, read when the section opens, and the pause mark.
    bool lockEnabled = false;
    bool fingerEnabled = false;
    bool wasPaused = false;

    // The application's states as the section hears them: the main window
    // minimised or hidden is Paused, shown again Resumed.
    enum class AppState { Resumed, Inactive, Paused, Hidden, Detached };
    void onAppState(AppState state);

    // Opens the PIN screen with a tag over the window; set by the shell.
    static inline std::function<void(const QString &tag)> openPinLock;

    // A back request on the section (Escape, the back key or the mouse's
    // back button): the navigator's top route goes once, when it is the one
    // holding the section.
    void requestBack();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // One factory per slot.
    QWidget *makeBoard(QWidget *holder);
    QWidget *makeAddStaff(QWidget *holder);
    QWidget *makeIntro(QWidget *holder);
    QWidget *makeLedger(QWidget *holder);
    QWidget *makeGiveSalary(QWidget *holder);
    QWidget *makePane(Slot slot, QWidget *holder);
    // The day sheet of a row (the board's day menu).
    void openDaySheet(const StaffModel &row);

    void getLock();
    void applyLayout();
    void showSlot(Slot slot, bool shown);

    StaffHomeService *m_service = nullptr;
    QStackedLayout *m_screen = nullptr; // the panes, the download spinner
    QHBoxLayout *m_row = nullptr;
    std::array<QWidget *, kSlotCount> m_slots{};
    std::array<QPointer<QWidget>, kSlotCount> m_panes{};
    QPointer<QWidget> m_watchedWindow;
};
