// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookhome.h"

#include "billbookdetails.h"
#include "billbookservice.h"
#include "billlist.h"
#include "billpdf.h"
#include "invoiceinout.h"

#include <appsharedpref.h>
#include <colorclass.h>
#include <networkbottomsheet.h>
#include <othershelper.h>
#include <panewidth.h>
#include <session.h>
#include <uibridge.h>

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

// Builds the widgets first and starts the service last, because rebuild, which runs on each
// service change, uses the screen stack, the row and the list without checking them.
BillBookHome::BillBookHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new BillBookService(this))
{
    setObjectName(QStringLiteral("billbookhome"));
    // Connected before onCreate is started below, since onCreate is what emits this signal when
    // there is no network.
    connect(m_service, &BillBookService::networkSheetRequested, this,
            [this](QObject *context, std::optional<QString> tag) {
                NetworkBottomSheet::openOver(context, m_service, std::move(tag));
            });
    getLock();
    // The order of adding matters: the panes become index 0 and the loading page index 1, the
    // numbers rebuild switches between.
    m_screen = new QStackedLayout(this);
    m_screen->setContentsMargins(0, 0, 0, 0);

    auto *panes = new QWidget(this);
    panes->setObjectName(QStringLiteral("billPanes"));
    m_row = new QHBoxLayout(panes);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_list = new BillList(m_service, panes);
    m_emptySlot = new QWidget(panes);
    m_emptySlot->setObjectName(QStringLiteral("billDetailsSlot"));
    PaneWidth::byWeight(m_list);
    // Narrower than the other books' lists, its "Create New Bill" button
    // still whole: the bill's details and the editor need the room.
    constexpr int kListRoom = 215;
    PaneWidth::holdListRoom(m_list, kListRoom);
    PaneWidth::byWeight(m_emptySlot);
    // The weights are 1 for the list and 2 for the details. An open editor adds 1, so the shares
    // go from 1/3 and 2/3 to 1/4, 1/2 and 1/4, before the width limits apply.
    m_row->addWidget(m_list, 1);
    m_row->addWidget(m_emptySlot, 2);
    m_screen->addWidget(panes);

    m_screen->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::downloadOrange),
                                                  QStringLiteral("billDownloading"), this));

    connect(m_service, &BillBookService::changed, this, &BillBookHome::rebuild);
    const QPointer<QObject> context(this);
    m_service->onCreate(context); // not awaited
    m_service->startListenForNew();
    m_service->showEditINOut();
    m_service->cancleService();
    m_service->InvoiceSocket();
    rebuild();
}

// The service is a child object and lives on until the base class deletes its children. Disposing
// it here makes its waiting coroutines and bus listeners stop acting in between.
BillBookHome::~BillBookHome()
{
    m_service->dispose();
}

BillBookDetails *BillBookHome::details() const { return m_details; }
InvoiceInOut *BillBookHome::editor() const { return m_editor; }
BillPDF *BillBookHome::report() const { return m_report; }

void BillBookHome::getLock()
{
    lockEnabled = AppSharedPref::getboll(QStringLiteral("enabled"));
    fingerEnabled = AppSharedPref::getboll(QStringLiteral("isFinger"));
}

// Brings the panes in line with the service's state. It runs on every change, so each step first
// checks whether its pane exists and does nothing when it already matches.
void BillBookHome::rebuild()
{
    const BillBookService &s = *m_service;
    m_screen->setCurrentIndex(s.isDownloading ? 1 : 0);

    // The details pane is made for the first selection and kept; later
    // selections reach its service over "changeBill".
    if (!s.selectedBillId.isEmpty() && !m_details) {
        m_details = new BillBookDetails(s.selectedBillId, s.billSource, Session::businessId,
                                        QString(), m_emptySlot->parentWidget());
        m_details->setObjectName(QStringLiteral("billDetails"));
        PaneWidth::byWeight(m_details);
        // Replacing only takes the empty slot out of the layout; it stays a child of the panes
        // widget and so has to be hidden as well.
        m_row->replaceWidget(m_emptySlot, m_details);
        m_emptySlot->hide();
        m_row->setStretchFactor(m_details, 2);
        m_details->show();
    }

    if (s.showEditor && !m_editor) {
        m_editor = new InvoiceInOut(m_list->parentWidget());
        m_editor->setObjectName(QStringLiteral("billEditor"));
        PaneWidth::byWeight(m_editor);
        // No more: beside it a bill's details need their own room.
        PaneWidth::holdFormRoom(m_editor, PaneWidth::kDateTimeFormRoom);
        m_row->addWidget(m_editor, 1);
        m_editor->show();
    } else if (!s.showEditor && m_editor) {
        // Deleting the widget also removes it from the row, and the QPointer turns null by itself,
        // so the next request builds a fresh editor.
        delete m_editor.data();
    }

    if (s.showPdf && !m_report) {
        m_report = new BillPDF(s.shownInvoices, s.pdfTotalText, m_list->parentWidget());
        m_report->setObjectName(QStringLiteral("billReport"));
        m_report->setService(m_service);
        PaneWidth::byWeight(m_report);
        m_row->addWidget(m_report, 1);
        m_report->show();
    } else if (!s.showPdf && m_report) {
        delete m_report.data();
    } else if (m_report) {
        // A report that is already open is refilled on each change, so it follows searching and
        // sorting in the list.
        m_report->setRows(s.shownInvoices, s.pdfTotalText);
    }
}
