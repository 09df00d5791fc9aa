// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Points HOME and the XDG folders at a fresh temporary folder, so a test never
// sees the user's preferences, protected store or database, and drops the
// in-memory preference store so the next read loads from the new place.
class TestEnv
{
public:
    TestEnv();
    QString path() const { return m_dir->path(); }
    // Fresh folders again (between test functions).
    void renew();

private:
    void apply();
    std::unique_ptr<QTemporaryDir> m_dir;
};
