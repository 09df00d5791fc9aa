// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "navigator.h"

#include "materialtransparentroute.h"

#include <navigatorpresence.h>
#include <s.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

constexpr char kCovers[] = "navigatorCoversBeneath";
constexpr char kInert[] = "navigatorInert";

bool inert(const QWidget *widget)
{
    return widget && widget->property(kInert).toBool();
}

// What a screen reader sees of the navigator: its pages, but none that a
// page above covers. A covered page is disabled too, so nothing in it can be
// pressed or edited through the accessibility interface either.
class NavigatorAccessible : public QAccessibleWidget
{
public:
    explicit NavigatorAccessible(QWidget *navigator)
        : QAccessibleWidget(navigator, QAccessible::Grouping)
    {
    }

    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shown();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shown().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> shown() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children())
            if (auto *child = qobject_cast<QWidget *>(object); child && !child->isWindow() && !inert(child))
                children.append(child);
        return children;
    }
};

QAccessibleInterface *accessibleNavigator(const QString &className, QObject *object)
{
    if (className == QLatin1String("Navigator") && qobject_cast<Navigator *>(object))
        return new NavigatorAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("rootNavigator"));
    static const bool accessible = (QAccessible::installFactory(accessibleNavigator), true);
    Q_UNUSED(accessible);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

Navigator::~Navigator()
{
    // Pages go with the navigator; no close events for them then.
    for (const Route &route : std::as_const(m_routes))
        if (route.page)
            route.page->removeEventFilter(this);
}

void Navigator::pushAndRemoveAll(QWidget *page)
{
    const QList<Route> old = m_routes;
    m_routes.clear();
    add(page, true);
    for (const Route &route : old)
        discard(route);
    arrange();
}

void Navigator::pushReplacement(QWidget *page)
{
    std::optional<Route> old;
    if (!m_routes.isEmpty())
        old = m_routes.takeLast();
    add(page, true);
    if (old)
        discard(*old);
    arrange();
}

void Navigator::push(QWidget *page)
{
    add(page, true);
    arrange();
}

void Navigator::pushTransparent(QWidget *page)
{
    add(page, false);
    arrange();
}

bool Navigator::pop()
{
    if (!canPop())
        return false;
    discard(m_routes.takeLast(), true);
    arrange();
    return true;
}

bool Navigator::canPop() const
{
    return m_routes.size() > 1;
}

QWidget *Navigator::top() const
{
    return m_routes.isEmpty() ? nullptr : m_routes.constLast().page.data();
}

QList<QWidget *> Navigator::pages() const
{
    QList<QWidget *> out;
    for (const Route &route : m_routes)
        if (route.page)
            out.append(route.page);
    return out;
}

bool Navigator::contains(const QWidget *page) const
{
    for (const Route &route : m_routes)
        if (route.page == page)
            return true;
    return false;
}

void Navigator::add(QWidget *page, bool opaque)
{
    Route route{page, opaque, {}};
    // A covering page takes the keys as it shows: what held them gets them
    // back when it no longer covers.
    if (QWidget *focus = QApplication::focusWidget(); focus && page->property(kCovers).toBool())
        m_focusBeneath = focus;
    if (opaque) {
        m_stack->addWidget(page);
    } else {
        route.transparent = new MaterialTransparentRoute([page](QWidget *) { return page; }, this);
        route.transparent->push(this);
    }
    page->installEventFilter(this);
    m_routes.append(route);
}

void Navigator::discard(const Route &route, bool animated)
{
    QWidget *page = route.page;
    if (page)
        page->removeEventFilter(this);
    if (route.transparent) {
        // The route owns its page and deletes both.
        if (animated)
            route.transparent->pop();
        else
            route.transparent->deleteLater();
        return;
    }
    if (!page)
        return;
    m_stack->removeWidget(page);
    page->hide();
    page->deleteLater();
}

