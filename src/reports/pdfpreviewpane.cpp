// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfpreviewpane.h"
#include "reportslog.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <elidinglabel.h>
#include <kitappbar.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <kitaccessible.h>
#include <s.h>
#include <uibridge.h>
#include <owntexts.h>
#include <pdfframe.h>

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

namespace {

constexpr int kDownloadBarHeight = 40;
constexpr int kDownloadIconSize = 20;
constexpr int kDownloadGap = 10;

// The whole bar is the control.
class DownloadBar : public QFrame
{
public:
    DownloadBar(std::function<void()> tapped, QWidget *parent)
        : QFrame(parent)
        , m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("pdfDownload"));
        setFixedHeight(kDownloadBarHeight);
        setCursor(Qt::PointingHandCursor);
        KitStyle::card(this, 0, ColorClass::color(ColorClass::accent));
        const QColor white = ColorClass::color(ColorClass::white);

        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addStretch(1);
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("pdfDownloadIcon"));
        icon->setPixmap(KitIcons::pixmap(QStringLiteral("download"), white, kDownloadIconSize,
                                         devicePixelRatioF()));
        KitStyle::tint(icon, white);
        row->addWidget(icon);
        row->addSpacing(kDownloadGap);
        auto *text = new QLabel(this);
        text->setObjectName(QStringLiteral("pdfDownloadText"));
        text->setFont(CommonHelper::font(14, QFont::Normal));
        KitStyle::tint(text, white);
        row->addWidget(text);
        row->addStretch(1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_tapped)
            m_tapped();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

PdfPreviewPane::PdfPreviewPane(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_document(new QPdfDocument(this))
    , m_view(new QPdfView(this))
{
    setObjectName(QStringLiteral("pdfPreviewPane"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new KitAppBar(title, [this] {
        if (m_close)
            m_close();
    }, this);
    m_titleBar->setObjectName(QStringLiteral("pdfTitleBar"));
    layout->addWidget(m_titleBar);

    m_view->setObjectName(QStringLiteral("pdfView"));
    // The role before the name: naming it makes its accessible interface.
    KitAccessible::setRole(m_view, QAccessible::Document);
    m_view->setAccessibleName(title);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // Fitted to the width, the pages' height follows the viewport's width:
    // a scroll bar that came and went as needed would narrow the viewport,
    // shorten the pages, hide itself, widen it again and so on, without end,
    // for a document about as tall as the view. The vertical bar stays, the
    // sideways one never shows: one layout per size change.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setDocument(m_document);
    layout->addWidget(m_view, 1);
    // Opened, the pages take the keys: the arrows scroll them, Escape closes.
    KitKeys::focusWhenShown(this, m_view);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("pdfError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setPixmap(KitIcons::pixmap(QStringLiteral("warning"), KitStyle::mutedInk(), 48,
                                        devicePixelRatioF()));
    m_error->hide();
    layout->addWidget(m_error, 1);
    // The triangle says why in words.
    m_errorText = new QLabel(this);
    m_errorText->setObjectName(QStringLiteral("pdfErrorText"));
    m_errorText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_errorText->setWordWrap(true);
    m_errorText->setFont(CommonHelper::font(14, QFont::Normal));
    m_errorText->setContentsMargins(kDownloadGap, 0, kDownloadGap, 0);
    KitStyle::tint(m_errorText, KitStyle::titleInk());
    m_errorText->hide();
    layout->addWidget(m_errorText, 1);

    // Where the file went: a path can be long, its file name stays in view.
    m_savedAt = new ElidingLabel(this);
    m_savedAt->setObjectName(QStringLiteral("pdfSavedAt"));
    m_savedAt->setElideMode(Qt::ElideMiddle);
    m_savedAt->setFont(CommonHelper::font(12, QFont::Normal));
    m_savedAt->setContentsMargins(kDownloadGap, 4, kDownloadGap, 4);
    KitStyle::tint(m_savedAt, KitStyle::mutedInk());
    m_savedAt->hide();
    layout->addWidget(m_savedAt);

    m_downloadBar = new DownloadBar([this] { download(); }, this);
    layout->addWidget(m_downloadBar);
    retranslateUi();
}

void PdfPreviewPane::retranslateUi()
{
    m_downloadBar->findChild<QLabel *>(QStringLiteral("pdfDownloadText"))->setText(S::of().download());
    showSavedAt();
}

// No catalogue carries this pane's two messages yet: they read in English in
// every language, as an untranslated text does.
void PdfPreviewPane::showSavedAt()
{
    m_savedAt->setVisible(!m_writtenPath.isEmpty());
    if (!m_writtenPath.isEmpty())
        m_savedAt->setText(QStringLiteral("Saved to ") + QDir::toNativeSeparators(m_writtenPath));
}

void PdfPreviewPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void PdfPreviewPane::setGenerator(Generator generate)
{
    m_generate = std::move(generate);
}

void PdfPreviewPane::setCloseAction(std::function<void()> close)
{
    m_close = std::move(close);
}

void PdfPreviewPane::setDownloadVisible(bool visible)
{
    m_downloadBar->setVisible(visible);
}

void PdfPreviewPane::regenerate()
{
    if (!m_generate)
        return;
    ++m_generations;
    auto out = m_generate();
    m_failed = !out;
    m_view->setVisible(!m_failed);
    m_error->setVisible(m_failed);
    m_errorText->setVisible(m_failed);
    if (!out) {
        const QString why = PdfFrame::lastFailureText();
        m_errorText->setText(why.isEmpty() ? OwnTexts::text(QStringLiteral("file_pdf_not_written")) : why);
        // The file written before, if any, stays this pane's to open.
        qCDebug(lcReports) << "the document was not generated";
        return;
    }
    // The document reads from the buffer while it is shown: swap only after
    // the old one is closed.
    m_document->close();
    delete m_bytes;
    m_bytes = new QBuffer(this);
    m_bytes->setData(out->bytes);
    m_bytes->open(QIODevice::ReadOnly);
    m_document->load(m_bytes);
    if (!out->path.isEmpty())
        m_writtenPath = out->path;
    showSavedAt();
    emit generated(out->path);
}

QString PdfPreviewPane::startPageFormat(const QLocale &locale)
{
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::AnyTerritory:
        return QStringLiteral("Letter");
    default:
        return QStringLiteral("A4");
    }
}

bool PdfPreviewPane::download()
{
    if (m_writtenPath.isEmpty())
        return false;
    const QFileInfo file(m_writtenPath);
    const QString folder = QFileInfo(PdfFrame::documentsFolder()).canonicalFilePath();
    if (!file.isFile() || file.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0
        || folder.isEmpty() || file.canonicalPath() != folder) {
        qCDebug(lcReports) << "the written document is gone";
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(file.canonicalFilePath());
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    // A desktop without a viewer: the user learns why nothing opened (the
    // file stays where the pane says).
    if (!opened)
        UiBridge::showToast(QStringLiteral("No application to open PDF files"));
    return opened;
}
