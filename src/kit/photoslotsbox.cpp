// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "photoslotsbox.h"

#include "circularprogress.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "kiticons.h"
#include "kitstyle.h"
#include "sidecolors.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QToolButton>

namespace {

// A slot asks for its thumbnail's size and gives up to two fifths of its
// width where the box is short of room.
class SlotHolder : public QWidget
{
public:
    // The 8 pixels beyond the thumbnail hold the remove mark, which placeSlot lets stick out above
    // and to the right of the picture.
    SlotHolder(QSize thumb, QWidget *parent)
        : QWidget(parent)
        , m_thumb(thumb)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(thumb.height() + 8);
        setMaximumWidth(thumb.width() + 8);
    }

    QSize sizeHint() const override { return m_thumb + QSize(8, 8); }
    // For a thumbnail of 50 x 50 this is 50 * 3 / 5 + 8 = 38 wide: a picture of 30 and the margin
    // of 8. The height never gives way.
    QSize minimumSizeHint() const override { return {m_thumb.width() * 3 / 5 + 8, m_thumb.height() + 8}; }

private:
    QSize m_thumb;
};

} // namespace

// Lays out a row of gap, camera, word and strip, and fills the strip with three holders, each with
// all four of its children made up front. setSlots later only switches visibility and pixmaps.
// placeSlot and setSlots find the children by object name and use the result unchecked, so the
// names given here must match theirs.
PhotoSlotsBox::PhotoSlotsBox(QSize thumb, QWidget *parent)
    : KitButton(parent)
    , m_thumb(thumb)
{
    setObjectName(QStringLiteral("photoBox"));
    setDecoration(CommonHelper::strokeboxDecoration());
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(thumb.height() + 16);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(6);
    m_gap = new QLabel(this);
    m_gap->setFixedWidth(4);
    layout->addWidget(m_gap);
    m_camera = new QLabel(this);
    m_camera->setObjectName(QStringLiteral("photoCamera"));
    // Clicks on the camera and the word fall through to the box itself, which is the button.
    m_camera->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_camera);
    m_word = CommonHelper::CommonTextleft2(QStringLiteral("Photo"), KitStyle::mutedInk(), 14, this);
    m_word->setObjectName(QStringLiteral("photoWord"));
    m_word->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_word);
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("photoStrip"));
    // The strip is watched as well as the holders, so a tap in the spacing between two slots
    // counts too.
    m_strip->installEventFilter(this);
    auto *stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(6);
    // Slots count from 1 in object names and signals but from 0 in m_slots and in the states given
    // to setSlots: slot 1 is m_slots.at(0).
    for (int slot = 1; slot <= 3; ++slot) {
        auto *holder = new SlotHolder(thumb, m_strip);
        holder->setObjectName(QStringLiteral("photoSlot%1").arg(slot));
        holder->installEventFilter(this);
        auto *picture = new QLabel(holder);
        picture->setObjectName(QStringLiteral("thumb"));
        picture->setScaledContents(true);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *remove = new QToolButton(holder);
        remove->setObjectName(QStringLiteral("remove"));
        remove->setIcon(KitIcons::icon(QStringLiteral("close"), ColorClass::color(SideColors::gave), 14));
        KitStyle::iconButton(remove);
        auto *download = new QToolButton(holder);
        download->setObjectName(QStringLiteral("download"));
        download->setIcon(KitIcons::icon(QStringLiteral("download"), KitStyle::iconInk(), qMin(22, thumb.width())));
        KitStyle::iconButton(download);
        auto *spinner = new CircularProgress(holder);
        spinner->setObjectName(QStringLiteral("spinner"));
        // Needs all four children to exist. It is called directly because eventFilter ignores a
        // holder's resize until the holder is in m_slots; later resizes place the slot again.
        placeSlot(holder);
        connect(remove, &QToolButton::clicked, this, [this, slot] { emit removeRequested(slot); });
        connect(download, &QToolButton::clicked, this, [this, slot] { emit downloadRequested(slot); });
        stripLayout->addWidget(holder);
        m_slots.append(holder);
    }
    layout->addWidget(m_strip);
    layout->addStretch();
}

void PhotoSlotsBox::setWord(const QString &word)
{
    m_word->setText(word);
}

void PhotoSlotsBox::setMinimumSize(int width, int height)
{
    // Only sizeHint reads the width, so it stays a wish; updateGeometry makes the surrounding
    // layout ask for the hint again.
    m_wantedWidth = width;
    setMinimumHeight(height);
    updateGeometry();
}

QSize PhotoSlotsBox::sizeHint() const
{
    const QSize content = layout()->totalSizeHint();
    // With a wanted width of 300 and content of 220 the hint is 300; content of 340 wins over it.
    return {qMax(m_wantedWidth, content.width()), qMax(minimumHeight(), content.height())};
}

