// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class MaterialTransparentRoute;
class QStackedWidget;

// The root navigator: a stack of screens in one window. Opaque pages take the
// whole area; a transparent page lies over the page beneath, which stays
// visible (the update notice, the PIN lock), in a MaterialTransparentRoute. A
// page that is closed leaves the stack; a page that leaves the stack is
// deleted with everything it owns.
class Navigator : public QWidget
{
    Q_OBJECT

public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // Replaces every page with `page`.
    void pushAndRemoveAll(QWidget *page);
    // Replaces the top page with `page`.
    void pushReplacement(QWidget *page);
    void push(QWidget *page);
    // Puts `page` over the current page without hiding it.
    void pushTransparent(QWidget *page);
    // Removes the top page unless it is the last one.
    bool pop();
    bool canPop() const;

    QWidget *top() const;
    QList<QWidget *> pages() const;
    bool contains(const QWidget *page) const;
    template<class T>
    T *topmost() const
    {
        const QList<QWidget *> all = pages();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (T *page = qobject_cast<T *>(*it))
                return page;
        return nullptr;
    }

    // A page that covers the pages beneath it (the PIN lock while its panel
    // shows): they stay in view, dimmed by the page, but are inert, disabled
    // and out of the accessibility tree, until it no longer covers them or
    // leaves. Only a page in view covers.
    static void setCoversBeneath(QWidget *page, bool covers);

    // Makes `localeCode` ("en", "ur", "az", ...) the application's locale: the
    // texts of S follow it, every widget gets a LanguageChange, and the layout
    // turns right to left for the right-to-left languages.
    static void switchLocale(const QString &localeCode);

signals:
    void pagesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Route
    {
        QPointer<QWidget> page;
        bool opaque = true;
        QPointer<MaterialTransparentRoute> transparent;
    };

    void add(QWidget *page, bool opaque);
    // `animated`: a transparent page plays its exit before it goes.
    void discard(const Route &route, bool animated = false);
    void arrange();
    // Makes what lies beneath the topmost covering page inert, and the rest
    // of the pages live again.
    void applyCover();
    void setInert(QWidget *widget, bool inert);
    void giveFocusBack();

    QStackedWidget *m_stack = nullptr;
    QList<Route> m_routes;
    // What held the keys when a cover made it inert.
    QPointer<QWidget> m_focusBeneath;
    QPointer<QWidget> m_coverPage;
};

// Reaches the root from code that has no screen of its own.
class GlobalKey
{
public:
    GlobalKey() = delete;

    // The root navigator; nullptr before the root exists.
    static Navigator *navigatorKey();
    // The root scaffold messenger: the window snack bars appear in.
    static QWidget *globalKey();

    static void setNavigator(Navigator *navigator);

private:
    static inline QPointer<Navigator> s_navigator;
};
