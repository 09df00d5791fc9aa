// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "kitbutton.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <array>

class QLabel;

// The photo box of an entry form: a camera and a word while there is room
// for a photo, and a strip of three slots. A slot shows its file's picture
// with a remove mark, or a download control, or a spinner while it loads.
// A tap on the box asks for a new photo; taps on a mark, a download control
// or the strip say which. The box narrows to the room its pane gives it: the
// word elides and the slots shrink, down to three fifths of a thumbnail.
class PhotoSlotsBox : public KitButton
{
    Q_OBJECT

public:
    PhotoSlotsBox(QSize thumb, QWidget *parent = nullptr);

    struct Slot
    {
        QString file;
        bool loading = false;
        bool remote = false; // the photo is on the service; the slot shows without a local photo
    };
    // `count` photos are held; the camera goes at three.
    void setSlots(int count, const std::array<Slot, 3> &states, const QColor &camera);
    void setWord(const QString &word);
    // Hides QWidget's: `width` is the width the box asks for where its row
    // has room, not a floor; a narrower row narrows it to what its content
    // needs at least. `height` is a floor.
    void setMinimumSize(int width, int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A photo file scaled to fill `size`, decoded once per file version and
    // size: panes lay their slots out again on every change.
    static QPixmap thumbnail(const QString &file, QSize size,
                             Qt::TransformationMode mode = Qt::FastTransformation);

signals:
    void removeRequested(int slot);
    void downloadRequested(int slot);
    // Only when connected; else a tap on the strip counts as one on the box.
    void stripClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Places a slot's picture and controls in the square its holder has room for.
    void placeSlot(QWidget *holder);

    QSize m_thumb;
    int m_wantedWidth = 0;
    QLabel *m_gap = nullptr;
    QLabel *m_camera = nullptr;
    QLabel *m_word = nullptr;
    QWidget *m_strip = nullptr;
    QList<QWidget *> m_slots;
};
