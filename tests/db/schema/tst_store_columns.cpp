#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "app/TcdsUsers.h"
#include "db/DbOperation.h"
#include "db/TCDSCodePostal0.h"
#include "db/TStore.h"
#include "deliveries/TCDSEnlevement.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/TcdsLivraisonsDocs.h"
#include "deliveries/TcdsLivraisonsEtapes.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/fb/Statement.h"
#include "pricing/TcdsHistoriqueTransports.h"
#include "pricing/TcdsLocalitesMontagne.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"
#include "pricing/TcdsTransporteursTarifs.h"
#include "reference/TCDSChauffeurs.h"
#include "reference/TCDSEntreprises.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TCDSVehicules.h"
#include "reference/TSitesQuery.h"
#include "reference/TcdsEntreprisesAdresses.h"
#include "reference/TcdsEntreprisesContacts.h"
#include "reference/TcdsEntreprisesDocuments.h"
#include "reference/TcdsEntreprisesFacturation.h"

#include <QTest>

#include <functional>
#include <memory>

using platform::FieldType;

namespace
{

// Every store of the program, as its windows and modules make it.
struct StoreCase {
    const char *name;
    std::function<std::unique_ptr<TStore>()> make;
};

template <typename Store> StoreCase store(const char *name)
{
    return {name, [] { return std::make_unique<Store>(); }};
}

const std::vector<StoreCase> &allStores()
{
    static const std::vector<StoreCase> stores{
        store<TcdsUsers>("TcdsUsers"),
        store<TCDSCodePostal0>("TCDSCodePostal0"),
        store<TCDSEnlevement>("TCDSEnlevement"),
        store<TcdsLivraisons2012>("TcdsLivraisons2012"),
        store<TcdsLivraisons2013>("TcdsLivraisons2013"),
        store<TcdsLivraisonsDocs>("TcdsLivraisonsDocs"),
        store<TcdsLivraisonsEtapes>("TcdsLivraisonsEtapes"),
        store<TcdsFactures>("TcdsFactures"),
        store<TcdsFactureDetails>("TcdsFactureDetails"),
        store<TcdsHistoriqueTransports>("TcdsHistoriqueTransports"),
        {"TcdsLocalitesMontagne (montagne)",
         [] { return std::make_unique<TcdsLocalitesMontagne>(TcdsLocalitesMontagne::Montagne); }},
        {"TcdsLocalitesMontagne (haute montagne)",
         [] { return std::make_unique<TcdsLocalitesMontagne>(TcdsLocalitesMontagne::HauteMontagne); }},
        store<TcdsTransporteurs>("TcdsTransporteurs"),
        store<TcdsTransporteursRegions>("TcdsTransporteursRegions"),
        store<TcdsTransporteursTarifs>("TcdsTransporteursTarifs"),
        store<TCDSChauffeurs>("TCDSChauffeurs"),
        store<TCDSEntreprises>("TCDSEntreprises"),
        store<TCDSEntreprises2012>("TCDSEntreprises2012"),
        store<TCDSVehicules>("TCDSVehicules"),
        store<TSitesQuery>("TSitesQuery"),
        store<TcdsEntreprisesAdresses>("TcdsEntreprisesAdresses"),
        store<TcdsEntreprisesContacts>("TcdsEntreprisesContacts"),
        store<TcdsEntreprisesDocuments>("TcdsEntreprisesDocuments"),
        store<TcdsEntreprisesFacturation>("TcdsEntreprisesFacturation"),
    };
    return stores;
}

// What the engine says of a column: the field type that holds its values and, for a text, its width in characters.
struct EngineColumn {
    FieldType type;
    int characters;
};

EngineColumn engineColumn(fb::Database &db, const QString &table, const QString &column)
{
    DbOperation op(db, true, fb::ReadCommittedRead);
    auto select = op.prepare("select " + column + " from " + table);
    const FieldType type = FieldTypeOfColumn(select->column(0).type);
    auto width = op.prepare("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f on "
                            "f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE where r.RDB$RELATION_NAME = :sTable and "
                            "r.RDB$FIELD_NAME = :sColumn");
    width->setString("sTable", table);
    width->setString("sColumn", column);
    width->execute();
    const int characters = width->fetch() && !width->isNull(0) ? width->asInteger(0) : 0;
    op.commit();
    return {type, characters};
}

// A picture is a binary blob the screens show as an image.
// The declared type reads the engine's value without loss: the same type, a picture in a binary blob, a price grid's
// decimal number (NUMERIC) computed as a floating-point value, a day (DATE) held as a moment at midnight.
bool sameKind(FieldType declared, FieldType engine)
{
    return declared == engine || (declared == FieldType::Graphic && engine == FieldType::Blob) ||
           (declared == FieldType::Float && engine == FieldType::Currency) ||
           (declared == FieldType::DateTime && engine == FieldType::Date);
}

} // namespace

// Each store declares its columns once, as a table: every column it reads is a column of the schema, of the type
// the engine gives it and, for a text, of its width (a narrower field would cut a value on the next save).
class TestStoreColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeColumnsAreTheSchemas_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(allStores().size()); ++i)
            QTest::newRow(allStores()[i].name) << i;
    }

    void storeColumnsAreTheSchemas()
    {
        QFETCH(int, index);
        TestDatabase tdb;
        const std::unique_ptr<TStore> store = allStores()[index].make();
        const StoreTable &table = store->table();
        QVERIFY2(!table.name.isEmpty(), "the store does not declare its table");
        QVERIFY(!table.columns.empty());
        for (const StoreColumn &c : table.columns) {
            if (c.write == StoreColumn::Local)
                continue;
            const QString where = c.sourceTable(table.name) + "." + c.sourceColumn();
            EngineColumn engine{};
            try {
                engine = engineColumn(tdb.db(), c.sourceTable(table.name), c.sourceColumn());
            } catch (const std::exception &e) {
                QFAIL(qPrintable(c.name + " : " + where + " n'existe pas (" + e.what() + ")"));
            }
            QVERIFY2(sameKind(c.type, engine.type),
                     qPrintable(QString("%1 (%2): type %3 déclaré, %4 dans la base")
                                    .arg(c.name, where)
                                    .arg(int(c.type))
                                    .arg(int(engine.type))));
            // a column never written as typed (a password, stored as its hash) may hold a narrower entry
            if (c.type == FieldType::String && c.write != StoreColumn::Never)
                QVERIFY2(c.size == engine.characters, qPrintable(QString("%1 (%2): %3 caractères déclarés, %4 dans la base")
                                                                     .arg(c.name, where)
                                                                     .arg(c.size)
                                                                     .arg(engine.characters)));
        }
    }

    // Every store opens on a database made from the schema without an error.
    void everyStoreOpensOnTheSchema()
    {
        TestDatabase tdb;
        MessageRecorder messages;
        for (const StoreCase &c : allStores()) {
            const std::unique_ptr<TStore> store = c.make();
            store->SetUIBDatabase(&tdb.db());
            store->open();
            QVERIFY2(store->isActive(), c.name);
            QVERIFY2(messages.texts.isEmpty(), qPrintable(QString(c.name) + " : " + messages.texts.join(" / ")));
        }
    }
};

CADRELLE_TEST(TestStoreColumns)
#include "tst_store_columns.moc"
