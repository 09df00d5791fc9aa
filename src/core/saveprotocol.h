// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "apptimer.h"
#include "parentclass.h"
#include "uibridge.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <functional>
#include <optional>

// How the writes of one save went.
struct SaveOutcome
{
    enum Status {
        Done,   // written and committed
        Silent, // stopped before writing, with nothing to tell
        Failed, // not written: the book's text is shown
        Locked, // another program held the file's lock: tried again
    };
    Status status = Silent;
    QString text; // Failed: the text to show; empty for the book's own

    static SaveOutcome done() { return {Done, {}}; }
    static SaveOutcome silent() { return {Silent, {}}; }
    static SaveOutcome failed(const QString &text = {}) { return {Failed, text}; }
    static SaveOutcome locked() { return {Locked, {}}; }
};

// The texts an entry save ends with when its rows could not be written.
namespace SaveTexts {
inline QString notSaved() { return QStringLiteral("Entry not saved!"); }
inline QString notUpdated() { return QStringLiteral("Entry not updated!"); }
inline QString of(bool editing) { return editing ? notUpdated() : notSaved(); }
} // namespace SaveTexts

// The amount a save stores (AmountCalculator::savedAmount, or the cleaned
// text) held to "above 0": the text to refuse it with, empty when it may be
// stored. An amount that does not work out is "Invalid Amount".
inline QString amountRefusal(const std::optional<QString> &amount)
{
    if (!amount)
        return QStringLiteral("Invalid Amount");
    bool ok = false;
    const double value = amount->toDouble(&ok);
    if (amount->isEmpty() || !ok || !(value > 0))
        return QStringLiteral("Amount must be greater than 0");
    return {};
}

// What one book's save fills in; the order they run in is SaveProtocol's.
struct SaveSteps
{
    // Set while the save checks and writes: a second press meanwhile is
    // ignored. The protocol clears it when the save ends without writing;
    // after a save that wrote, `done` decides when it clears.
    bool *busy = nullptr;
    // A guard besides `busy` that ignores the press (may be empty).
    std::function<bool()> refuses;
    // The form's own refusals before any write (the amount, the fields): the
    // texts to show, empty when the form may be saved.
    std::function<QStringList()> check;
    // Work before the writes that may wait (a further right to ask for), and
    // the road's stops without a write (may be empty; Done goes on).
    std::function<QCoro::Task<SaveOutcome>()> prepare;
    // The writes, all inside one transaction (the protocol opens it).
    std::function<SaveOutcome()> write;
    // The service's own fields back as before writes that did not commit
    // (may be empty).
    std::function<void()> undo;
    // How the book shows a refusal or a failure: its snack bar or its toast.
    std::function<void(const QString &)> surface;
    // The book's text when the writes fail without one of their own.
    QString failText;
    // After a commit: the photos of the form, then the book's confirmation.
    std::function<void()> photos;
    std::function<void()> done;
    // The service's change notice, after a save that ends without writing.
    std::function<void()> notify;
};

// The one order of an entry save: the write right, the busy guard, the
// form's checks, the writes in one transaction, the failure text, the
// photos, the confirmation. `Transaction` runs the writes: it opens the
// transaction, commits what wrote, and answers Locked when another
// connection's lock refused a statement (it undoes the attempt whole).
// A locked attempt is tried again between event-loop turns, a few times,
// so neither the wait nor the failure holds the window; then the book's
// failure text is shown and the form stays as typed.
template <typename Transaction>
class SaveProtocol
{
public:
    SaveProtocol() = delete;

    static constexpr int kAttempts = 5;
    static constexpr int kRetryMs = 200;

    static QCoro::Task<> run(QPointer<QObject> owner, SaveSteps steps)
    {
        const QString access = co_await ParentClass::getAccess();
        if (!owner)
            co_return;
        if (!ParentClass::canWrite(access)) {
            UiBridge::showAccessDenied();
            co_return;
        }
        if (*steps.busy || (steps.refuses && steps.refuses()))
            co_return;
        *steps.busy = true;

        const QStringList refusals = steps.check ? steps.check() : QStringList();
        if (!refusals.isEmpty()) {
            for (const QString &text : refusals)
                steps.surface(text);
            end(steps);
            co_return;
        }
        if (steps.prepare) {
            const SaveOutcome prepared = co_await steps.prepare();
            if (!owner)
                co_return;
            if (prepared.status != SaveOutcome::Done) {
                finishUnwritten(steps, prepared);
                co_return;
            }
        }

        SaveOutcome outcome;
        for (int attempt = 1;; ++attempt) {
            outcome = Transaction::run(steps.write);
            if (outcome.status != SaveOutcome::Locked)
                break;
            if (steps.undo)
                steps.undo();
            if (attempt == kAttempts) {
                outcome = SaveOutcome::failed();
                break;
            }
            co_await nextTry();
            if (!owner)
                co_return;
        }
        if (outcome.status != SaveOutcome::Done) {
            if (steps.undo)
                steps.undo();
            finishUnwritten(steps, outcome);
            co_return;
        }
        if (steps.photos)
            steps.photos();
        if (steps.done)
            steps.done();
    }

private:
    static void end(const SaveSteps &steps)
    {
        *steps.busy = false;
        if (steps.notify)
            steps.notify();
    }

    static void finishUnwritten(const SaveSteps &steps, const SaveOutcome &outcome)
    {
        if (outcome.status == SaveOutcome::Failed || outcome.status == SaveOutcome::Locked)
            steps.surface(outcome.text.isEmpty() ? steps.failText : outcome.text);
        end(steps);
    }

    // Resumes after kRetryMs on the application's clock; the application
    // object is the context, so the save always resumes and checks its owner.
    struct NextTry
    {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const
        {
            AppTimer::singleShot(kRetryMs, QCoreApplication::instance(), [handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}
    };
    static NextTry nextTry() { return {}; }
};
