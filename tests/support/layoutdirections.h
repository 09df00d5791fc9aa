// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QtTest>

// The data rows of a test that runs in both layout directions, in the column "direction".
inline void addLayoutDirections()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// The data rows of a test that runs in two right-to-left languages, in the column "language".
inline void addRightToLeftLanguages()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("urdu") << QStringLiteral("ur");
    QTest::newRow("arabic") << QStringLiteral("ar");
}