// The content's least width: the kit button's own floor knows nothing of the
// strip, and an explicit minimum would hold the box wider than its pane.
QSize PhotoSlotsBox::minimumSizeHint() const
{
    const QSize content = layout()->totalMinimumSize();
    return {content.width(), qMax(minimumHeight(), content.height())};
}

// Works from the holder's current width, less the 8 pixel margin. For a thumbnail of 50, a holder
// of 58 gives a side of 50 and one of 38 gives 30. In the latter the picture is 30 x 30 at y 8,
// the remove mark runs from x 20 to 38, the holder's edge, and the spinner is inset by 6 to 18 x
// 18. The side stays at least 1 however narrow the holder gets.
void PhotoSlotsBox::placeSlot(QWidget *holder)
{
    const int side = qMax(1, qMin(holder->width() - 8, m_thumb.width()));
    const QRect picture(0, 8, side, qMin(side, m_thumb.height()));
    holder->findChild<QLabel *>(QStringLiteral("thumb"))->setGeometry(picture);
    holder->findChild<QToolButton *>(QStringLiteral("remove"))->setGeometry(side - 10, 0, 18, 18);
    holder->findChild<QToolButton *>(QStringLiteral("download"))->setGeometry(picture);
    const int inset = side / 5;
    holder->findChild<CircularProgress *>(QStringLiteral("spinner"))
        ->setGeometry(picture.adjusted(inset, inset, -inset, -inset));
}

// Each slot shows one of three things, in this order: a file that exists on disk gives the picture
// and the remove mark; otherwise loading gives the spinner; otherwise the download control shows.
// The disk is asked on every call, so a file deleted since the last one turns its slot back to
// spinner or download.
void PhotoSlotsBox::setSlots(int count, const std::array<Slot, 3> &states, const QColor &camera)
{
    bool anySlot = false;
    // The narrow gap takes the camera's place at the row's start once three photos are held.
    m_gap->setVisible(count >= 3);
    m_camera->setVisible(count < 3);
    m_camera->setPixmap(KitIcons::pixmap(QStringLiteral("camera"), camera, 24, devicePixelRatioF()));
    for (int at = 0; at < 3; ++at) {
        const Slot &state = states.at(size_t(at));
        QWidget *holder = m_slots.at(at);
        // A remote slot shows even beyond the count: with a count of 1 and only the third state
        // remote, slots 1 and 3 show and slot 2 is hidden.
        const bool shown = count > at || state.remote;
        anySlot = anySlot || shown;
        holder->setVisible(shown);
        const bool onDisk = !state.file.isEmpty() && QFileInfo::exists(state.file);
        auto *picture = holder->findChild<QLabel *>(QStringLiteral("thumb"));
        picture->setVisible(onDisk);
        if (onDisk)
            picture->setPixmap(thumbnail(state.file, m_thumb * devicePixelRatioF()));
        holder->findChild<QToolButton *>(QStringLiteral("remove"))->setVisible(onDisk);
        holder->findChild<QToolButton *>(QStringLiteral("download"))->setVisible(!onDisk && !state.loading);
        holder->findChild<CircularProgress *>(QStringLiteral("spinner"))->setVisible(!onDisk && state.loading);
    }
    // The word needs both tests: a count of 0 with a remote photo still shows the strip, which
    // then replaces the word.
    m_word->setVisible(count == 0 && !anySlot);
    m_strip->setVisible(anySlot);
}

// Watches the strip and the holders. While stripClicked has a listener, presses and left releases
// end here, so the box does not also react as a button and one tap is reported once, though holder
// and strip are both watched. Without a listener they pass on up to the box. A holder's resize
// places its children anew and then goes on to the base class.
bool PhotoSlotsBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        auto *holder = qobject_cast<QWidget *>(watched);
        if (holder && m_slots.contains(holder))
            placeSlot(holder);
    }
    if (event->type() == QEvent::MouseButtonRelease
        && isSignalConnected(QMetaMethod::fromSignal(&PhotoSlotsBox::stripClicked))) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit stripClicked();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress
        && isSignalConnected(QMetaMethod::fromSignal(&PhotoSlotsBox::stripClicked)))
        return true;
    return KitButton::eventFilter(watched, event);
}

QPixmap PhotoSlotsBox::thumbnail(const QString &file, QSize size, Qt::TransformationMode mode)
{
    const QFileInfo info(file);
    // The modification time and file size are part of the key, so a file rewritten under the same
    // path gets a fresh entry. The path is appended after the arg() calls, so a "%1" within it is
    // not taken for a placeholder.
    const QString key = QStringLiteral("thumb:%1:%2:%3x%4:%5")
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode))
                        + file;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The aspect ratio is kept and nothing is cropped, so one side may exceed the request: a 400 x
    // 200 photo asked for at 50 x 50 becomes 100 x 50.
    pixmap = QPixmap(file).scaled(size, Qt::KeepAspectRatioByExpanding, mode);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
