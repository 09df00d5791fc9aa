// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businesshome.h"

#include "busienssprofile.h"
#include "deletebusinessdialog.h"

#include <homeclassservice.h>

#include <colorclass.h>
#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <session.h>

#include <s.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A business's card: a click outside its menu runs `clicked`.
class BusinessCard : public QFrame
{
public:
    explicit BusinessCard(bool banded, QWidget *parent)
        : QFrame(parent)
        , m_banded(banded)
    {
    }
    std::function<void()> clicked;

protected:
    // A left release inside the card runs `clicked`; a press dragged off the card and released
    // outside does nothing. The base call still uses the card afterwards, so `clicked` must not
    // delete it at once, which holds because a changed list is rebuilt through scheduleRebuild.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && clicked)
            clicked();
        QFrame::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (m_banded) {
            QColor band(ColorClass::appbarInk);
            band.setAlphaF(0.2);
            painter.fillRect(rect(), band);
        } else {
            // For a card 60 high the rectangle starts at 59 and is one pixel tall, a rule along
            // the bottom edge.
            painter.fillRect(rect().adjusted(0, height() - 1, 0, 0), KitStyle::rowRule());
        }
        QFrame::paintEvent(event);
    }

private:
    bool m_banded = false;
};

// "1 Customer", "2 Customers": every party type counts.
QString partyCountText(qint64 count)
{
    // Zero takes the singular too: 0 gives "0 Customer".
    return QString::number(count)
           + (count >= 2 ? QStringLiteral(" Customers") : QStringLiteral(" Customer"));
}

QLabel *checkMark(QWidget *parent)
{
    auto *mark = new QLabel(parent);
    mark->setObjectName(QStringLiteral("currentBusinessMark"));
    const qreal ratio = parent->devicePixelRatioF();
    // At a ratio of 2 the pixmap has 44 by 44 device pixels, but with the ratio set on it the
    // drawing below still works in 22 by 22 units. The 12 unit tick at offset 5 leaves 5 on the
    // far side, so it sits centred.
    QPixmap circle(QSize(22, 22) * ratio);
    circle.setDevicePixelRatio(ratio);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(ColorClass::accent));
    painter.drawEllipse(QRectF(0, 0, 22, 22));
    painter.drawPixmap(QPointF(5, 5), KitIcons::pixmap(QStringLiteral("check"),
                                                       QColor(ColorClass::white), 12, ratio));
    // The painter must let go of the pixmap before the label takes it, so that the label gets the
    // finished picture and no painter is left active on it.
    painter.end();
    mark->setPixmap(circle);
    mark->setFixedSize(22, 22);
    return mark;
}

} // namespace

