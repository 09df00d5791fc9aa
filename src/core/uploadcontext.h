// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <session.h>

#include <QList>
#include <QVariantMap>

// The rows one upload run still has to send. Every automatic run (a chain, or
// one single-table call) has its own, handed from step to step; the manual
// chain's is its BackupService. So no step ever sends rows another selected.
struct UploadContext
{
    // The pending rows of the step now running.
    QList<QVariantMap> pendingRows;
    // The step now running has rows left after its current batch.
    bool value = false;
    // The logout count when the run began: a run of an account that has since
    // logged out stops at its next await.
    quint64 generation = Session::generation;

    bool current() const { return generation == Session::generation; }
};
