// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdf.h"

#include "homeclassservice.h"
#include "ledgerlog.h"
#include "statementtable.h"

#include <parentclass.h>
#include <partyaddress.h>
#include <pdfpreviewpane.h>
#include <pdfrtl.h>
#include <textform.h>


namespace {

using Table = StatementTable;

// Prints the shown party list as a document, in a pane that makes it again only when the printed
// content has changed. takeInputs copies the service's shown parties and filter into m_printed,
// and _generatePdf prints that copy, not the service's live list. writeDocument works from its
// arguments alone: it sums the rows first, then adds title, summary, count line, table and grand
// total in page order, and writes the frame last. A mark that is empty or "0" counts as blank, and
// the sums and the money cells both rest on that one test.
bool isBlankMark(const QVariant &mark)
{
    const QString text = mark.toString();
    return text.isEmpty() || text == QLatin1String("0");
}

// An empty date or the literal text "null" leaves the Collection cell empty; any other text is
// read as a stored "yyyy-MM-dd" day.
QString collectionText(const QVariant &paydate)
{
    const QString text = paydate.toString();
    if (text.isEmpty() || text == QLatin1String("null"))
        return QString();
    return ParentClass::dateFormat_month_eng(TextForm::kStorageDay, QStringLiteral("dd MMM yy"),
                                             text);
}

} // namespace

PDF::Inputs PDF::inputsOf(const HomeClassService &service)
{
    return {service.partyList.shownParties, service.partyList.listFilter};
}

PDF::PDF(QWidget *parent)
    : StatementPane(QStringLiteral("partiesPdfPane"), QStringLiteral("Parties List"), parent)
{
}

QString PDF::path() const
{
    return preview()->writtenPath();
}

bool PDF::isOpen(const HomeClassService &service) const
{
    return service.flags.partiesPdfVisible;
}

bool PDF::takeInputs(const HomeClassService &service, bool opening)
{
    Inputs now = inputsOf(service);
    // Opening takes the inputs even when they match the last ones; while the pane stays open, an
    // unchanged list is turned down here.
    if (!opening && samePrint(now, m_printed))
        return false;
    // Past the limit the pane keeps the document it has: the list opened within it.
    if (now.parties.size() >= 1000) {
        // 999 parties still pass and 1000 do not. m_printed is left as it was, so a later, shorter
        // list is compared with the last one taken.
        qCDebug(lcLedger) << "parties list not made again for" << now.parties.size() << "parties";
        return false;
    }
    m_printed = std::move(now);
    return true;
}

// Nothing is hidden here: the service holds the flag that isOpen reads, so closing has to go
// through it.
void PDF::close(HomeClassService &service)
{
    service.closePartiesPdf();
}

// Compares row by row what writeDocument reads, plus the id. Order counts, so the same parties
// sorted another way are a different print. A field newly printed must be added here too, or a
// change in it alone would leave the old document standing.
bool PDF::samePrint(const Inputs &a, const Inputs &b)
{
    if (a.filterKey != b.filterKey || a.parties.size() != b.parties.size())
        return false;
    // Two lists that still share one data block hold the same rows, which spares the walk below.
    if (a.parties.isSharedWith(b.parties))
        return true;
    for (qsizetype i = 0; i < a.parties.size(); ++i) {
        const CommonModel &x = a.parties.at(i);
        const CommonModel &y = b.parties.at(i);
        if (x.id != y.id || x.name != y.name || x.phone != y.phone || x.address != y.address
            || x.balance != y.balance || x.amount != y.amount || x.subamount != y.subamount
            || x.paydate != y.paydate)
            return false;
    }
    return true;
}

std::optional<PdfFrame::Output> PDF::_generatePdf()
{
    return writeDocument(m_printed, PdfFrame::readInputs());
}

// Joins address and phone with a line break when both are there. An address whose one-line form is
// empty or "null" gives way to the phone alone, and a missing phone leaves the address line alone.
QString PDF::setText(const QString &address, const QString &phone)
{
    if (address.isEmpty())
        return phone;
    const QString line = PartyAddress::oneLineOf(address);
    if (!line.isEmpty() && line != QLatin1String("null")) {
        if (!phone.isEmpty() && phone != QLatin1String("null"))
            return line + u'\n' + phone;
        return line;
    }
    return phone;
}

// Keys are matched exactly, case included; an empty or unknown key reads "All".
QString PDF::filterLabel(const QString &filterKey)
{
    if (filterKey == QLatin1String("red"))
        return QStringLiteral("Receivable");
    if (filterKey == QLatin1String("green"))
        return QStringLiteral("Payable");
    if (filterKey == QLatin1String("zero"))
        return QStringLiteral("Settled");
    return QStringLiteral("All");
}