// Builds the parts that live as long as the page: bar, scrolled list and add button. The cards
// come from rebuild(), which runs here without a service and so shows just the empty label. The
// button callbacks test m_service when pressed, because the service is set later and may go away.
BusinessHome::BusinessHome(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BusinessHome"));
    KitStyle::screen(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bar = CommonHelper::appbar(S::of().business(), [this] {
        if (m_service)
            m_service->cancleBusines();
    }, this);
    m_layout->addWidget(m_bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("businessList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(m_scroll);
    m_listBody = new QWidget(m_scroll);
    m_listLayout = new QVBoxLayout(m_listBody);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_empty = new QLabel(m_listBody);
    m_empty->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_listBody);

    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(70);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(16, 11, 16, 12);
    m_add = CommonHelper::buttonRedICon(
        KitIcons::icon(QStringLiteral("person_add"), QColor(ColorClass::white), 20),
        S::of().create_new_business_small().toUpper(),
        [this] {
            if (m_service)
                m_service->showAddB();
        },
        bottom);
    m_add->setObjectName(QStringLiteral("addBusiness"));
    bottomLayout->addWidget(m_add);
    m_layout->addWidget(m_scroll, 1);
    m_layout->addWidget(bottom);
    rebuild();
}

// Swaps the service and redraws at once. The old service's connections to this page are cut first,
// or its signals would go on rebuilding the list and opening dialogs. Null is allowed and leaves
// an empty list.
void BusinessHome::setService(HomeClassService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service) {
        connect(m_service, &HomeClassService::changed, this, &BusinessHome::scheduleRebuild);
        connect(m_service, &HomeClassService::deleteBusinessRequested, this,
                [this](QPointer<QObject>, CommonModel business) {
                    DeleteBusinessDialog::open(window(), m_service, std::move(business));
                });
    }
    rebuild();
}

QList<std::pair<QString, QString>> BusinessHome::menuEntries()
{
    // Fixed texts, not translated.
    return {{QStringLiteral("1"), QStringLiteral("Update Business")},
            {QStringLiteral("2"), QStringLiteral("Delete Business")}};
}

// The values are those of menuEntries() and must change together with them; any other value just
// repaints. Without a service nothing happens.
void BusinessHome::menuChoice(const QString &value, const CommonModel &business, bool header)
{
    if (!m_service)
        return;
    // The header card carries an empty model, so its id comes from the session.
    const QString businessId = header ? Session::businessId : business.id;
    if (value == QLatin1String("1")) {
        // The callback holds the service weakly and does not capture the page, so it can run after
        // either has been destroyed.
        const QPointer<HomeClassService> service(m_service);
        BusienssProfile::open(window(), businessId, [service] {
            if (service)
                service->business_getData(); // not awaited
        });
    } else if (value == QLatin1String("2")) {
        // The current business too is deleted only once its name is typed:
        // the deletion reaches every device of the account.
        CommonModel shown = business;
        // The empty header model is filled in before it is handed on, since the dialog needs an id
        // and a name to work with.
        if (header) {
            shown.id = businessId;
            shown.name = m_service->business.currentName;
        }
        m_service->showBusinessDialog(shown, this);
    }
    update();
}

// The button belongs to the card and the menu to the button, so deleting a card in rebuild() takes
// both along.
QToolButton *BusinessHome::makeMenuButton(const CommonModel &business, bool header,
                                          QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(header ? QStringLiteral("currentBusinessMenu")
                                 : QStringLiteral("businessMenu"));
    button->setText(QStringLiteral("\u22EE"));
    KitStyle::iconButton(button);
    auto *menu = new QMenu(button);
    for (const auto &[value, text] : menuEntries()) {
        // The value and the business are copied into the action: the entry list is a temporary
        // that ends with the loop, and the caller's model need not outlive this call.
        menu->addAction(text, this, [this, value = value, business, header] {
            menuChoice(value, business, header);
        });
    }
    // Opened by hand: a menu set on the button would draw an arrow beside the dots.
    connect(button, &QToolButton::clicked, menu, [button, menu] {
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

// Makes the header card or a list row, as `header` says. For the header `business` is empty and
// name and count are read from m_service, which therefore must not be null; rebuild() checks that
// first. The caller places the card in a layout.
QWidget *BusinessHome::makeCard(const CommonModel &business, bool header)
{
    auto *card = new BusinessCard(header, header ? static_cast<QWidget *>(this) : m_listBody);
    card->setObjectName(header ? QStringLiteral("currentBusiness") : QStringLiteral("businessRow"));
    // The business list reads left to right in every language.
    card->setLayoutDirection(Qt::LeftToRight);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    auto *logo = new QLabel(card);
    QPixmap mark = KitIcons::cachedSvg(QStringLiteral(":/assets/svg/pelmobookOrange.svg"), QSize(25, 25),
                                       devicePixelRatioF());
    // Without the application's pictures (a pane alone) the kit's book stands in.
    if (mark.isNull())
        mark = KitIcons::pixmap(QStringLiteral("backup"), QColor(ColorClass::accent), 25,
                                devicePixelRatioF());
    logo->setPixmap(mark);
    logo->setFixedSize(25, 25);
    row->addWidget(logo);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new QLabel(header ? m_service->business.currentName : business.name, card);
    title->setObjectName(QStringLiteral("businessName"));
    KitStyle::caption(title, KitStyle::Caption::Title, 15, QFont::Bold);
    title->setWordWrap(true);
    // Limits a wrapped name to two lines: with a line spacing of 18 that is 38 pixels. It is
    // computed after the caption style is applied, because it depends on the label's font.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    auto *count = new QLabel(
        partyCountText(header ? m_service->business.currentCount : business.count), card);
    count->setObjectName(QStringLiteral("businessCount"));
    KitStyle::caption(count, KitStyle::Caption::Muted, 13);
    texts->addWidget(title);
    texts->addWidget(count);
    row->addLayout(texts, 1);
    if (header)
        row->addWidget(checkMark(card));
    row->addWidget(makeMenuButton(business, header, card));
    if (!header) {
        // Rows alone get a click action; on the header `clicked` stays empty and the card ignores
        // clicks. The row's model is copied, so the action does not depend on the service's list
        // staying unchanged.
        const QPointer<HomeClassService> service(m_service);
        card->clicked = [service, business] {
            if (service)
                service->businessSelect(business);
        };
    }
    return card;
}

// Several `changed` signals before the timer fires lead to one rebuild. The timer is bound to this
// page, so it does not fire into a destroyed one.
void BusinessHome::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, &BusinessHome::rebuild);
}

void BusinessHome::rebuild()
{
    // Cleared at the start so that a change signalled during the rebuild schedules another one.
    m_rebuildPending = false;
    delete m_header;
    m_header = nullptr;
    // Taking every item also removes the old stretch. The empty label's item goes as well, but the
    // label itself is not in m_rows and survives to be added again.
    while (QLayoutItem *item = m_listLayout->takeAt(0))
        delete item; // the item only; the rows go below
    qDeleteAll(m_rows);
    m_rows.clear();
    if (!m_service) {
        m_empty->show();
        return;
    }
    m_header = makeCard(CommonModel(), true);
    // Position 1 is between the bar and the scroll area, so the header stays in place while the
    // list scrolls.
    m_layout->insertWidget(1, m_header);
    for (const CommonModel &business : m_service->business.businessList) {
        QWidget *row = makeCard(business, false);
        m_listLayout->addWidget(row);
        m_rows.append(row);
    }
    m_empty->setVisible(m_rows.isEmpty());
    // With three rows the layout holds the rows, the hidden label and a stretch of 1 that pushes
    // the rows to the top. With none, the label takes the stretch and fills the area, which
    // centres it.
    m_listLayout->addWidget(m_empty, m_rows.isEmpty() ? 1 : 0);
    m_listLayout->addStretch(m_rows.isEmpty() ? 0 : 1);
}

// Renews the bar title and the button text in place. The cards need no rebuild, as their texts are
// fixed or come from the data.
void BusinessHome::retranslateUi()
{
    if (auto *bar = qobject_cast<KitAppBar *>(m_bar))
        bar->setTitle(S::of().business());
    if (auto *button = qobject_cast<KitButton *>(m_add))
        button->setText(S::of().create_new_business_small().toUpper());
}

void BusinessHome::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
