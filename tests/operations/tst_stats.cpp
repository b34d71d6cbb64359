/*
 * Exercises the carrier statistics at three levels. The first is the StatsTransporteurs query,
 * which produces one LigneStats per carrier. The second is the TfCatransporteur0 window, which
 * drives that query through a year list, a month list, the Tous box and the measure radios, and
 * shows the result as a table, a pie chart and a printed report. The third is the
 * TfStatsTransportMarge margin window. Most tests load the same small year of orders through
 * insertYear into an OperationsFixture, drive the window by its named controls, and read back the
 * record set cds1, the grid, the chart or the exported PDF; the expected rankings and totals all
 * derive from that one data set. The margin tests instead build their own orders around today's
 * date.
 */
#include "OperationsFixture.h"
#include "PdfTools.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2013.h"
#include "operations/StatsTransport.h"
#include "operations/ui/TfCatransporteur0.h"
#include "operations/ui/TfStatsTransportMarge.h"
#include "platform/dataware/DataGrid.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/PdfOutput.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const int kYear = QDate::currentDate().year() - 1; // a whole past year, whatever the day of the run

// Dates default to the 10th at 9:00 of kYear, so each order lands well inside one month of the
// past year.
QDateTime in(int month, int day = 10)
{
    return QDateTime(QDate(kYear, month, day), QTime(9, 0));
}

// Alpha: 2 transports in March (quotes 100 + 250, real 90 + 260, 3 + 5 pallets, 300 + 700 kg), Beta: 1 in March
// (quote 400, real 380, 1 pallet, 200 kg) and 1 in June (quote 50, 2 pallets, 2500 kg); Gamma: one the year
// before. Flotte Maison and Enlèvement have none.
void insertYear(OperationsFixture &f)
{
    // Builds the column values of one order: creation time, pallet or parcel count, weight, agreed
    // price (the quote) and invoiced price (the real cost); a null QVariant leaves the real cost
    // unset.
    auto t = [](const QDateTime &created, int parcels, int weight, const QVariant &quote, const QVariant &real) {
        return QVariantMap{{"S_DATE_CREATION", created},
                           {"C_NOMBRE_COLIS", parcels},
                           {"C_POIDS", weight},
                           {"C_PRIX_CONVENU", quote},
                           {"C_PRIX_FACTURE", real}};
    };
    // The second argument is the carrier. Orders 1 and 2 go to carrier 10, which
    // theFiguresOfACarrier reads back as Alpha with code Tra0000000010; orders 3 and 4 go to
    // carrier 11 (Beta) and order 5 to carrier 14 (Gamma).
    f.order(1, 10, t(in(3, 2), 3, 300, 100, 90));
    f.order(2, 10, t(in(3, 20), 5, 700, 250, 260));
    f.order(3, 11, t(in(3, 5), 1, 200, 400, 380));
    f.order(4, 11, t(in(6, 1), 2, 2500, 50, QVariant()));
    // Sits at 23:00 on the last day of kYear - 1, right against the year boundary; it adds kYear -
    // 1 to the year list and must count nowhere in kYear.
    f.order(5, 14, t(QDateTime(QDate(kYear - 1, 12, 31), QTime(23, 0)), 9, 900, 999, 999));
}

// Walks the whole set from its first record and leaves it at eof, so callers check the current
// record before calling this.
QStringList column(platform::RecordSet &set, const char *field)
{
    QStringList values;
    for (set.first(); !set.eof(); set.next())
        values << set.field(field).asString();
    return values;
}

