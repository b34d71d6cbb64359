/*
 * Tests the freight envelope printer, which fills the bookmarks of an .odt template with one
 * order's delivery columns and saves a numbered copy under the user's data folder. EnvelopeFixture
 * inserts order kOrder into a test database, loads the list store filtered to it and prepares a
 * fresh user folder and run-time values; its print fills the shipped template or a given one.
 * Checks read the result back through odtfiles: each bookmark's shown text in the copy must be its
 * value followed by whatever the template itself shows after that bookmark. Other tests cover the
 * copy counter aPrint, value formatting, empty fields and error messages.
 */
#include "OrderFixture.h"
#include "ErrorOf.h"
#include "OdtFiles.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "session/AppValues.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/envelope/EnvelopeFret.h"
#include "platform/Error.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace
{

// One ID serves both the inserted row and the store's filter; filtering on kOrder + 1 gives an
// empty list.
const int kOrder = 501;

QString shippedTemplate()
{
    return QString(CADRELLE_TEST_DATA_DIR) + "/EnvDL.odt";
}

// The delivery columns of the order, as the list shows them; the rest comes from OrderFixture.
QVariantMap fullOrder()
{
    return {
        {"C_NOMBRE_COLIS", 12},
        {"C_POIDS", 1250},
        {"C_DIMENSION", "2 palettes 120x80"},
        {"L_HORAIRES", "8h-12h / 14h-17h"},
        {"L_INFOS_1", "Quai n° 3"},
        {"L_INFOS_2", "Appeler avant"},
        {"L_TELEPHONE", "01 23 45 67 89"},
        {"L_TELECOPIE", "01 23 45 67 90"},
        {"L_NOM", "Établissements Martin"},
        {"L_RUE_1", "12 rue des Lilas"},
        {"L_RUE_2", "ZI Nord"},
        {"L_CODE_POSTAL", "69100"},
        {"L_VILLE", "Villeurbanne"},
        {"L_PAYS", "France"},
    };
}

// What each bookmark of the envelope receives for fullOrder() created on 5/12/2026 for "Alpha".
const std::map<QString, QString> &expectedValues()
{
    // Telephone and fax come with their labels, the creation day is written dd/MM/yyyy without the
    // time, and "transporteur" receives the carrier name given to OrderRow.
    static const std::map<QString, QString> values = {
        {"nbColis", "12"},
        {"poids", "1250"},
        {"lineaire", "2 palettes 120x80"},
        {"horaire", "8h-12h / 14h-17h"},
        {"infos1", "Quai n° 3"},
        {"infos2", "Appeler avant"},
        {"tel", "Téléphone : 01 23 45 67 89"},
        {"fax", "Télécopie : 01 23 45 67 90"},
        {"date", "05/12/2026"},
        {"nom", "Établissements Martin"},
        {"rue1", "12 rue des Lilas"},
        {"rue2", "ZI Nord"},
        {"transporteur", "Alpha"},
        {"dep", "69100"},
        {"ville", "Villeurbanne"},
        {"pays", "France"},
    };
    return values;
}

QString content(const QString &odt)
{
    return QString::fromUtf8(odtfiles::entry(odt, "content.xml"));
}

// A database holding one order, the list store loaded with it, and a fresh user folder with the run-time values
// of a first start on it.
struct EnvelopeFixture {
    // Members are built in declaration order (home, values, tdb, store) before this body runs; the
    // body fills the paths, inserts the row, then points the store at the database and filters it.
    explicit EnvelopeFixture(const QVariantMap &columns = fullOrder())
    {
        initAppPaths(values);
        OrderRow row(kOrder, 1, "Alpha", "Prête", at(5, 12, QTime(16, 45)));
        // Caller columns replace fullOrder(), so a test can blank or change single fields.
        row.more = columns;
        row.insert(tdb);
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(kOrder);
    }
    QString print(const QString &templatePath = shippedTemplate())
    {
        return deliveries::PrintEnvelopeFromTemplate(store, templatePath, values, false);
    }

    TempUserFolder home;
    AppValues values;
    TestDatabase tdb;
    TcdsLivraisons2012 store;
};

} // namespace

