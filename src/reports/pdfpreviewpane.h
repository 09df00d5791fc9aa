// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "pdfframe.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class KitAppBar;
class QBuffer;
class QLabel;
class QLocale;
class QPdfDocument;
class QPdfView;
class ElidingLabel;

// A report document's pane: the title bar with its close control, the pages
// through Qt PDF and the "Download" bar. The document is generated when the
// owner asks (at opening and when its inputs change), never on a repaint.
class PdfPreviewPane : public QWidget
{
    Q_OBJECT

public:
    using Generator = std::function<std::optional<PdfFrame::Output>()>;

    explicit PdfPreviewPane(const QString &title, QWidget *parent = nullptr);

    void setGenerator(Generator generate);
    void setCloseAction(std::function<void()> close);
    void setDownloadVisible(bool visible);
    // Runs the generator and shows what it wrote.
    void regenerate();

    // The file this pane wrote last; empty before the first.
    QString writtenPath() const { return m_writtenPath; }
    QPdfDocument *document() const { return m_document; }
    QPdfView *view() const { return m_view; }
    KitAppBar *titleBar() const { return m_titleBar; }
    QWidget *downloadBar() const { return m_downloadBar; }
    // How many times the generator ran.
    int generations() const { return m_generations; }
    // Whether the last generation failed: the pane shows its error display.
    bool failed() const { return m_failed; }

    // The page format a preview would start with: "Letter" where the locale's
    // country is US, CA or MX or missing, else "A4". Only informational: the
    // documents are A4 whatever this says.
    static QString startPageFormat(const QLocale &locale);

    // The bar's action: opens only the file this pane wrote, when it is
    // still a ".pdf" in the documents folder; nothing before that. A file
    // the desktop cannot open is said so in a toast.
    bool download();
    // How a file is opened: QDesktopServices unless a test puts its own.
    static inline std::function<bool(const QUrl &)> opener;

signals:
    void generated(const QString &path);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void showSavedAt();

    Generator m_generate;
    std::function<void()> m_close;
    QString m_writtenPath;
    QPdfDocument *m_document = nullptr;
    QPdfView *m_view = nullptr;
    QWidget *m_downloadBar = nullptr;
    KitAppBar *m_titleBar = nullptr;
    QBuffer *m_bytes = nullptr; // what the view shows, kept while it is shown
    QLabel *m_error = nullptr;
    QLabel *m_errorText = nullptr;
    ElidingLabel *m_savedAt = nullptr;
    int m_generations = 0;
    bool m_failed = false;
};
