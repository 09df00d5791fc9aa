// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreporttypedialog.h"

#include "cashreportservice.h"

#include <choicerow.h>
#include <commonhelper.h>
#include <kitbutton.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <uibridge.h>

#include <s.h>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 400;

// The box round the two choices: a rounded outline in the kit's stroke.
class ChoiceBox : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(KitStyle::stroke(), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the path moves in by half. At a width of 100 it
        // runs from 0.5 to 99.5 and the stroke fills 0 to 1 and 99 to 100, with nothing cut off at
        // the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The choice lives only while the dialog is open: nothing chosen at first.
class ReportTypeDialog : public OverlayDialog
{
public:
    // Builds the title, the choice rows and the download button. Marks and keys both end in
    // choose(), which only records the choice; the service hears of it when the button calls
    // apply().
    ReportTypeDialog(QWidget *window, CashReportService *service)
        : OverlayDialog(window)
        , m_service(service)
    {
        setObjectName(QStringLiteral("cashReportTypeDialog"));
        // Nobody keeps a pointer to the dialog after open(), so it has to delete itself on
        // closing.
        setAttribute(Qt::WA_DeleteOnClose);
        QFrame *card = this->card();
        KitStyle::card(card, 20, KitStyle::cardFill());
        card->setFixedSize(kWidth, kHeight);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(24, 22, 24, 22);
        layout->setSpacing(16);

        const S &s = S::of();
        QLabel *title = CommonHelper::CommonTextbold(s.select_report_type(), KitStyle::titleInk(),
                                                     18, card);
        title->setObjectName(QStringLiteral("reportTypeTitle"));
        ChoiceRow::alignToReading(title);
        layout->addWidget(title);

        auto *box = new ChoiceBox(card);
        box->setObjectName(QStringLiteral("reportTypeBox"));
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(0, 8, 0, 8);
        rows->setSpacing(0);
        // The place in this list is the value of the choice: apply() reads 0 as detailed, so the
        // order must not change alone.
        const QStringList labels{s.detailed_report_with_all_entries(), s.day_wise_summary_report()};
        for (int value = 0; value < labels.size(); ++value) {
            auto *row = new ChoiceRow(labels.at(value), false, ChoiceRow::MarkSide::Leading, box);
            row->setObjectName(QStringLiteral("reportTypeRow_%1").arg(value));
            row->radio()->setObjectName(QStringLiteral("reportTypeRadio_%1").arg(value));
            // Only the marks choose; a tap on a label does nothing. From the
            // keyboard the focused row is the choice: Space or Enter on it.
            connect(row, &ChoiceRow::radioTapped, this, [this, value] { choose(value); });
            KitKeys::keepEnter(row);
            // Qt runs the filter installed last first, so the dialog sees a key before any filter
            // put on the row earlier.
            row->installEventFilter(this);
            rows->addWidget(row);
            m_rows.append(row);
        }
        layout->addWidget(box);
        layout->addStretch(1);

        KitButton *download = CommonHelper::buttonRed(s.download(), [this] { apply(); }, card);
        download->setObjectName(QStringLiteral("reportTypeDownload"));
        layout->addWidget(download);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Enter on the number pad carries KeypadModifier, which is masked out here; with Ctrl,
            // Shift or Alt held the key is left to the base class.
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            // The cast pointer is only compared with the rows, not followed, so another watched
            // object just gives -1.
            const qsizetype value = m_rows.indexOf(static_cast<ChoiceRow *>(watched));
            if (plain && value >= 0
                && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                choose(int(value));
                return true;
            }
        }
        return OverlayDialog::eventFilter(watched, event);
    }

private:
    // Sets the mark on every row, so the earlier one goes out: choose(1) unmarks row 0 and marks
    // row 1.
    void choose(int value)
    {
        m_choice = value;
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            m_rows.at(i)->setMarked(i == m_choice);
    }

    void apply()
    {
        // Without a choice the dialog stays open, so the user can still pick a row.
        if (m_choice < 0) {
            UiBridge::showToast(QStringLiteral("Select Report Type"));
            return;
        }
        const bool detailed = m_choice == 0;
        // The choice and the service are copied to locals before accept(), as closing sets off the
        // deletion of the dialog and no member should be read after it. The QPointer turns null if
        // the service goes away meanwhile.
        QPointer<CashReportService> service = m_service;
        accept();
        if (service)
            service->generateExampleDocument(detailed); // not awaited
    }

    QPointer<CashReportService> m_service;
    QList<ChoiceRow *> m_rows;
    // -1 means no row chosen yet; otherwise the index into m_rows.
    int m_choice = -1;
};

} // namespace

// The check for day rows comes before the dialog is made, so the user is not asked for a type when
// there is nothing to print.
void CashReportTypeDialog::open(QWidget *over, CashReportService *service)
{
    if (!over || !service)
        return;
    if (service->dayRows.isEmpty()) {
        UiBridge::showToast(QStringLiteral("No Data Found!"));
        return;
    }
    (new ReportTypeDialog(over->window(), service))->showOver();
}
