// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "windowoverlay.h"

#include <imagemodel.h>

#include <QList>
#include <QPixmap>

class KitAppBar;
class QLabel;
class QToolButton;

// The full-screen photo viewer, a layer over the whole window: titled
// "Images", it pages through the first three photos of the list that have a
// picture, with a page indicator; its back control (or Escape) closes it.
class PhotoActivity : public WindowOverlay
{
    Q_OBJECT

public:
    PhotoActivity(QWidget *window, const QList<ImageModel> &photos);
    static PhotoActivity *open(QWidget *window, const QList<ImageModel> &photos);

    Layer layer() const override { return Layer::Dialog; }
    int pageCount() const { return int(m_pictures.size()); }
    int currentPage() const { return m_page; }
    void showPage(int page);
    QString indicatorText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QList<QPixmap> m_pictures;
    int m_page = 0;
    KitAppBar *m_bar = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_indicator = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
};
