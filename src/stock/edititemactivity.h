// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

// The item edit pane beside the ledger, with its own edit service.
class EditItemActivity : public QWidget
{
    Q_OBJECT

public:
    explicit EditItemActivity(QString itemId, QWidget *parent = nullptr);

private:
    QString m_itemId;
};
