// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <QtTest>
class tst_EntryFormPane : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_EntryFormPane)
#include "tst_entryformpane.moc"
