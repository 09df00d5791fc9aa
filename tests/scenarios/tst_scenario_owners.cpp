// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Who holds each service while a shopkeeper walks through every section: the
// root one instance of each application-wide service, and a section that
// keeps its own exactly one, gone with the section once another is opened.
#include <scenarioapp.h>

#include <addcontactsservice.h>
#include <allstockservice.h>
#include <businessreportservice.h>
#include <commonservice.h>
#include <customerinoutservice.h>
#include <customerservice.h>
#include <homeclassservice.h>
#include <homescreen.h>
#include <loginservice.h>
#include <moreservice.h>
#include <myapp.h>
#include <newbookservice.h>
#include <partylistreadahead.h>
#include <partyreportservice.h>
#include <providertree.h>
#include <splashprovider.h>

#include <QtTest>

#include <functional>
#include <typeindex>

namespace {

struct Provided
{
    QString name;
    std::type_index type;
    // Every instance of the type in `root`'s object tree.
    std::function<QObjectList(QObject *root)> instances;
    // The section that keeps one of its own beside the root's; "" for none.
    QString sectionKey;
    // Panes and dialogs make their own of this type for their fields.
    bool alsoPerField = false;
};

template<class T>
Provided provided(const char *name, const char *sectionKey = "", bool alsoPerField = false)
{
    return Provided{QString::fromLatin1(name), std::type_index(typeid(T)),
                    [](QObject *root) {
                        QObjectList found;
                        for (T *instance : root->findChildren<T *>())
                            found.append(instance);
                        return found;
                    },
                    QString::fromLatin1(sectionKey), alsoPerField};
}

const QList<Provided> &appWide()
{
    static const QList<Provided> list = {
        provided<CommonService>("CommonService", "", true),
        provided<SplashProvider>("SplashProvider"),
        provided<LoginService>("LoginService"),
        provided<HomeClassService>("HomeClassService", "Tolvarane"),
        provided<CustomerService>("CustomerService"),
        provided<NewBookService>("NewBookService"),
        provided<MoreService>("MoreService", "More"),
        provided<CustomerInOutService>("CustomerInOutService"),
        provided<AddContactsService>("AddContactsService"),
        provided<AllStockService>("AllStockService", "Stock Book"),
    };
    return list;
}

// The parts each HomeClassService, the root's and the section's, builds and
// owns: one of each under every instance, none elsewhere.
const QList<Provided> &homeParts()
{
    static const QList<Provided> list = {
        provided<BusinessReportService>("BusinessReportService"),
        provided<PartyReportService>("PartyReportService"),
    };
    return list;
}

} // namespace

class tst_ScenarioOwners : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everySectionKeepsOneOwnerPerService();

private:
    // Empty when the instances match the owners; else what was seen.
    QString ownersSeen(const QString &step);

    ScenarioApp m_app;
};

void tst_ScenarioOwners::initTestCase()
{
    QVERIFY(m_app.start());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
}

QString tst_ScenarioOwners::ownersSeen(const QString &step)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MyApp *window = m_app.window();
    HomeScreen *home = m_app.home();
    if (!window || !home || !home->section())
        return step + QStringLiteral(": no home window with a section");
    QStringList wrong;
    for (const Provided &service : appWide()) {
        const QObjectList all = service.instances(window);
        int rootOwned = 0;
        for (QObject *instance : all)
            rootOwned += instance->parent() == window;
        const int made = ProviderTree::isCreated(service.type) ? 1 : 0;
        if (rootOwned != made)
            wrong << QStringLiteral("%1: %2 held by the root, %3 provided")
                         .arg(service.name).arg(rootOwned).arg(made);
        const bool sectionShown = !service.sectionKey.isEmpty()
                                  && home->selectedKey() == service.sectionKey;
        const int inSection = service.instances(home->section()).size();
        if (sectionShown && inSection != 1)
            wrong << QStringLiteral("%1: %2 in its section").arg(service.name).arg(inSection);
        if (!service.alsoPerField && all.size() != made + (sectionShown ? 1 : 0))
            wrong << QStringLiteral("%1: %2 live in all").arg(service.name).arg(all.size());
    }
    const QList<HomeClassService *> homes = window->findChildren<HomeClassService *>();
    for (const Provided &part : homeParts()) {
        const QObjectList all = part.instances(window);
        if (all.size() != homes.size())
            wrong << QStringLiteral("%1: %2 live for %3 HomeClassService")
                         .arg(part.name).arg(all.size()).arg(homes.size());
        for (HomeClassService *home : homes) {
            int owned = 0;
            for (QObject *instance : all)
                owned += instance->parent() == home;
            if (owned != 1)
                wrong << QStringLiteral("%1: %2 owned by a HomeClassService").arg(part.name).arg(owned);
        }
    }
    // The read ahead behind the splash: the application's instance's alone.
    const QList<PartyListReadAhead *> aheads = window->findChildren<PartyListReadAhead *>();
    for (PartyListReadAhead *ahead : aheads) {
        if (!qobject_cast<HomeClassService *>(ahead->parent()) || ahead->parent()->parent() != window)
            wrong << QStringLiteral("PartyListReadAhead: held outside the root's HomeClassService");
    }
    if (aheads.size() > 1)
        wrong << QStringLiteral("PartyListReadAhead: %1 live").arg(aheads.size());
    return wrong.isEmpty() ? QString() : step + QStringLiteral(": ") + wrong.join(QStringLiteral("; "));
}

void tst_ScenarioOwners::everySectionKeepsOneOwnerPerService()
{
    // A section left is deleted later: the counts hold once it has gone.
    const auto settled = [this](const QString &step) {
        m_app.waitFor([&] { return ownersSeen(step).isEmpty(); }, 5000);
        return ownersSeen(step);
    };
    QString seen = settled(QStringLiteral("signed in"));
    QVERIFY2(seen.isEmpty(), qPrintable(seen));
    // Back to the first section at the end: the instance of its first build is gone.
    const QStringList sections = {QStringLiteral("Cash Book"), QStringLiteral("Bill Book"),
                                  QStringLiteral("Staff Book"), QStringLiteral("Stock Book"),
                                  QStringLiteral("More"), QStringLiteral("Tolvarane")};
    for (const QString &section : sections) {
        QVERIFY2(m_app.openSection(section) && m_app.settle(), qPrintable(m_app.lastError()));
        seen = settled(QStringLiteral("the section ") + section);
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
    }
}

QTEST_MAIN(tst_ScenarioOwners)
#include "tst_scenario_owners.moc"