bool PDF::nameRtl(const QString &name)
{
    return PdfRtl::isRtl(name, PdfRtl::Class::N2, 3, true);
}

bool PDF::detailsRtl(const QString &details)
{
    return PdfRtl::isRtl(details, PdfRtl::Class::N1, 1, true);
}

std::optional<PdfFrame::Output> PDF::writeDocument(const Inputs &in,
                                                   const PdfFrame::Inputs &frameInputs)
{
    PdfFrame frame({QStringLiteral("Customer PDF"), QStringLiteral("PartyReport"),
                    PdfRtl::Class::N1, PdfRtl::Class::P1, PdfFrame::PathKept::Caller},
                   frameInputs);

    // The totals of the rows printed, whatever the list's header shows.
    double get = 0;
    double give = 0;
    for (const CommonModel &party : in.parties) {
        // The marks choose the side, not the sign of the balance. The amount mark is tested first,
        // so a party counts once at most; one with neither mark adds to no total but is still
        // printed and counted.
        if (!isBlankMark(party.amount))
            get += party.balance;
        else if (!isBlankMark(party.subamount))
            give += party.balance;
    }
    // The give side is summed with its sign, so the net is an addition: 500 to get and a balance
    // of -200 to give make 300.
    const double net = get + give;

    const QColor black = Qt::black;
    const QColor grey = PdfFrame::secondaryColour();
    frame.addSpace(20);
    Table::addCentred(frame, QStringLiteral("All Parties List"), PdfFrame::style(20, true));
    frame.addSpace(10);
    Table::addCentred(frame, QStringLiteral("(As of Today - ") + frame.inputs().today + u')',
                      PdfFrame::style(16, false, grey));
    frame.addSpace(10);
    Table::addSummary(frame, {{
                                 {QStringLiteral("You'll Get"), frame.money(get),
                                  PdfFrame::getColour(), 18},
                                 {QStringLiteral("You'll Give"), frame.money(give),
                                  PdfFrame::giveColour(), 16},
                                 {QStringLiteral("Net Balance"), frame.money(net),
                                  PdfFrame::balanceColour(net), 18},
                             }});
    frame.addSpace(10);
    Table::addCountLine(frame, QStringLiteral("No. of Parties: ") + QString::number(in.parties.size())
                                   + QStringLiteral(" (") + filterLabel(in.filterKey) + u')');
    frame.addSpace(10);

    const PdfFrame::TextStyle head = PdfFrame::style(16, true, black, Qt::AlignLeft, false, 2);
    Table::addLine(frame, Table::Look::Header,
                   {{QStringLiteral("Parties"), head, 100}, {QStringLiteral("Details"), head, 0}},
                   {{{QStringLiteral("You'll Get"), head},
                     {QStringLiteral("You'll Give"), head},
                     {QStringLiteral("Collection"), head}}});

    for (const CommonModel &party : in.parties) {
        const QString name = party.name.trimmed().isEmpty() ? QStringLiteral("??") : party.name;
        PdfFrame::TextStyle nameStyle = PdfFrame::style(16, false, black, Qt::AlignLeft, false, 4);
        nameStyle.rtl = nameRtl(party.name);
        const QString details = setText(party.address, party.phone);
        PdfFrame::TextStyle detailsStyle = PdfFrame::style(16, false, black, Qt::AlignLeft, false, 5);
        detailsStyle.rtl = detailsRtl(details);
        const QString toGet = isBlankMark(party.amount) ? QString()
                                                        : TextForm::decimalPattern(party.balance);
        // The column already says which way the money goes, so the sign is dropped: a balance of
        // -200 shows as 200 under You'll Give.
        const QString toGive = isBlankMark(party.subamount)
                                   ? QString()
                                   : TextForm::decimalPattern(std::abs(party.balance));
        Table::addLine(frame, Table::Look::Row,
                       {{name, nameStyle, 100}, {details.trimmed(), detailsStyle, 0}},
                       {{{toGet, PdfFrame::style(16, true, PdfFrame::getColour())},
                         {toGive, PdfFrame::style(16, true, PdfFrame::giveColour())},
                         {collectionText(party.paydate), PdfFrame::style(16, false)}}});
    }

    frame.addSpace(15);
    const PdfFrame::TextStyle total = PdfFrame::style(16, true, black, Qt::AlignLeft, false, 2);
    // Uses the same sums as the summary at the top, so the two cannot differ. The Collection
    // column holds dates and has no total.
    Table::addLine(frame, Table::Look::Total,
                   {{QStringLiteral("Grand Total"), total, 100}, {QString(), total, 0}},
                   {{{frame.money(get), total}, {frame.money(give), total}, {QString(), total}}});
    Table::addClosing(frame);
    return frame.write();
}
