// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "panewidth.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollArea>
#include <QSizePolicy>

namespace {

// Holds the page of its scroll area, whichever page is set, to the
// viewport's width.
class WidthKeeper : public QObject
{
public:
    explicit WidthKeeper(QScrollArea *scroll)
        : QObject(scroll)
        , m_scroll(scroll)
        , m_viewport(scroll->viewport())
    {
        m_viewport->installEventFilter(this);
        keep();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared with the viewport seen at the start: while the area is
        // being destroyed its children still send events here, and asking
        // the half-gone area for its viewport is not allowed.
        if (watched != m_viewport)
            return false;
        if (event->type() == QEvent::Resize)
            keep(m_scroll->widget());
        // A new page is the viewport's child before the area holds it.
        else if (event->type() == QEvent::ChildAdded)
            keep(qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()));
        return false;
    }

private:
    void keep(QWidget *page = nullptr)
    {
        if (!page)
            page = m_scroll->widget();
        if (page)
            page->setMaximumWidth(qMax(0, m_scroll->viewport()->width()));
    }

    QScrollArea *m_scroll;
    QWidget *m_viewport;
};

class Column : public QWidget
{
public:
    Column(int width, QWidget *parent)
        : QWidget(parent)
        , m_width(width)
    {
        setMaximumWidth(width);
    }

    QSize sizeHint() const override { return {m_width, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QWidget::minimumSizeHint().height()}; }

private:
    int m_width;
};

} // namespace

void PaneWidth::showWholeText(QWidget *control, const QString &text, bool elided, bool *ownToolTip)
{
    if (elided) {
        control->setToolTip(text);
        *ownToolTip = true;
    } else if (*ownToolTip) {
        control->setToolTip(QString());
        *ownToolTip = false;
    }
}

QWidget *PaneWidth::column(int width, QWidget *parent)
{
    return new Column(width, parent);
}

void PaneWidth::byWeight(QWidget *pane)
{
    QSizePolicy policy = pane->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    pane->setSizePolicy(policy);
}

void PaneWidth::holdFormRoom(QWidget *pane, int room)
{
    pane->setMinimumWidth(room);
}

void PaneWidth::holdListRoom(QWidget *pane, int room)
{
    pane->setMinimumWidth(room);
}

void PaneWidth::fitScrollToWidth(QScrollArea *scroll)
{
    if (!scroll)
        return;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    new WidthKeeper(scroll);
}