// Shows the top opaque page and every transparent page above it, in order.
// What lies beneath a cover is made inert (or alive again) first: a page
// shown from under a cover that has just gone takes the keys as it shows.
void Navigator::arrange()
{
    applyCover();
    qsizetype base = -1;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes.at(i).opaque) {
            base = i;
            break;
        }
    }
    if (base >= 0)
        m_stack->setCurrentWidget(m_routes.at(base).page);
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        const Route &route = m_routes.at(i);
        if (route.opaque || !route.transparent)
            continue;
        if (i > base) {
            route.transparent->show();
            route.transparent->raise();
        } else {
            route.transparent->hide();
        }
    }
    emit pagesChanged();
}

void Navigator::setCoversBeneath(QWidget *page, bool covers)
{
    page->setProperty(kCovers, covers);
    for (QWidget *up = page->parentWidget(); up; up = up->parentWidget())
        if (auto *navigator = qobject_cast<Navigator *>(up); navigator && navigator->contains(page))
            return navigator->applyCover();
}

void Navigator::applyCover()
{
    qsizetype base = -1;
    qsizetype cover = -1;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        const Route &route = m_routes.at(i);
        if (cover < 0 && route.page && route.page->property(kCovers).toBool())
            cover = i;
        if (route.opaque) {
            base = i;
            break;
        }
    }
    // A covering opaque page hides what lies beneath it already.
    if (cover == base)
        cover = -1;
    if (cover >= 0)
        m_coverPage = m_routes.at(cover).page;
    setInert(m_stack, cover >= 0 && base >= 0);
    for (qsizetype i = 0; i < m_routes.size(); ++i)
        if (const Route &route = m_routes.at(i); route.transparent)
            setInert(route.transparent, i < cover);
    if (cover < 0)
        giveFocusBack();
}

// The control that held the keys when a cover made it inert takes them back
// once nothing covers it, unless the keys went on to another page since.
void Navigator::giveFocusBack()
{
    const QPointer<QWidget> back = std::exchange(m_focusBeneath, nullptr);
    const QPointer<QWidget> cover = std::exchange(m_coverPage, nullptr);
    // Only a control of the pages: an indicator over the window held the
    // keys for its work alone.
    if (!back || !back->isVisible() || !back->isEnabled() || !isAncestorOf(back))
        return;
    if (QWidget *now = QApplication::focusWidget()) {
        for (const Route &route : std::as_const(m_routes))
            if (route.page && route.page != cover && (route.page == now || route.page->isAncestorOf(now)))
                return;
    }
    back->setFocus(Qt::OtherFocusReason);
}

void Navigator::setInert(QWidget *widget, bool makeInert)
{
    if (inert(widget) == makeInert)
        return;
    if (QWidget *focus = QApplication::focusWidget(); makeInert && focus && widget->isAncestorOf(focus))
        m_focusBeneath = focus;
    widget->setProperty(kInert, makeInert);
    // Disabled while inert: no key, click or accessibility action reaches it.
    widget->setEnabled(!makeInert);
    QAccessibleEvent event(widget, makeInert ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    // A page that closes itself (a screen's "back", an alert's "ok") leaves.
    if (event->type() == QEvent::Close) {
        for (qsizetype i = 0; i < m_routes.size(); ++i) {
            if (m_routes.at(i).page == watched) {
                if (m_routes.size() == 1)
                    return false; // the last screen stays
                const Route route = m_routes.takeAt(i);
                discard(route, true);
                arrange();
                if (route.transparent) {
                    // The route fades the page out, so it must not vanish at once.
                    event->ignore();
                    return true;
                }
                return false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Navigator::switchLocale(const QString &localeCode)
{
    QApplication::setLayoutDirection(S::isRightToLeft(localeCode) ? Qt::RightToLeft
                                                                  : Qt::LeftToRight);
    S::load(localeCode);
    QEvent change(QEvent::LanguageChange);
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        QCoreApplication::sendEvent(window, &change);
}

Navigator *GlobalKey::navigatorKey()
{
    return s_navigator;
}

QWidget *GlobalKey::globalKey()
{
    return s_navigator ? s_navigator->window() : nullptr;
}

void GlobalKey::setNavigator(Navigator *navigator)
{
    s_navigator = navigator;
    NavigatorPresence::set(navigator);
}
