// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The keyboard focus of a frameless text field, made visible with the kit's
// focus frame: the outlined box that is the field's own draws it, as boxes
// that show the focus do; a field in no box of its own gets the frame round
// itself; a text whose links take the keys gets it round itself too. One
// watch for the whole application, on the focus as it moves.
class FieldFocus : public QObject
{
    Q_OBJECT

public:
    // Starts the watch; later calls do nothing.
    static void install();

private:
    explicit FieldFocus(QObject *parent);
    void follow(QWidget *now);

    QPointer<QWidget> m_frame;
};
