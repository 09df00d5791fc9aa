// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockpdfpane.h"

#include <bustopics.h>
#include <eventbus.h>
#include <kitappbar.h>
#include <pdfpreviewpane.h>

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

// Shows a generated PDF in a preview and publishes a bus message when the user closes it. The
// constructor only wires the preview to _generatePdf() and close(). Generation starts with the
// first showEvent(), which sets m_built; inputsChanged() does nothing before that, so inputs set
// on an unshown pane cost no extra run. A left-button release on the title caption, caught by
// eventFilter(), closes the pane the same way as the preview's close action.
StockPdfPane::StockPdfPane(const QString &objectName, const QString &title,
                           const QString &closeMessage, QWidget *parent)
    : QWidget(parent)
    , m_closeMessage(closeMessage)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new PdfPreviewPane(title, this);
    m_preview->setGenerator([this] { return _generatePdf(); });
    m_preview->setCloseAction([this] { close(); });
    if (auto *caption = m_preview->titleBar()->findChild<QLabel *>(QStringLiteral("kitAppBarTitle"))) {
        caption->setCursor(Qt::PointingHandCursor);
        caption->installEventFilter(this);
    }
    layout->addWidget(m_preview);
}

void StockPdfPane::inputsChanged()
{
    if (m_built)
        m_preview->regenerate();
}

void StockPdfPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_built)
        return;
    m_built = true;
    m_preview->regenerate();
}

bool StockPdfPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer would close the
// widget and publish nothing. Here the widget's visibility is left to whoever receives the
// message.
void StockPdfPane::close()
{
    EventBus::publish(BusTopics::closePdf, m_closeMessage);
}
