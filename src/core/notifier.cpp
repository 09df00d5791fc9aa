// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "notifier.h"

// Turns change notices into one signal, held back while a batch is open. Nested batches add to one
// count, so only its return to 0 sends the pending notice.
Notifier::Notifier(QObject *parent)
    : QObject(parent)
{
}

Notifier::~Notifier() = default;

void Notifier::notifyListeners()
{
    if (m_batchDepth > 0) {
        m_pending = true;
        return;
    }
    if (!m_disposed)
        emit changed();
}

void Notifier::dispose()
{
    m_disposed = true;
}

NotifyBatch::NotifyBatch(Notifier *notifier)
    : m_notifier(notifier)
{
    if (m_notifier)
        ++m_notifier->m_batchDepth;
}

NotifyBatch::~NotifyBatch()
{
    if (!m_notifier)
        return;
    if (--m_notifier->m_batchDepth == 0 && m_notifier->m_pending) {
        // Cleared first, so a batch opened by a listener starts clean.
        m_notifier->m_pending = false;
        m_notifier->notifyListeners();
    }
}