class TestEnvelopeFret : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shippedTemplateCarriesEveryBookmarkOnce()
    {
        // The shipped file must pass the container checks before the other tests rely on its
        // content.
        QCOMPARE(odtfiles::odfContainerFault(shippedTemplate()), QString());
        const QString body = content(shippedTemplate());
        for (const auto &[name, value] : expectedValues())
            QCOMPARE(body.count("text:name=\"" + name + "\""), 1);
        // Each name once and as many point bookmarks in total, so the template holds no other
        // bookmark.
        QCOMPARE(body.count("<text:bookmark "), int(expectedValues().size()));
        const QString styles = QString::fromUtf8(odtfiles::entry(shippedTemplate(), "styles.xml"));
        // The page is 220 by 110 mm in landscape.
        QVERIFY(styles.contains("fo:page-width=\"220mm\" fo:page-height=\"110mm\""));
        QVERIFY(styles.contains("style:print-orientation=\"landscape\""));
        QVERIFY(odtfiles::entry(shippedTemplate(), "META-INF/manifest.xml").contains("content.xml"));
    }

    void eachBookmarkReceivesItsValueFromTheDatabase()
    {
        EnvelopeFixture f;
        QCOMPARE(f.store.recordCount(), 1);
        // The temp folder is absent beforehand, so print must create it.
        QVERIFY(!QDir(f.home.dataFolder() + "temp").exists());
        const int before = f.values.aPrint;

        const QString saved = f.print();

        // The copy is named from the counter after it is raised: a counter of n gives
        // EnvDLrec(n+1).odt.
        QCOMPARE(saved, f.home.dataFolder() + QString("temp/EnvDLrec%1.odt").arg(before + 1));
        QVERIFY(QFileInfo(saved).isFile());
        QCOMPARE(odtfiles::odfContainerFault(saved), QString());
        const QString blank = content(shippedTemplate());
        const QString filled = content(saved);
        // Value plus the template's own trailing text shows that the writer inserts before what
        // the template holds rather than replacing it.
        for (const auto &[bookmark, value] : expectedValues())
            QCOMPARE(odtfiles::textAfterBookmark(filled, bookmark),
                     value + odtfiles::textAfterBookmark(blank, bookmark));
        // Every other entry as shipped.
        QCOMPARE(odtfiles::entryNames(saved), odtfiles::entryNames(shippedTemplate()));
        for (const char *name : {"styles.xml", "meta.xml", "META-INF/manifest.xml"})
            QCOMPARE(odtfiles::entry(saved, name), odtfiles::entry(shippedTemplate(), name));
    }

    void theCounterNamesEachCopyAndDefaultsToTheApplicationFolder()
    {
        EnvelopeFixture f;
        QTemporaryDir appFolder;
        QVERIFY(QFile::copy(shippedTemplate(), appFolder.filePath("EnvDL.odt")));
        // adAppli ends in a slash; the template path is this folder plus EnvDL.odt.
        f.values.adAppli = appFolder.path() + '/';
        f.values.aPrint = 6;
        QCOMPARE(deliveries::EnvelopeTemplatePath(f.values), appFolder.filePath("EnvDL.odt"));

        // PrintEnvelope takes its template from EnvelopeTemplatePath; with the counter at 6, two
        // prints give copies 7 and 8 and leave it at 8.
        const QString first = deliveries::PrintEnvelope(f.store, f.values, false);
        const QString second = deliveries::PrintEnvelope(f.store, f.values, false);

        QCOMPARE(first, f.home.dataFolder() + "temp/EnvDLrec7.odt");
        QCOMPARE(second, f.home.dataFolder() + "temp/EnvDLrec8.odt");
        QCOMPARE(f.values.aPrint, 8);
        QVERIFY(QFileInfo(first).isFile() && QFileInfo(second).isFile());
    }

    void emptyContactsGiveNoLine_data()
    {
        // An empty string, a null value and a blank-only value all count as missing; the label
        // goes with the number, so a missing value prints nothing at that bookmark.
        QTest::addColumn<QVariant>("telephone");
        QTest::addColumn<QVariant>("fax");
        QTest::addColumn<QString>("telLine");
        QTest::addColumn<QString>("faxLine");
        QTest::newRow("no telephone") << QVariant("") << QVariant("04 00") << ""
                                      << "Télécopie : 04 00";
        QTest::newRow("null telephone") << QVariant() << QVariant("04 00") << ""
                                        << "Télécopie : 04 00";
        QTest::newRow("blank fax") << QVariant("04 11") << QVariant("  ") << "Téléphone : 04 11"
                                   << "";
        QTest::newRow("neither") << QVariant() << QVariant() << ""
                                 << "";
    }
    void emptyContactsGiveNoLine()
    {
        QFETCH(QVariant, telephone);
        QFETCH(QVariant, fax);
        QFETCH(QString, telLine);
        QFETCH(QString, faxLine);
        QVariantMap columns = fullOrder();
        columns["L_TELEPHONE"] = telephone;
        columns["L_TELECOPIE"] = fax;
        EnvelopeFixture f(columns);

        const QString filled = content(f.print());

        QCOMPARE(odtfiles::textAfterBookmark(filled, "tel"), telLine);
        QCOMPARE(odtfiles::textAfterBookmark(filled, "fax"), faxLine);
        // The word must be absent from the whole content, so the label is not in the template and
        // is written only with a number.
        QCOMPARE(filled.contains("Téléphone"), !telLine.isEmpty());
        QCOMPARE(odtfiles::textAfterBookmark(filled, "nom"), QString("Établissements Martin"));
    }

    void aTemplateWithoutSomeBookmarksIsFilledWhereItCan()
    {
        EnvelopeFixture f;
        QTemporaryDir dir;
        const QString own = dir.filePath("sans-fax.odt");
        // Only nom and tel exist here; the other values are skipped without error.
        odtfiles::writeOdt(own, "<text:p>À : <text:bookmark text:name=\"nom\"/></text:p>"
                                "<text:p><text:bookmark text:name=\"tel\"/></text:p>");

        const QString filled = content(f.print(own));

        // The "À : " before the bookmark is not part of the result, which starts at the bookmark.
        QCOMPARE(odtfiles::textAfterBookmark(filled, "nom"), QString("Établissements Martin"));
        QCOMPARE(odtfiles::textAfterBookmark(filled, "tel"), QString("Téléphone : 01 23 45 67 89"));
        QVERIFY(!filled.contains("Télécopie"));
        QVERIFY(!filled.contains("Villeurbanne"));
    }

    void markupCharactersAndQuotesSurvive()
    {
        QVariantMap columns = fullOrder();
        // Markup characters, both quote kinds and an already escaped entity must come back exactly
        // as typed.
        columns["L_NOM"] = "Dupont <&> \"Fils\" l'Aîné";
        columns["L_INFOS_1"] = "a  b &amp; c";
        EnvelopeFixture f(columns);

        const QString filled = content(f.print());

        QCOMPARE(odtfiles::textAfterBookmark(filled, "nom"), QString("Dupont <&> \"Fils\" l'Aîné"));
        // textAfterBookmark collapses runs of blanks in plain text, so the double space surviving
        // shows that the writer stores the second blank in a form that shows, such as text:s.
        QCOMPARE(odtfiles::textAfterBookmark(filled, "infos1"), QString("a  b &amp; c"));
    }

    void aMissingTemplateStopsBeforeAnythingIsWritten()
    {
        EnvelopeFixture f;
        f.values.aPrint = 3;
        const QString missing = f.home.roaming() + "absent/EnvDL.odt";

        // The missing template is reported by its path, between French guillemets.
        QCOMPARE(errorOf<platform::Error>([&] { f.print(missing); }),
                 "Le modèle d'enveloppe « " + missing + " » est introuvable.");
        // Neither the counter nor the temp folder changes, so the template check comes before
        // both.
        QCOMPARE(f.values.aPrint, 3);
        QVERIFY(!QDir(f.home.dataFolder() + "temp").exists());
    }

    void anUnwritableUserFolderIsReported()
    {
        EnvelopeFixture f;
        QVERIFY(QDir().mkpath(f.home.dataFolder()));
        QFile blocker(f.home.dataFolder() + "temp");
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();

        // The folder path in the message ends with a slash.
        QCOMPARE(errorOf<platform::Error>([&] { f.print(); }),
                 "Impossible de créer le dossier « " + f.home.dataFolder() + "temp/ ».");
    }

    void valuesAreWrittenTheFrenchWay_data()
    {
        // Each row gives C_POIDS a field type and a value; only the poids bookmark is compared.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        using T = platform::FieldType;
        QTest::newRow("integer") << int(T::Integer) << QVariant(12500) << "12500";
        // Decimals take a comma and no thousands separator.
        QTest::newRow("decimal") << int(T::Float) << QVariant(1250.5) << "1250,5";
        QTest::newRow("money") << int(T::Currency) << QVariant(99.25) << "99,25";
        // A date-time keeps only the day as dd/MM/yyyy; the zero date and a null both print
        // nothing.
        QTest::newRow("date and time") << int(T::DateTime) << QVariant(QDateTime({2018, 3, 15}, {14, 2}))
                                       << "15/03/2018";
        QTest::newRow("zero date") << int(T::DateTime) << QVariant(QDateTime({1899, 12, 30}, {0, 0})) << "";
        QTest::newRow("null") << int(T::Float) << QVariant() << "";
    }
    void valuesAreWrittenTheFrenchWay()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        TempUserFolder home;
        AppValues values;
        initAppPaths(values);
        // A bare RecordSet with every other column as a 40-character string, so the printer is
        // exercised on any record set carrying these field names, not only on the list store.
        platform::RecordSet order;
        for (const char *name :
             {"C_NOMBRE_COLIS", "C_DIMENSION", "L_HORAIRES", "L_INFOS_1", "L_INFOS_2", "L_TELEPHONE", "L_TELECOPIE",
              "S_DATE_CREATION", "L_NOM", "L_RUE_1", "L_RUE_2", "T_NOM", "L_CODE_POSTAL", "L_VILLE", "L_PAYS"})
            order.addField(name, platform::FieldType::String, 40);
        order.addField("C_POIDS", platform::FieldType(type));
        QVERIFY(order.open());
        QVERIFY(order.append());
        order.field("C_POIDS").setValue(value);
        // The single posted row is the order printed.
        QVERIFY(order.post());

        const QString filled =
            content(deliveries::PrintEnvelopeFromTemplate(order, shippedTemplate(), values, false));

        QCOMPARE(odtfiles::textAfterBookmark(filled, "poids"), shown);
    }

    void anEmptyListHasNoEnvelope()
    {
        EnvelopeFixture f;
        f.store.FiltreUneLivraison(kOrder + 1);
        // An empty store is refused with its own message.
        QCOMPARE(errorOf<platform::Error>([&] { f.print(); }),
                 QString("Il n'y a pas de livraison à imprimer sur l'enveloppe."));
    }
};
CADRELLE_TEST(TestEnvelopeFret)
#include "tst_envelope_fret.moc"
