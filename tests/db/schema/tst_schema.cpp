/*
 * Checks the database creation script and the demonstration data against what the program expects,
 * using TestDatabase queries on the engine's catalogue tables and on the tables themselves.
 * TestSchemaScript opens one fresh database in initTestCase for its read-only checks, and builds
 * its own TestDatabase in each test that inserts rows, steps a generator or alters a column.
 * TestDemoData opens one demonstration database that all its checks only read. The kGenerated list
 * feeds a data function in each class, so each table listed there is checked twice: once for the
 * key its insert takes from the generator, and once for where its generator stands in the demo
 * data.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace
{

// Reads the single value of a query as an int; every count and check below goes through it.
int integer(TestDatabase &base, const QString &sql)
{
    return base.scalar(sql).toInt();
}

// Compares with '=' against the catalogue, so the table and column must be given as the catalogue
// stores them, which is upper case for unquoted names; the callers here always pass upper case.
bool columnExists(TestDatabase &base, const QString &table, const QString &column)
{
    return integer(base, QString("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '%1' "
                                 "and RDB$FIELD_NAME = '%2'")
                             .arg(table, column)) == 1;
}

// Tables with an identifier generated from GEN_<name>_ID: table, key column, generator.
struct Generated {
    const char *table;
    // The column filled from the generator when an insert leaves it null; LIVRAISONS0 is the only
    // entry whose key is S_ID rather than ID.
    const char *key;
    const char *generator;
};

// One entry per table whose key comes from a generator on insert; addGeneratedRows turns each
// entry into a data row, so the script test and the demo-data test cover exactly the same tables.
const Generated kGenerated[] = {
    {"LIVRAISONS0", "S_ID", "GEN_LIVRAISONS_ID"},
    {"LIVRAISONS_NATURE", "ID", "GEN_LIVRAISONS_NATURE_ID"},
    {"LIVRAISONS_ETAPES", "ID", "GEN_LIVRAISONS_ETAPES_ID"},
    {"LIVRAISONS_DOCUMENTS", "ID", "GEN_LIVRAISONS_DOCUMENTS_ID"},
    {"ENTREPRISES", "ID", "GEN_ENTREPRISES_ID"},
    {"ENTREPRISES_CATEGORIES", "ID", "GEN_ENTREPRISES_CATEGORIES_ID"},
    {"ENTREPRISES_ADRESSES", "ID", "GEN_ENTREPRISES_ADRESSES_ID"},
    {"ENTREPRISES_CONTACTS", "ID", "GEN_ENTREPRISES_CONTACTS_ID"},
    {"ENTREPRISES_DOCUMENTS", "ID", "GEN_ENTREPRISES_DOCUMENTS_ID"},
    {"ENTREPRISES_FACTURATION", "ID", "GEN_ENTREPRISES_FACTURATION_ID"},
    {"FACTURES", "ID", "GEN_FACTURES_ID"},
    {"FACTURE_DETAILS", "ID", "GEN_FACTURE_DETAILS_ID"},
    {"TRANSPORTEURS0", "ID", "GEN_TRANSPORTEURS0_ID"},
    {"TRANSPORTEUR0_REGION", "ID", "GEN_TRANSPORTEUR0_REGION_ID"},
    {"TRANSPORT_TARIFS", "ID", "GEN_TRANSPORT_TARIFS_ID"},
    {"CHAUFFEURS", "ID", "GEN_CHAUFFEURS_ID"},
    {"VEHICULES", "ID", "GEN_VEHICULES_ID"},
    {"PAYS", "ID", "GEN_PAYS_ID"},
    {"CODESPOSTAUX", "ID", "GEN_CODESPOSTAUX_ID"},
};

// Declares the three columns and adds one row per kGenerated entry, named after its table.
void addGeneratedRows()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("generator");
    for (const auto &g : kGenerated)
        QTest::newRow(g.table) << QString(g.table) << QString(g.key) << QString(g.generator);
}

// Upper-case hex of the HMAC-SHA512 of the password, under the fixed key written here; the 64-byte
// digest gives 128 hex digits, the length the demo user test checks for before comparing values.
QString hmacHex(const QString &password)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(password.toUtf8(), QByteArray("tovek"), QCryptographicHash::Sha512)
            .toHex()
            .toUpper());
}

} // namespace

// The creation script: every table the system uses, with its store key, generators and triggers.
class TestSchemaScript : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> shared_; // read-only checks share one fresh database

private Q_SLOTS:
    // One database shared by the read-only checks of this class, built before the first test and
    // dropped after the last.
    void initTestCase() { shared_ = std::make_unique<TestDatabase>(); }
    void cleanupTestCase() { shared_.reset(); }

    // Each row names a table of the script and the columns the program reads from it, not every
    // column of the table; VVERSION lists none, so its row only checks that the relation exists.
    void tableHasItsKeyColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("LIVRAISONS0") << "LIVRAISONS0"
                                     << QStringList{"S_ID",          "S_SUIVI",         "S_ID_SITE", "T_NOM",
                                                    "S_FACTURE_NUM", "S_ID_PARTENAIRE", "D_SURNOM"};
        QTest::newRow("LIVRAISONS_NATURE") << "LIVRAISONS_NATURE" << QStringList{"ID", "NATURE", "OCCURRENCE"};
        QTest::newRow("LIVRAISONS_ETAPES")
            << "LIVRAISONS_ETAPES" << QStringList{"ID", "S_ID_LIVRAISONS", "V_ID", "D_ID", "TO_ID"};
        QTest::newRow("LIVRAISONS_DOCUMENTS")
            << "LIVRAISONS_DOCUMENTS" << QStringList{"ID", "ID_LIVRAISONS", "DESCRIPTIONS", "DOCUMENTS"};
        QTest::newRow("ENTREPRISES") << "ENTREPRISES" << QStringList{"ID", "NOM", "FAVORI", "APE", "PIED_FACTURE"};
        QTest::newRow("ENTREPRISES_CATEGORIES")
            << "ENTREPRISES_CATEGORIES" << QStringList{"ID", "ID_ENTREPRISES", "ID_COURANT", "CATEGORIES"};
        QTest::newRow("ENTREPRISES_ADRESSES")
            << "ENTREPRISES_ADRESSES" << QStringList{"ID", "ID_ENTREPRISES", "DEPARTEMENT", "COMMENTAIRE"};
        QTest::newRow("ENTREPRISES_CONTACTS") << "ENTREPRISES_CONTACTS" << QStringList{"ID", "SURNOM", "COURRIEL"};
        QTest::newRow("ENTREPRISES_DOCUMENTS")
            << "ENTREPRISES_DOCUMENTS" << QStringList{"ID", "DESIGNATION", "DOCUMENT"};
        QTest::newRow("ENTREPRISES_FACTURATION")
            << "ENTREPRISES_FACTURATION" << QStringList{"ID", "ID_ENTREPRISE", "F_PREFIXE"};
        QTest::newRow("FACTURES") << "FACTURES" << QStringList{"ID", "F_ID", "F_MONNAIE", "V_PIED_FACTURE"};
        QTest::newRow("FACTURE_DETAILS") << "FACTURE_DETAILS" << QStringList{"ID", "ID_FACTURE", "JB_LIVRAISON"};
        QTest::newRow("TRANSPORTEURS0") << "TRANSPORTEURS0" << QStringList{"ID", "ID_ENTREPRISES", "T_MODELE"};
        QTest::newRow("TRANSPORTEUR0_REGION")
            << "TRANSPORTEUR0_REGION" << QStringList{"ID", "ID_ENTREPRISES", "DEP", "DEPARTEMENT"};
        QTest::newRow("TRANSPORT_TARIFS")
            << "TRANSPORT_TARIFS" << QStringList{"ID", "ID_TRANSPORTEUR", "L_DEPARTEMENT", "PA", "PAZ"};
        QTest::newRow("TRANS_TARIFS_GENERIQUE") << "TRANS_TARIFS_GENERIQUE" << QStringList{"PA", "PAZ"};
        QTest::newRow("TRANSPORTEUR_MONTAGNE")
            << "TRANSPORTEUR_MONTAGNE" << QStringList{"ID", "CODE_POSTAL", "VILLE", "PAYS", "ID_TRANSPORTEUR"};
        QTest::newRow("TRANSPORTEUR_HAUTE_MONTAGNE")
            << "TRANSPORTEUR_HAUTE_MONTAGNE" << QStringList{"ID", "CODE_POSTAL", "VILLE", "PAYS", "ID_TRANSPORTEUR"};
        QTest::newRow("CHAUFFEURS") << "CHAUFFEURS" << QStringList{"ID", "SURNOM", "PHOTO"};
        QTest::newRow("VEHICULES") << "VEHICULES" << QStringList{"ID",     "ID_SITE", "NOM",  "IMMATRICULATION",
                                                                 "MARQUE", "MODELE",  "PHOTO"};
        QTest::newRow("USERS") << "USERS" << QStringList{"UTILISATEUR", "MOT_DE_PASSE", "ROLE", "ID_SITE"};
        QTest::newRow("PAYS") << "PAYS" << QStringList{"ID", "PAYS", "DATE_ENR", "OCCURRENCE"};
        QTest::newRow("CODESPOSTAUX") << "CODESPOSTAUX" << QStringList{"ID", "CODEPOSTAL", "VILLE", "CODEINSEE"};
        QTest::newRow("SOCIETE") << "SOCIETE" << QStringList{"NVARIABLE", "DATA", "TYPE"};
        QTest::newRow("VVERSION") << "VVERSION" << QStringList{};
        QTest::newRow("LIVRAISONS_PRIX_CALCULES")
            << "LIVRAISONS_PRIX_CALCULES" << QStringList{"ID", "PRIX_CONVENU", "BASE"};
    }
    // First requires exactly one catalogue entry for the relation, then checks each listed column;
    // the first missing column ends the row and is reported as table.column.
    void tableHasItsKeyColumns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        TestDatabase &base = *shared_;
        QCOMPARE(integer(base, QString("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1'").arg(table)),
                 1);
        for (const QString &column : columns)
            QVERIFY2(columnExists(base, table, column), qPrintable(table + "." + column));
    }

    void insertWithoutIdentifierTakesTheGeneratorsNext_data() { addGeneratedRows(); }
    // Reads the generator with a step of 0, which leaves it unchanged, then inserts a row with a
    // null key and expects the stored key to be that value plus 1. A key the caller gives, here
    // the value plus 100, must be kept as given. With the generator at 0, the null insert stores 1
    // and the explicit insert stores 100.
    void insertWithoutIdentifierTakesTheGeneratorsNext()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, generator);
        // A private database, because both the inserts and the generator step change state that
        // the shared database must not carry.
        TestDatabase base;
        const qint64 before =
            base.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toLongLong();
        base.exec(QString("insert into %1 (%2) values (null)").arg(table, key));
        // Checked before the explicit insert, whose larger key would otherwise become the max; the
        // check assumes the table holds no key above before + 1.
        QCOMPARE(base.scalar(QString("select max(%1) from %2").arg(key, table)).toLongLong(), before + 1);
        // An identifier given by the caller is kept.
        base.exec(QString("insert into %1 (%2) values (%3)").arg(table, key).arg(before + 100));
        QCOMPARE(integer(base, QString("select count(*) from %1 where %2 = %3").arg(table, key).arg(before + 100)), 1);
    }

    void companyCodeGeneratorsExistPerCategory_data()
    {
        QTest::addColumn<QString>("generator");
        for (const char *g : {"GEN_CLIENTS_ID", "GEN_SITES_ID", "GEN_FOURNISSEURS_ID", "GEN_TRANSPORTEURS_ID"})
            QTest::newRow(g) << QString(g);
    }
    // gen_id with a step of 1 advances the generator and returns the new value, so a new generator
    // starting at 0 gives 1; because the step changes the generator, each row uses its own
    // database.
    void companyCodeGeneratorsExistPerCategory()
    {
        QFETCH(QString, generator);
        TestDatabase base;
        QCOMPARE(base.scalar(QString("select gen_id(%1, 1) from RDB$DATABASE").arg(generator)).toLongLong(), 1);
    }

    // Passes only when the script creates no generator under this name, that is, when the count of
    // catalogue rows is 0.
    void prospectGeneratorIsLeftToTheProgram()
    {
        TestDatabase &base = *shared_;
        QCOMPARE(integer(base, "select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_PROSPECTS_ID'"), 0);
    }

    // Takes the first value the view returns and expects it to be 1.
    void versionViewGivesOne()
    {
        TestDatabase &base = *shared_;
        QCOMPARE(integer(base, "select * from vversion"), 1);
    }

    // Both writes match the row on NVARIABLE. Whether or not a MONNAIE row exists beforehand, they
    // leave a single SOCIETE row that holds the value of the second write.
    void companyParameterWriteMatchesOnItsName()
    {
        TestDatabase base;
        base.exec("update or insert into SOCIETE (NVARIABLE, DATA, TYPE) values ('MONNAIE', '$', '') "
                  "matching (NVARIABLE)");
        base.exec("update or insert into SOCIETE (NVARIABLE, DATA, TYPE) values ('MONNAIE', '€', '') "
                  "matching (NVARIABLE)");
        QCOMPARE(integer(base, "select count(*) from SOCIETE"), 1);
        QCOMPARE(base.scalar("select DATA from SOCIETE where NVARIABLE = 'MONNAIE'").toString(), QString("€"));
    }

    // Company 7 is a carrier with a category, a carrier entry, a region and billing; company 8 is
    // a client with only a category. After company 7 is deleted, ENTREPRISES_CATEGORIES must drop
    // from 2 rows to the 1 row of company 8, and the carrier, region and billing tables must drop
    // to 0.
    void deletingACompanyRemovesWhatHangsOnItsCode()
    {
        TestDatabase base;
        base.exec("insert into ENTREPRISES (ID, NOM) values (7, 'Transports Test')");
        base.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) "
                  "values (7, 'Tra0000000007', 'Transporteurs')");
        base.exec("insert into TRANSPORTEURS0 (ID_ENTREPRISES, T_MODELE) values (7, 'UPS')");
        base.exec("insert into TRANSPORTEUR0_REGION (ID_ENTREPRISES, DEP) values ('7', '75')");
        base.exec("insert into ENTREPRISES_FACTURATION (ID_ENTREPRISE, F_NOM) values (7, 'Transports Test')");
        base.exec("insert into ENTREPRISES (ID, NOM) values (8, 'Voisin')");
        base.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) "
                  "values (8, 'Cli0000000008', 'Clients')");
        base.exec("delete from ENTREPRISES where ID = 7");
        QCOMPARE(integer(base, "select count(*) from ENTREPRISES_CATEGORIES"), 1);
        QCOMPARE(integer(base, "select count(*) from TRANSPORTEURS0"), 0);
        QCOMPARE(integer(base, "select count(*) from TRANSPORTEUR0_REGION"), 0);
        QCOMPARE(integer(base, "select count(*) from ENTREPRISES_FACTURATION"), 0);
    }

    // Runs the same two widening ALTERs three times on one database, so that each repeat applies
    // to a column that already has the target type. The test expects every repeat to be accepted
    // and an insert to work afterwards. It uses its own database because the ALTERs change the
    // schema.
    void documentLabelWideningIsHarmless()
    {
        TestDatabase base;
        for (int i = 0; i < 3; ++i) {
            base.exec("ALTER TABLE LIVRAISONS_DOCUMENTS ALTER DESCRIPTIONS TYPE VARCHAR(50)");
            base.exec("ALTER TABLE ENTREPRISES_DOCUMENTS ALTER DESIGNATION TYPE VARCHAR(50)");
        }
        base.exec("insert into LIVRAISONS_DOCUMENTS (ID_LIVRAISONS, DESCRIPTIONS) values (1, 'bon de livraison.pdf')");
        QCOMPARE(integer(base, "select count(*) from LIVRAISONS_DOCUMENTS"), 1);
    }
};
CADRELLE_TEST(TestSchemaScript)

// The demonstration data: enough for every window and every tariff model to show something real.
class TestDemoData : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> demo_; // every check only reads

private Q_SLOTS:
    // The demonstration database, built once for the class; no test here writes to it, so the
    // order in which the tests run does not change their results.
    void initTestCase() { demo_ = std::make_unique<TestDatabase>(TestDatabase::Demo); }
    void cleanupTestCase() { demo_.reset(); }

    // One row per value of TRANSPORTEURS0.T_MODELE that the demo data must cover.
    void everyTariffModelHasAFavouriteCarrierWithGrids_data()
    {
        QTest::addColumn<QString>("model");
        for (const char *m : {"Methode ZEDUdoze", "Methode Plancher", "Palettes", "Methode Palettes", "Messagerie 01",
                              "Messagerie 02", "Messagerie 03", "Messagerie 04", "Regional", "UPSDocs", "UPS",
                              "UPSMonoColis", "UPSMultiColis", "petitsColis"})
            QTest::newRow(m) << QString(m);
    }
    // The model must have exactly one favourite carrier: a company in Transporteurs with FAVORI
    // 'oui' and this T_MODELE. The test then counts pairs of a site address and a French client
    // address that the carrier's grid has no row for. The grid row is found through the carrier's
    // ID_COURANT, a match of the site department as a prefix of R_CODE_POSTAL, and a match of the
    // client department's first two characters as a prefix of L_DEPARTEMENT, with both countries
    // compared without case.
    void everyTariffModelHasAFavouriteCarrierWithGrids()
    {
        QFETCH(QString, model);
        TestDatabase &base = *demo_;
        // This clause is reused twice: once to count the favourite carrier, and once inside the
        // subquery that picks that carrier's ID_COURANT.
        const QString carrier = QString("from ENTREPRISES E join ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID "
                                        "join TRANSPORTEURS0 T on T.ID_ENTREPRISES = E.ID "
                                        "where C.CATEGORIES = 'Transporteurs' and E.FAVORI = 'oui' "
                                        "and T.T_MODELE = '%1'")
                                    .arg(model);
        // Exactly one match also keeps the scalar subquery below to one row; two favourites of one
        // model would fail here first.
        QCOMPARE(integer(base, "select count(*) " + carrier), 1);
        // From each site to each French delivery address of a client, the carrier's grid has a row, as the
        // price engine looks it up (site postal code, department, country, city "toutes" or the mountain zone).
        const int missing = integer(
            base, "select count(*) from ENTREPRISES_ADRESSES S "
                  "join ENTREPRISES_CATEGORIES SC on SC.ID_ENTREPRISES = S.ID_ENTREPRISES and SC.CATEGORIES = 'Sites' "
                  "cross join ENTREPRISES_ADRESSES L "
                  "join ENTREPRISES_CATEGORIES LC on LC.ID_ENTREPRISES = L.ID_ENTREPRISES "
                  "and LC.CATEGORIES = 'Clients' "
                  "where L.PAYS = 'France' and not exists (select 1 from TRANSPORT_TARIFS G where G.ID_TRANSPORTEUR = "
                  "(select C.ID_COURANT " +
                      carrier +
                      ") and G.R_CODE_POSTAL starting with S.DEPARTEMENT and upper(G.R_PAYS) = upper(S.PAYS) "
                      "and G.L_DEPARTEMENT starting with substring(L.DEPARTEMENT from 1 for 2) "
                      "and upper(G.L_PAYS) = upper(L.PAYS))");
        // For example, a site with DEPARTEMENT '38' and a client with DEPARTEMENT '75012' need a
        // grid row whose R_CODE_POSTAL starts with '38' and whose L_DEPARTEMENT starts with '75'.
        QCOMPARE(missing, 0);
    }

    void ordersShowEveryStatus_data()
    {
        QTest::addColumn<QString>("status");
        for (const char *s :
             {"Prête", "Commandée", "CdeTCP", "TCPok", "Ramassée", "Livrée", "R_Cdée", "R_Rssée", "R_Livrée"})
            QTest::newRow(s) << QString::fromUtf8(s);
    }
    // Leaving aside the 'Enlèvement' carrier, each status needs at least 3 orders spread over at
    // least 2 carriers, all on site 1 or site 2.
    void ordersShowEveryStatus()
    {
        QFETCH(QString, status);
        TestDatabase &base = *demo_;
        const QString where = QString("from LIVRAISONS0 where S_SUIVI = '%1' and T_NOM <> 'Enlèvement'").arg(status);
        QVERIFY(integer(base, "select count(*) " + where) >= 3);
        QVERIFY(integer(base, "select count(distinct T_NOM) " + where) >= 2);
        QCOMPARE(integer(base, "select count(*) " + where + " and S_ID_SITE not in (1, 2)"), 0);
    }

    // Lower bounds on the demo orders: at least 150 orders, at least 30 of them on site 2, some
    // created more than 600 days ago, some with an invoice number, some with C_EUROP_CHARG set,
    // some for 'Enlèvement', and some stages with both D_ID and V_ID set.
    void ordersCoverTwoYearsBothSitesAndTheFollowUp()
    {
        TestDatabase &base = *demo_;
        QVERIFY(integer(base, "select count(*) from LIVRAISONS0") >= 150);
        QVERIFY(integer(base, "select count(*) from LIVRAISONS0 where S_ID_SITE = 2") >= 30);
        QVERIFY(integer(base, "select count(*) from LIVRAISONS0 where S_DATE_CREATION < current_date - 600") > 0);
        QVERIFY(integer(base, "select count(*) from LIVRAISONS0 where S_FACTURE_NUM > 0") > 0);
        QVERIFY(integer(base, "select count(*) from LIVRAISONS0 where C_EUROP_CHARG > 0") > 0);
        QVERIFY(integer(base, "select count(*) from LIVRAISONS0 where T_NOM = 'Enlèvement'") > 0);
        QVERIFY(integer(base, "select count(*) from LIVRAISONS_ETAPES where D_ID > 0 and V_ID > 0") > 0);
        // Every order that is picked up or delivered has its pickup date.
        QCOMPARE(integer(base, "select count(*) from LIVRAISONS0 where S_SUIVI in ('Ramassée', 'Livrée', "
                               "'R_Rssée', 'R_Livrée') and S_DATE_ENLEVEMENT is null"),
                 0);
        // Delivered orders, whether plain or R_, must also carry a delivery date.
        QCOMPARE(integer(base, "select count(*) from LIVRAISONS0 where S_SUIVI in ('Livrée', 'R_Livrée') "
                               "and S_DATE_LIVRAISON is null"),
                 0);
    }

    // as an order saved in its window: every delivered transport (neither a pickup nor a pallet return) has its
    // first stage, with the order's addresses, carrier and goods
    void everyDeliveredTransportHasItsFirstStage()
    {
        TestDatabase &base = *demo_;
        const QString delivered = "from LIVRAISONS0 L where L.S_SUIVI in ('Livrée', 'R_Livrée') and "
                                  "L.T_NOM <> 'Enlèvement' and L.C_NATURE is distinct from 'Europalettes_'";
        // More than 150 orders are required, so that the existence check below runs over a real
        // set and cannot pass on an empty one.
        QVERIFY(integer(base, "select count(*) " + delivered) > 150);
        // A stage matches only if it repeats the order's R_NOM, L_NOM, T_ID, C_POIDS and
        // C_NOMBRE_COLIS. 'is distinct from' above keeps orders with a null C_NATURE in the set,
        // which '<>' would drop.
        QCOMPARE(integer(base, "select count(*) " + delivered +
                                   " and not exists (select 1 from LIVRAISONS_ETAPES E where E.S_ID_LIVRAISONS = "
                                   "L.S_ID and E.R_NOM = L.R_NOM and E.L_NOM = L.L_NOM and E.T_ID = L.T_ID and "
                                   "E.C_POIDS = L.C_POIDS and E.C_NOMBRE_COLIS = L.C_NOMBRE_COLIS)"),
                 0);
    }

    void carriersForEveryList()
    {
        TestDatabase &base = *demo_;
        // The demo data must hold exactly one carrier named 'Enlèvement' and exactly one carrier
        // marked 'Principal'.
        QCOMPARE(integer(base, "select count(*) from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                               "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and E.NOM = 'Enlèvement'"),
                 1);
        QCOMPARE(integer(base,
                         "select count(*) from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                         "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and E.FAVORI = 'Principal'"),
                 1);
    }

    void mainSiteIsAddressOne()
    {
        TestDatabase &base = *demo_;
        // Address 1 must belong to a company in the Sites category, and at least two sites must
        // exist.
        QCOMPARE(base.scalar("select C.CATEGORIES from ENTREPRISES_ADRESSES A join ENTREPRISES_CATEGORIES C on "
                             "C.ID_ENTREPRISES = A.ID_ENTREPRISES where A.ID = 1")
                     .toString(),
                 QString("Sites"));
        QVERIFY(integer(base, "select count(*) from ENTREPRISES_CATEGORIES where CATEGORIES = 'Sites'") >= 2);
    }

    void usersHoldTheKeyedHashOfTheirPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("admin") << "admin";
        QTest::newRow("dupont") << "dupont";
    }
    // The stored value must first be 128 upper-case hex digits, then equal hmacHex of the user's
    // own name, which means each demo user's password is their user name.
    void usersHoldTheKeyedHashOfTheirPassword()
    {
        QFETCH(QString, user);
        TestDatabase &base = *demo_;
        const QString stored =
            base.scalar(QString("select MOT_DE_PASSE from USERS where UTILISATEUR = '%1'").arg(user)).toString();
        QVERIFY(QRegularExpression("^[0-9A-F]{128}$").match(stored).hasMatch());
        QCOMPARE(stored, hmacHex(user));
    }

    // A code has 13 characters, and its first 3 are the first 3 of its category: 'Clients' with
    // counter 42 gives 'Cli0000000042'. The second count requires every company to have at least
    // one category row.
    void companyCodesFollowTheirCategory()
    {
        TestDatabase &base = *demo_;
        QCOMPARE(integer(base, "select count(*) from ENTREPRISES_CATEGORIES where ID_COURANT is null or "
                               "char_length(ID_COURANT) <> 13 or substring(ID_COURANT from 1 for 3) <> "
                               "substring(CATEGORIES from 1 for 3)"),
                 0);
        QCOMPARE(integer(base, "select count(*) from ENTREPRISES E where not exists (select 1 from "
                               "ENTREPRISES_CATEGORIES C where C.ID_ENTREPRISES = E.ID)"),
                 0);
    }

    void generatorsStandPastTheIdentifiersUsed_data() { addGeneratedRows(); }
    // coalesce turns an empty table into 0. The generator, read with a step of 0, must stand at or
    // above the largest key in use; otherwise a later null insert, which takes the generator plus
    // 1, could repeat a key that already exists.
    void generatorsStandPastTheIdentifiersUsed()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, generator);
        TestDatabase &base = *demo_;
        const qint64 used = base.scalar(QString("select coalesce(max(%1), 0) from %2").arg(key, table)).toLongLong();
        QVERIFY(base.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toLongLong() >= used);
    }

    void companyCodeGeneratorsStandPastTheCodesUsed_data()
    {
        QTest::addColumn<QString>("category");
        for (const char *c : {"Clients", "Sites", "Fournisseurs", "Transporteurs"})
            QTest::newRow(c) << QString(c);
    }
    // Takes the number after each code's 3-letter prefix, so 'Cli0000000042' gives 42. The
    // generator named GEN_ plus the category, such as GEN_CLIENTS_ID, must stand exactly at the
    // highest of these numbers; the used > 0 check makes sure the category has codes at all.
    void companyCodeGeneratorsStandPastTheCodesUsed()
    {
        QFETCH(QString, category);
        TestDatabase &base = *demo_;
        const qint64 used = base.scalar(QString("select max(cast(substring(ID_COURANT from 4) as bigint)) from "
                                                "ENTREPRISES_CATEGORIES where CATEGORIES = '%1'")
                                            .arg(category))
                                .toLongLong();
        QVERIFY(used > 0);
        QCOMPARE(base.scalar(QString("select gen_id(GEN_%1_ID, 0) from RDB$DATABASE").arg(category)).toLongLong(),
                 used);
    }

    // Parameters the demo data must set in SOCIETE: the currency, the host and the port, plus
    // non-empty licence and TCP password entries.
    void companyParametersAreSet()
    {
        TestDatabase &base = *demo_;
        QCOMPARE(base.scalar("select DATA from SOCIETE where NVARIABLE = 'MONNAIE'").toString(), QString("€"));
        QCOMPARE(base.scalar("select DATA from SOCIETE where NVARIABLE = 'IDHost'").toString(), QString("127.0.0.1"));
        QCOMPARE(base.scalar("select DATA from SOCIETE where NVARIABLE = 'IDPort'").toString(), QString("5555"));
        QVERIFY(!base.scalar("select DATA from SOCIETE where NVARIABLE = 'LicTransport'").toString().isEmpty());
        QVERIFY(!base.scalar("select DATA from SOCIETE where NVARIABLE = 'TCPPassword'").toString().isEmpty());
    }
};
CADRELLE_TEST(TestDemoData)

#include "tst_schema.moc"
