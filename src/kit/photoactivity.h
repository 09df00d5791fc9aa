// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "windowoverlay.h"

#include <imagemodel.h>

#include <QList>
#include <QPixmap>

class QLabel;
class QStackedWidget;
class QToolButton;

// The full-screen photo viewer, a layer over the whole window. Under a bar
// with a back arrow and the title "Images" it pages sideways through the
// first three photos of the list, one page per photo that has a file (an
// empty first page for an empty list or a first photo without one), with a
// dot per page on a dark strip along the bottom. Pages are swiped, or turned
// with the arrow keys and the strip's arrows; the back arrow or Escape closes
// it. Right to left everything is mirrored.
class PhotoActivity : public WindowOverlay
{
    Q_OBJECT

public:
    PhotoActivity(QWidget *window, const QList<ImageModel> &photos);
    static PhotoActivity *open(QWidget *window, const QList<ImageModel> &photos);

    // The strip's height, and the room the pages leave free above the bottom.
    static constexpr int kStripHeight = 100;
    static constexpr int kPagesBottomGap = 120;
    static constexpr int kDotSize = 20;

    Layer layer() const override { return Layer::Dialog; }
    int pageCount() const { return int(m_files.size()); }
    int currentPage() const { return m_page; }
    // The file shown on a page ("" for the empty first page).
    QString pageFile(int page) const { return m_files.value(page); }
    // Where the photo of the current page is drawn, in the viewer's coordinates
    // (empty when the page is blank).
    QRect pictureRect() const;
    void showPage(int page);
    // One dot per page, "●" for the current one.
    QString indicatorText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setupBar();
    void setupPages(const QList<ImageModel> &photos);
    void setupStrip();
    void placeParts();
    void mirror();
    void refresh();
    // Turns one page towards the end (+1) or the start (-1) of the list.
    void turn(int step) { showPage(m_page + step); }

    QStringList m_files;
    int m_page = 0;
    int m_pressX = -1;
    QWidget *m_bar = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_dots = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
};
