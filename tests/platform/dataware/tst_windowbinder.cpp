#include "Clients.h"
#include "TestRegistry.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataWindow.h"
#include "platform/dataware/WindowBinder.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform;

namespace
{

// A part of a window (a page): one field and an edit bar over the clients, made through the window's binder.
class ClientPart : public QWidget
{
public:
    ClientPart(const WindowBinder &binder, RecordSet *clients)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(binder.editBar(clients, "dbnClients"));
        layout->addWidget(binder.field<DBEdit>("eNom", clients, "NOM"));
    }
};

class ClientWindow : public DataWindow
{
public:
    explicit ClientWindow(RecordSet *clients)
    {
        addStore(clients);
        (new QVBoxLayout(this))->addWidget(new ClientPart(WindowBinder(*this), clients));
    }
};

} // namespace

// A window's parts make their controls through the window: each found by its name, bound to the store while the
// window lives and unbound when it goes; an edit bar of a part is the window's own.
class TestWindowBinder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aPartsFieldFollowsTheStoreUntilItsWindowGoes()
    {
        auto set = clients();
        auto w = std::make_unique<ClientWindow>(set.get());
        auto *nom = w->control<DBEdit>("eNom");
        QVERIFY(nom);
        QCOMPARE(nom->text(), QString("Durand"));
        set->next();
        QCOMPARE(nom->text(), QString("Martin"));
        // the field outlives its window here: once the window is gone it no longer shows the store
        const QPointer<DBEdit> kept(nom);
        nom->setParent(nullptr);
        w.reset();
        QVERIFY(kept);
        set->next();
        QCOMPARE(set->field("NOM").asString(), QString("Bernard"));
        QVERIFY(kept->text() != QString("Bernard"));
        delete kept.data();
    }

    void aPartsEditBarIsTheWindowsOwn()
    {
        auto set = clients();
        ClientWindow w(set.get());
        auto *bar = w.control<DataNavigator>("dbnClients");
        QVERIFY(bar);
        QVERIFY(!bar->button(DataNavigator::First)->isVisibleTo(&w)); // the usual buttons only
        QVERIFY(bar->button(DataNavigator::Insert)->isVisibleTo(&w));
        QVERIFY(!bar->button(DataNavigator::Post)->isEnabled());
        bar->click(DataNavigator::Insert); // a new record goes at the end
        QCOMPARE(set->currentRow(), 4);
        QVERIFY(bar->button(DataNavigator::Post)->isEnabled());
    }
};

CADRELLE_TEST(TestWindowBinder)
#include "tst_windowbinder.moc"
