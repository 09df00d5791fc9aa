// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class QLabel;

// The confirmation laid over a whole entry pane after a save: a green check
// in a green ring and a bold green line under it. The pane keeps it the
// size of itself.
class SavedMark : public QWidget
{
    Q_OBJECT

public:
    SavedMark(int ringDiameter, QWidget *parent);

    void setText(const QString &text);

private:
    QLabel *m_text = nullptr;
};