QStringList items(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Fails the test when the year is not listed; selecting the item is what makes the window load
// that year's months and figures.
void selectYear(TfCatransporteur0 &w, int year)
{
    const auto found = w.control<QListWidget>("lbAnnee")->findItems(QString::number(year), Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    w.control<QListWidget>("lbAnnee")->setCurrentItem(found.first());
}

} // namespace

// "CA Transporteur 2015": years, months, the measures, "Tous", the table, the chart and its print.
class TestStatsTransporteurs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rankings follow from insertYear. By quotes, Beta has 400 + 50 = 450 against Alpha's 100 +
    // 250 = 350; by real costs, 380 against 90 + 260 = 350; by weight, 200 + 2500 = 2700 against
    // 300 + 700 = 1000. In March alone, Beta's real cost of 380 still beats Alpha's 350, and in
    // June only Beta has a transport.
    void carriersRankedByTheMeasure_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<bool>("tous");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("quotes, carriers with transports")
            << "rbDevis" << false << "Tous" << QStringList{"Beta Fret", "Alpha Transports"};
        QTest::newRow("real costs") << "rbFactures" << false << "Tous" << QStringList{"Beta Fret", "Alpha Transports"};
        QTest::newRow("weight") << "rbPoids" << false << "Tous" << QStringList{"Beta Fret", "Alpha Transports"};
        QTest::newRow("March by real costs")
            << "rbFactures" << false << "Mars" << QStringList{"Beta Fret", "Alpha Transports"};
        QTest::newRow("June by quotes") << "rbDevis" << false << "Juin" << QStringList{"Beta Fret"};
        // With Tous checked, the carriers without transports in kYear follow the two ranked ones;
        // Gamma Route is among them because its only order is dated the year before.
        QTest::newRow("all carriers") << "rbDevis" << true << "Tous"
                                      << QStringList{"Beta Fret", "Alpha Transports", "Flotte Maison", "Enlèvement",
                                                     "Gamma Route"};
    }
    void carriersRankedByTheMeasure()
    {
        QFETCH(QString, radio);
        QFETCH(bool, tous);
        QFETCH(QString, month);
        QFETCH(QStringList, names);
        OperationsFixture f;
        insertYear(f);
        TfCatransporteur0 w(f.context);
        w.show();
        // The window opens with Tous checked and quotes as the measure, so a row that wants Tous
        // off clicks the box once.
        QVERIFY(w.control<QCheckBox>("cbTous")->isChecked());
        QVERIFY(w.control<QRadioButton>("rbDevis")->isChecked());
        if (!tous)
            w.control<QCheckBox>("cbTous")->click();
        QCOMPARE(w.control<QCheckBox>("cbTous")->isChecked(), tous);
        selectYear(w, kYear);
        // Clicking a measure sends the month back to Tous, so the month is chosen only after the
        // radio.
        w.findChild<QRadioButton *>(radio)->click();
        QCOMPARE(w.control<QListWidget>("lbMois")->currentItem()->text(),
                 QString("Tous")); // a measure starts from the whole year
        w.control<QListWidget>("lbMois")->setCurrentItem(
            w.control<QListWidget>("lbMois")->findItems(month, Qt::MatchExactly).value(0));
        QCOMPARE(w.cds1->recNo(), 1); // the table shows its first row
        QCOMPARE(column(*w.cds1, "NOM"), names);
        QCOMPARE(w.control<platform::DataGrid>("DBGrid1")->model()->rowCount(), names.size());
    }

    void theFiguresOfACarrier()
    {
        OperationsFixture f;
        insertYear(f);
        // Month 0 covers the whole year, as Beta's weight of 2700 shows by including the June
        // order; false leaves out carriers without transports, so only two rows come back, with
        // Beta first by quotes.
        const QList<operations::LigneStats> rows =
            operations::StatsTransporteurs(f.base.db(), kYear, 0, false, operations::MesureStats::Devis);
        QCOMPARE(rows.size(), 2);
        const operations::LigneStats &alpha = rows.at(1);
        QCOMPARE(alpha.ID_COURANT, QString("Tra0000000010"));
        QCOMPARE(alpha.NBLIV, 2);
        // Alpha's two March orders add up: 3 + 5 = 8 pallets or parcels, 300 + 700 = 1000 kg,
        // quotes of 100 + 250 = 350 and real costs of 90 + 260 = 350.
        QCOMPARE(alpha.NBPALCOL, 8);
        QCOMPARE(alpha.POIDS, 1000);
        QCOMPARE(alpha.CA_DEVIS, platform::Currency::fromUnits(350));
        QCOMPARE(alpha.CA_FACTURE, platform::Currency::fromUnits(350));
        const operations::LigneStats &beta = rows.at(0);
        QCOMPARE(beta.CA_FACTURE, platform::Currency::fromUnits(380)); // a transport without real cost adds nothing
        QCOMPARE(beta.POIDS, 2700);
    }

    void yearsAndMonths()
    {
        OperationsFixture f;
        insertYear(f);
        f.order(9, 10, {{"S_DATE_CREATION", QDateTime(QDate(1899, 12, 30), QTime(0, 0))}}); // the zero date
        f.order(10, 10, {});                                                                // no creation date
        TfCatransporteur0 w(f.context);
        w.show();
        // Only the content of the year list is checked, not its order, hence the sort.
        QStringList years = items(w.control<QListWidget>("lbAnnee"));
        std::sort(years.begin(), years.end());
        // Only kYear - 1 (from Gamma's order) and kYear appear; the zero-dated and undated orders
        // add no year of their own.
        QCOMPARE(years, QStringList({QString::number(kYear - 1), QString::number(kYear)}));
        selectYear(w, kYear);
        // Months list Tous followed by only the months holding transports in kYear, March and
        // June, with Tous selected.
        QCOMPARE(items(w.control<QListWidget>("lbMois")), QStringList({"Tous", "Mars", "Juin"}));
        QCOMPARE(w.control<QListWidget>("lbMois")->currentRow(), 0);
    }

    void aDatabaseWithoutTransportsShowsNoYear()
    {
        OperationsFixture f;
        MessageRecorder messages;
        TfCatransporteur0 w(f.context);
        w.show();
        // With no orders no year is listed, the month list keeps only Tous, the set is empty and
        // the window opens without any message.
        QCOMPARE(w.control<QListWidget>("lbAnnee")->count(), 0);
        QCOMPARE(items(w.control<QListWidget>("lbMois")), QStringList{"Tous"});
        QCOMPARE(w.cds1->recordCount(), 0);
        QVERIFY(messages.texts.isEmpty());
    }

    void theChartHasASlicePerCarrier()
    {
        OperationsFixture f;
        insertYear(f);
        TfCatransporteur0 w(f.context);
        w.show();
        selectYear(w, kYear);
        // Tous starts checked, so this click leaves only carriers with transports and the pie gets
        // two slices.
        w.control<QCheckBox>("cbTous")->click(); // carriers with transports only
        selectYear(w, kYear);
        w.control<QListWidget>("lbMois")->setCurrentItem(
            w.control<QListWidget>("lbMois")->findItems("Mars", Qt::MatchExactly).value(0));
        // Clicking Poids returns the month to Tous, so Beta's slice is its whole-year weight of
        // 200 + 2500 = 2700 and the title names no month, even though March was picked just
        // before.
        w.control<QRadioButton>("rbPoids")->click();
        QCOMPARE(w.windowTitle(), QString("année "));
        QCOMPARE(w.chartTitle(), QString("Statistiques Transport pour l'année %1\n par Poids").arg(kYear));
        // The chart's own title carries the same text with its line break written as <br>, while
        // chartTitle() keeps the newline.
        QCOMPARE(w.control<QChartView>("Chart1")->chart()->title(),
                 QString("Statistiques Transport pour l'année %1<br> par Poids").arg(kYear));
        auto *series = qobject_cast<QPieSeries *>(w.control<QChartView>("Chart1")->chart()->series().value(0));
        QVERIFY(series);
        QCOMPARE(series->count(), 2);
        QCOMPARE(series->slices().at(0)->label(), QString("Beta Fret"));
        QCOMPARE(series->slices().at(0)->value(), 2700.0);
        // A month picked after the measure stays selected, and the title now names it.
        w.control<QListWidget>("lbMois")->setCurrentItem(
            w.control<QListWidget>("lbMois")->findItems("Mars", Qt::MatchExactly).value(0));
        QCOMPARE(w.chartTitle(),
                 QString("Statistiques Transport du mois de Mars pour l'année %1\n par Poids").arg(kYear));
        // This measure click again drops March, so the slice sums both of Beta's quotes instead of
        // March's 400 alone.
        w.control<QRadioButton>("rbDevis")->click();
        series = qobject_cast<QPieSeries *>(w.control<QChartView>("Chart1")->chart()->series().value(0));
        QCOMPARE(series->slices().at(0)->value(), 450.0); // Beta's quotes over the year
    }

    void thePrintShowsTheChartAndTheTable()
    {
        OperationsFixture f;
        insertYear(f);
        NavigationRecorder navigation;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("stats.pdf");
        // The report the window hands to navigation is exported to a PDF in the temporary
        // directory, whose text is then searched.
        navigation.onReport = [&](platform::report::Report &report) { platform::report::exportPdf(report, pdf); };
        MessageRecorder messages;
        TfCatransporteur0 w(f.context);
        w.show();
        selectYear(w, kYear);
        // Tous is still checked here, so the printed table lists Gamma Route too; 2700 is Beta's
        // whole-year weight and 450 its whole-year quotes.
        QTest::mouseClick(w.control<QPushButton>("bImprimer"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        const QString text = pdftools::text(pdf).simplified();
        for (const char *expected : {"Transporteur", "Pal/Colis", "Livraisons", "Poids", "Devis", "Facture",
                                     "Beta Fret", "Alpha Transports", "Gamma Route", "2700", "450", "page 1/1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + " absent de : " + text));
        // A picture of the first page is saved only when CADRELLE_SHOTS names a directory.
        if (!qEnvironmentVariableIsEmpty("CADRELLE_SHOTS")) {
            const QString png = pdftools::rasterise(pdf, 1, 124); // 1024 pixels wide
            QImage page(png);
            QVERIFY(page.save(qEnvironmentVariable("CADRELLE_SHOTS") + "/stats_impression.png"));
        }
    }
};
CADRELLE_TEST(TestStatsTransporteurs)

// "Marges Transport" and its figures.
class TestMargeTransport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected labels are written with a French decimal comma and digit grouping, so the
    // French locale is set for the class and reset to C afterwards.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void theFiguresOfAPeriod_data()
    {
        QTest::addColumn<QVariantList>("advances"); // per transport, with the real costs below
        QTest::addColumn<QVariantList>("costs");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QStringList>("labels"); // TotPA, TotFact, margin, percentage; empty: hidden
        // Margin is advanced carriage minus real costs, and the percentage is taken on the real
        // costs: 700 + 500 = 1200 advanced, 600 + 400 = 1000 real, a margin of 200, and 200 / 1000
        // = 20 %.
        QTest::newRow("1 200 charged, 1 000 paid") << QVariantList{700, 500} << QVariantList{600, 400} << 2
                                                   << QStringList{"1 200,00", "1 000,00", "200,00", "20,00 %"};
        // The transports with a null or 0 advance are not listed, and their real costs of 350 and
        // 80 drop out with them, leaving 1200 against 1000.
        QTest::newRow("a real cost without advanced carriage is left out")
            << QVariantList{1200, QVariant(), 0} << QVariantList{1000, 350, 80} << 1
            << QStringList{"1 200,00", "1 000,00", "200,00", "20,00 %"};
        // Real costs of 100 and -100 sum to 0, so no percentage can be taken and its label stays
        // empty, while the margin is the full 150.
        QTest::newRow("real costs summing to zero")
            << QVariantList{100, 50} << QVariantList{100, -100} << 2 << QStringList{"150,00", "0,00", "150,00", ""};
        // Without transports nothing is listed and the figures frame stays hidden.
        QTest::newRow("no transport") << QVariantList{} << QVariantList{} << 0 << QStringList{};
        // A loss gives a negative margin and percentage: 90 - 120 = -30 and -30 / 120 = -25 %.
        QTest::newRow("a loss") << QVariantList{90} << QVariantList{120} << 1
                                << QStringList{"90,00", "120,00", "-30,00", "-25,00 %"};
    }
    void theFiguresOfAPeriod()
    {
        QFETCH(QVariantList, advances);
        QFETCH(QVariantList, costs);
        QFETCH(int, listed);
        QFETCH(QStringList, labels);
        OperationsFixture f;
        // Today's orders go to carrier 10 an hour apart from 8:00, each with its advance and real
        // cost; the row index sets both the order number and the hour.
        for (int i = 0; i < advances.size(); ++i)
            f.order(100 + i, 10,
                    {{"S_DATE_CREATION", QDateTime(QDate::currentDate(), QTime(8 + i, 0))},
                     {"C_PORT_AVANCE", advances.at(i)},
                     {"C_PRIX_FACTURE", costs.at(i)}});
        // Order 200 has a large advance a minute before midnight yesterday; it must stay outside
        // the period, or the totals above would each shift by 5000 and 1.
        f.order(200, 10,
                {{"S_DATE_CREATION", QDateTime(QDate::currentDate().addDays(-1), QTime(23, 59))},
                 {"C_PORT_AVANCE", 5000},
                 {"C_PRIX_FACTURE", 1}}); // the day before
        MessageRecorder messages;
        TfStatsTransportMarge w(f.context);
        w.show();
        // The figures frame stays hidden until bCalcul is clicked.
        QVERIFY(!w.control<QFrame>("pChiffres")->isVisibleTo(&w));
        QTest::mouseClick(w.control<QPushButton>("bCalcul"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(w.cdsLivraisons->recordCount(), listed);
        QCOMPARE(w.control<QFrame>("pChiffres")->isVisibleTo(&w), !labels.isEmpty());
        if (!labels.isEmpty()) {
            QStringList shown{w.control<QLabel>("lTotPA")->text(), w.control<QLabel>("lTotFact")->text(),
                              w.control<QLabel>("lMarge")->text(), w.control<QLabel>("lPourcentage")->text()};
            for (QString &text : shown) // thousands are grouped with a no-break space
                text.replace(QChar(0x202F), ' ').replace(QChar(0xA0), ' ');
            QCOMPARE(shown, labels);
            QCOMPARE(w.cdsLivraisons->recNo(), listed); // on the last row
        }
    }

    // the grid's titles are captions a user reads, never a column's own name ("R_Type", "L_ID")
    void titlesAreCaptions()
    {
        OperationsFixture f;
        TfStatsTransportMarge w(f.context);
        QStringList titles;
        for (const platform::DataColumn &c : w.control<platform::DataGrid>("DBGrid1")->columns())
            titles << c.title;
        QCOMPARE(titles, (QStringList{"Date", "Type ramasse", "Ramasse", "Ville ramasse", "Transporteur",
                                      "Type livraison", "Compte", "Destinataire", "Ville livraison", "Pays", "nb.",
                                      "Poids", "Suivi", "CA", "."}));
    }
};
CADRELLE_TEST(TestMargeTransport)

#include "tst_stats.moc"
