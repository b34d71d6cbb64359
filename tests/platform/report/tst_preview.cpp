/*
 * Drives the ReportPreview window over a thirty-line report spread across three A4 pages. It
 * covers page navigation through actions and thumbnails, zoom modes, text search with highlighting
 * and wrap-around, a new page setup, PDF export, printing a page range and the blocking
 * previewReport call. The report and its data source are built once for the whole class, while
 * init and cleanup build and destroy a fresh preview around each test. Widgets are reached by
 * their object names, and MessageRecorder captures the messages the preview shows to the user.
 */
#include "MessageRecorder.h"
#include "PdfTools.h"
#include "TestRegistry.h"

#include "platform/report/ui/PageView.h"
#include "platform/report/ui/ReportPreview.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QScrollArea>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace platform::report;

namespace
{

// Thirty numbered lines of 20 mm: three A4 pages of thirteen lines.
void numberedReport(Report &report, ListDataSource &lines)
{
    // The page header's [Page]/[TotalPages] lets the tests read page numbers back from the PDF.
    report.title = QStringLiteral("Compte Europalettes");
    for (int i = 1; i <= 30; ++i)
        lines.append({i, QStringLiteral("Livraison n°%1").arg(i)});
    report.setDataSource(QStringLiteral("lines"), &lines);
    report.setBand(BandKind::PageHeader, 10).addText({0, 0, 80, 8}, QStringLiteral("page [Page]/[TotalPages]"));
    report.addMasterBand(QStringLiteral("lines"), 20)
        .addField({0, 0, 120, 8}, QStringLiteral("lines"), QStringLiteral("NOM"));
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT

    Report report;
    // Filled once in initTestCase and shared by every test; it must outlive the report, which
    // holds its address as the "lines" source.
    ListDataSource lines{QStringList{"N", "NOM"}};
    std::unique_ptr<ReportPreview> preview;

    // Finds a widget of the open preview by its object name, or returns null if none has that
    // name.
    template <class T> T *child(const char *name) { return preview->findChild<T *>(QString::fromLatin1(name)); }
    QString pageLabel() { return child<QLabel>("lPage")->text(); }

private Q_SLOTS:
    void initTestCase() { numberedReport(report, lines); }

    // The page goes back to A4 and a new preview is built and shown before each test, so zoom,
    // search and page-setup state never carry over from an earlier test.
    void init()
    {
        report.page = PageSetup::a4();
        preview = std::make_unique<ReportPreview>(report);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview.get()));
    }

    void cleanup() { preview.reset(); }

    void showsPagesAndNavigates()
    {
        QCOMPARE(preview->windowTitle(), QStringLiteral("Aperçu avant impression - Compte Europalettes"));
        QCOMPARE(pageLabel(), QStringLiteral("Page 1 sur 3"));
        QCOMPARE(child<QListWidget>("lvPages")->count(), 3);
        // On the first page the previous-page action is disabled.
        QVERIFY(!child<QAction>("aPagePrecedente")->isEnabled());
        child<QAction>("aPageSuivante")->trigger();
        QCOMPARE(pageLabel(), QStringLiteral("Page 2 sur 3"));
        child<QAction>("aDernierePage")->trigger();
        QCOMPARE(pageLabel(), QStringLiteral("Page 3 sur 3"));
        QVERIFY(!child<QAction>("aPageSuivante")->isEnabled());
        child<QListWidget>("lvPages")->setCurrentRow(1); // a thumbnail click
        QCOMPARE(pageLabel(), QStringLiteral("Page 2 sur 3"));
        child<QAction>("aPremierePage")->trigger();
        // currentPage counts from 1.
        QCOMPARE(preview->currentPage(), 1);
    }

    void zooms()
    {
        auto *view = child<PageView>("pvPage");
        auto *area = child<QScrollArea>("saPage");
        QCOMPARE(preview->zoomMode(), ReportPreview::ZoomMode::FitWidth); // opens fitted to the width
        // Fit to width leaves the page at most 60 pixels narrower than the viewport.
        QVERIFY(view->width() > area->viewport()->width() - 60);
        child<QAction>("aTailleReelle")->trigger();
        QCOMPARE(preview->zoom(), 1.0);
        // At zoom 1.0 the 210 mm A4 width converts at the screen's logical DPI: 210 × dpi / 25.4,
        // e.g. 794 pixels at 96 DPI.
        QCOMPARE(view->width(), qRound(210 * preview->logicalDpiX() / 25.4));
        child<QAction>("aZoomAvant")->trigger();
        QVERIFY(preview->zoom() > 1.2);
        child<QAction>("aPleineLargeur")->trigger();
        QVERIFY(view->width() <= area->viewport()->width());
        QVERIFY(view->width() > area->viewport()->width() - 60);
        child<QAction>("aPageEntiere")->trigger();
        QVERIFY(view->height() <= area->viewport()->height());
        // A whole A4 page fitted to the height ends up much narrower than the viewport.
        QVERIFY(view->width() < area->viewport()->width() - 60);
        preview->resize(1200, 900);
        // QTRY_VERIFY polls, since the new window size reaches the view through events.
        QTRY_VERIFY(view->height() > area->viewport()->height() - 60); // the whole page follows the window's size
    }

    void findsTextAndHighlightsIt()
    {
        MessageRecorder recorder;
        auto *find = child<QLineEdit>("eRechercher");
        QTest::keyClicks(find, QStringLiteral("livraison n°28"));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(pageLabel(), QStringLiteral("Page 3 sur 3"));
        // The found text is painted over in orange on the page.
        auto *view = child<PageView>("pvPage");
        const QImage shot = view->grab().toImage();
        const QRect found = view->toWidget(preview->document().find(QStringLiteral("n°28")).first().rect);
        // The pixel 2 pixels inside the right edge of the match rectangle lies beyond the glyphs,
        // where only the highlight colour shows.
        const QColor colour = shot.pixelColor(found.right() - 2, found.center().y()); // past the end of the text
        QVERIFY2(colour.red() > 200 && colour.blue() < 180, qPrintable(colour.name()));
        QVERIFY(recorder.texts.isEmpty());

        find->clear();
        QTest::keyClicks(find, QStringLiteral("Facture"));
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(recorder.texts, QStringList{QStringLiteral("Le texte « Facture » est introuvable.")});
    }

    void findNextGoesThroughTheMatches()
    {
        MessageRecorder recorder;
        QVERIFY(preview->find(QStringLiteral("n°1"))); // n°1, n°10 … n°19
        QCOMPARE(preview->currentPage(), 1);
        // Ten steps from n°1 reach the eleventh match, n°19.
        for (int i = 0; i < 10; ++i)
            QVERIFY(preview->findNext());
        QCOMPARE(preview->currentPage(), 2); // n°19 is on the second page (thirteen lines a page)
        QVERIFY(preview->findNext());
        QCOMPARE(preview->currentPage(), 1); // and round again
    }

    void pageSetupLaysOutAgain()
    {
        // In A5 landscape, thirty lines at five a page make six pages of 210 × 148 mm.
        preview->applyPageSetup(PageSetup::a5(QPageLayout::Landscape));
        QCOMPARE(pageLabel(), QStringLiteral("Page 1 sur 6")); // five lines a page
        QCOMPARE(child<QListWidget>("lvPages")->count(), 6);
        QCOMPARE(preview->document().pages.front().size, QSizeF(210, 148));
    }

    void exportsAndPrints()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("export.pdf"));
        QVERIFY(preview->exportPdfTo(pdf));
        QCOMPARE(pdftools::pageCount(pdf), 3);
        // Page 3 of the PDF carries its header 'page 3/3'.
        QVERIFY(pdftools::text(pdf, 3).contains(QStringLiteral("page 3/3")));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(printed);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        preview->printTo(printer);
        QCOMPARE(pdftools::pageCount(printed), 2);
        QVERIFY(pdftools::text(printed, 1).contains(QStringLiteral("Livraison n°14")));

        MessageRecorder recorder;
        // Writing into a directory that does not exist fails: false is returned and exactly one
        // message is shown.
        QVERIFY(!preview->exportPdfTo(dir.filePath(QStringLiteral("absent/x.pdf"))));
        QCOMPARE(recorder.texts.size(), 1);
        QVERIFY(recorder.last().startsWith(QStringLiteral("Impossible d'écrire le fichier PDF")));
    }

    void previewReportWaitsForTheWindowToClose()
    {
        // The fixture's preview is destroyed first, so the timer can only find the window opened
        // by previewReport.
        preview.reset();
        bool shown = false;
        // The timer fires while previewReport is waiting. It checks that the open preview has
        // three pages and closes it through its close action; previewReport returns only after
        // that, so shown is set by the time it is checked.
        QTimer::singleShot(50, [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *open = qobject_cast<ReportPreview *>(window); open && open->isVisible()) {
                    shown = open->pageCount() == 3;
                    open->findChild<QAction *>(QStringLiteral("aFermer"))->trigger();
                }
        });
        previewReport(report);
        QVERIFY(shown);
    }
};
CADRELLE_TEST(TestReportPreview)
#include "tst_preview.moc"
