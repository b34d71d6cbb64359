/*
 * Tests the SQL console window TfTestSQL. Each action (execute, open dataset, Excel export) first
 * checks the password typed into ePassword, then uses the SQL in Memo1 against the window's
 * database. Opening a dataset fills UIBds and the DBGrid1 grid, and can show a picture column in
 * dbimg1. Executing commits and reports "Requète exécutée". A refused statement shows a French
 * sentence followed by the engine's message. committedCount reads through a connection of its own,
 * so the tests see only what was committed.
 */
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "XlsxReader.h"

#include "db/ConsoleQuery.h"
#include "db/ui/TfTestSQL.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DataGrid.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"
#include "session/AppValues.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The console password given to administrators.
const QString ConsolePassword = QStringLiteral("Cadrelle-Console-2026");

// A count read through a connection of its own: what another user of the database sees.
int committedCount(TestDatabase &tdb, const QString &sql)
{
    fb::Database other;
    TestDatabase::configure(other, tdb.path());
    // A read-committed transaction on a fresh connection counts only rows another user could see,
    // not rows left uncommitted by the console.
    fb::Transaction transaction(other, fb::ReadCommittedRead);
    fb::Statement statement(transaction, sql);
    statement.execute();
    statement.fetch();
    return statement.asInteger(0);
}

// Puts the SQL into Memo1, then clicks. The button chosen decides whether the text is executed or
// opened as a dataset.
void run(TfTestSQL &w, const QString &sql, QPushButton *button)
{
    w.control<QPlainTextEdit>("Memo1")->setPlainText(sql);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestSqlConsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // a missing or wrong password runs nothing and says why, once per click
    void withoutThePasswordNothingHappens_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("said");
        const QString missing = "Tapez d'abord le mot de passe de la console dans le champ « Mot de passe ».";
        const QString wrong = "Le mot de passe de la console est incorrect : rien n'a été fait.";
        // An empty field gets the "type the password first" sentence. Every other non-matching
        // value gets the "incorrect" sentence.
        QTest::newRow("empty") << QString() << missing;
        QTest::newRow("wrong") << "mauvais" << wrong;
        QTest::newRow("other case") << ConsolePassword.toLower() << wrong;
        QTest::newRow("trailing space") << ConsolePassword + " " << wrong;
    }
    void withoutThePasswordNothingHappens()
    {
        QFETCH(QString, password);
        QFETCH(QString, said);
        TestDatabase tdb(TestDatabase::Demo);
        const int before = tdb.count("SOCIETE");
        QVERIFY(before > 0);
        TfTestSQL w(WorkContext{.database = &tdb.db()});
        MessageRecorder messages;
        DesktopRecorder desktop;
        // A file is offered so that, had the export reached the file dialog, a request would have
        // been recorded. The empty request list proves it stopped before that point.
        desktop.chosen = QTemporaryDir().path() + "/x.xlsx";
        QTest::keyClicks(w.control<QLineEdit>("ePassword"), password);
        run(w, "delete from SOCIETE", w.control<QPushButton>("Button2"));
        run(w, "select * from SOCIETE", w.control<QPushButton>("bOpenDataset"));
        QTest::mouseClick(w.control<QPushButton>("bExportExcel"), Qt::LeftButton);
        // Three clicks give three identical messages, one per click.
        QCOMPARE(messages.texts, QStringList(3, said));
        QVERIFY(desktop.requests.isEmpty());
        QVERIFY(!w.UIBds->isActive());
        QCOMPARE(w.control<platform::DataGrid>("DBGrid1")->model()->rowCount(), 0);
        // The delete did not run: another connection still counts every SOCIETE row.
        QCOMPARE(committedCount(tdb, "select count(*) from SOCIETE"), before);
    }

    void openDatasetShowsTheRows()
    {
        TestDatabase tdb(TestDatabase::Demo);
        TfTestSQL w(WorkContext{.database = &tdb.db()});
        MessageRecorder messages;
        w.control<QLineEdit>("ePassword")->setText(ConsolePassword);
        QCOMPARE(w.control<QLineEdit>("ePassword")->echoMode(), QLineEdit::Password);
        // No SQL is set, so the preset query runs. It shows min(10, orders) rows: 4 orders show 4
        // rows, 25 show 10. The current row's S_ID is the largest.
        QTest::mouseClick(w.control<QPushButton>("bOpenDataset"), Qt::LeftButton); // the preset query
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        const int orders = tdb.count("LIVRAISONS0");
        QCOMPARE(w.control<platform::DataGrid>("DBGrid1")->model()->rowCount(), qMin(10, orders));
        QVERIFY(w.UIBds->findField("S_ID") && w.UIBds->findField("L_NOM"));
        QCOMPARE(w.UIBds->field("S_ID").asInt64(),
                 tdb.scalar("select max(S_ID) from LIVRAISONS0").toLongLong());

        // a join repeating a column name shows both columns
        run(w, "select E.ID, A.ID, A.NOM from ENTREPRISES E join ENTREPRISES_ADRESSES A on A.ID_ENTREPRISES = E.ID",
            w.control<QPushButton>("bOpenDataset"));
        // The second ID column is renamed ID_2, so both appear in the grid with NOM as column 2.
        QVERIFY(w.UIBds->findField("ID") && w.UIBds->findField("ID_2"));
        QCOMPARE(w.control<platform::DataGrid>("DBGrid1")->model()->columnCount(), 3);
        // the names are not cut: their column is as wide as the longest
        const QFontMetrics metrics(w.control<platform::DataGrid>("DBGrid1")->font());
        int widest = 0;
        // Walks every row to find the widest NOM text in the grid's font. Column 2 must be at
        // least that wide.
        for (w.UIBds->first(); !w.UIBds->eof(); w.UIBds->next())
            widest = qMax(widest, metrics.horizontalAdvance(w.UIBds->field("NOM").asString()));
        QVERIFY2(w.control<platform::DataGrid>("DBGrid1")->columnWidth(2) >= widest, qPrintable(QString("%1 < %2").arg(w.control<platform::DataGrid>("DBGrid1")->columnWidth(2)).arg(widest)));
        // Back to the first row before the screenshot.
        w.UIBds->first();
        w.show();
        SaveScreenshot(w, "console-sql");
    }

    void thePictureColumnIsShown()
    {
        TestDatabase tdb;
        // A 24×16 PNG stored in PHOTO inside a committed transaction, so the console's own query
        // can read it.
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        {
            fb::Transaction transaction(tdb.db());
            fb::Statement insert(transaction, "insert into USERS (UTILISATEUR, PHOTO) values ('martin', :p)");
            insert.setBytes("p", png);
            insert.execute();
            transaction.commit();
        }
        TfTestSQL w(WorkContext{.database = &tdb.db()});
        w.control<QLineEdit>("ePassword")->setText(ConsolePassword);
        // Names the picture column as "photo" while the column is PHOTO. Clearing the field and
        // reopening leaves dbimg1 with a null image.
        w.control<QLineEdit>("eImages")->setText("photo");
        MessageRecorder messages;
        run(w, "select UTILISATEUR, PHOTO from USERS", w.control<QPushButton>("bOpenDataset"));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(w.control<platform::DBImage>("dbimg1")->image().size(), QSize(24, 16));
        w.control<QLineEdit>("eImages")->clear();
        QTest::mouseClick(w.control<QPushButton>("bOpenDataset"), Qt::LeftButton);
        QVERIFY(w.control<platform::DBImage>("dbimg1")->image().isNull());
    }

    void executeQueryCommits()
    {
        TestDatabase tdb;
        TfTestSQL w(WorkContext{.database = &tdb.db()});
        w.control<QLineEdit>("ePassword")->setText(ConsolePassword);
        MessageRecorder messages;
        run(w, "insert into SOCIETE (NVARIABLE, DATA) values ('ESSAI', 'console')", w.control<QPushButton>("Button2"));
        // A successful execute reports "Requète exécutée", and its row is committed for other
        // connections.
        QCOMPARE(messages.texts, QStringList{"Requète exécutée"});
        QCOMPARE(committedCount(tdb, "select count(*) from SOCIETE where NVARIABLE = 'ESSAI'"), 1);
    }

    // the engine's own (English) message comes after a French sentence that says what failed
    void aStatementErrorShowsItsMessageAfterAFrenchSentence()
    {
        TestDatabase tdb;
        TfTestSQL w(WorkContext{.database = &tdb.db()});
        w.control<QLineEdit>("ePassword")->setText(ConsolePassword);
        MessageRecorder messages;
        const QString refused = "La base de données a refusé la requête. Son message :\n\n";
        run(w, "select * from TABLE_ABSENTE", w.control<QPushButton>("bOpenDataset"));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(refused), qPrintable(messages.last()));
        QVERIFY2(messages.last().contains("TABLE_ABSENTE"), qPrintable(messages.last()));
        messages.clear();
        run(w, "update TABLE_ABSENTE set X = 1", w.control<QPushButton>("Button2"));
        // A failed execute shows only the refusal, never the success message after it.
        QCOMPARE(messages.texts.size(), 1); // no "Requète exécutée" after it
        QVERIFY(messages.last().startsWith(refused));
        QVERIFY(messages.last().contains("TABLE_ABSENTE"));
        messages.clear();
        // a duplicate key: nothing committed
        run(w, "insert into SOCIETE (NVARIABLE, DATA) values ('DOUBLE', '1')", w.control<QPushButton>("Button2"));
        run(w, "insert into SOCIETE (NVARIABLE, DATA) values ('DOUBLE', '2')", w.control<QPushButton>("Button2"));
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(messages.texts.first(), QString("Requète exécutée"));
        QCOMPARE(committedCount(tdb, "select count(*) from SOCIETE where NVARIABLE = 'DOUBLE'"), 1);
    }

    void exportExcelWritesTheRowsShown()
    {
        TestDatabase tdb(TestDatabase::Demo);
        QTemporaryDir dir;
        TfTestSQL w(WorkContext{.database = &tdb.db()});
        w.control<QLineEdit>("ePassword")->setText(ConsolePassword);
        MessageRecorder messages;
        DesktopRecorder desktop;
        // No extension is given, and the export writes livraisons.xlsx.
        desktop.chosen = dir.filePath("livraisons"); // the extension is added
        run(w, "select S_ID, L_NOM, C_POIDS, S_DATE_CREATION from LIVRAISONS0 order by S_ID", w.control<QPushButton>("bOpenDataset"));
        QTest::mouseClick(w.control<QPushButton>("bExportExcel"), Qt::LeftButton);
        QCOMPARE(desktop.requests.size(), 1);
        QVERIFY(desktop.requests.first().filter.contains("*.xlsx"));
        const XlsxSheet sheet = ReadXlsxFirstSheet(dir.filePath("livraisons.xlsx"));
        // Row 0 of the sheet holds the column names. The data rows follow in the grid's order, so
        // sheet rows minus one equals recordCount.
        QCOMPARE(sheet.rows.value(0), (QVariantList{"S_ID", "L_NOM", "C_POIDS", "S_DATE_CREATION"}));
        platform::RecordSet &rows = *w.UIBds;
        QCOMPARE(sheet.rows.size() - 1, rows.recordCount());
        int r = 1;
        for (rows.first(); !rows.eof(); rows.next(), ++r) {
            QCOMPARE(sheet.at(r, 0).toLongLong(), rows.field("S_ID").asInt64());
            QCOMPARE(sheet.at(r, 1).toString(), rows.field("L_NOM").asString());
            // Dates are stored as spreadsheet serial numbers: days since 1899-12-30 plus the
            // fraction of the day. For example, 1900-01-01 at 12:00 gives 2 + 0.5 = 2.5. Null
            // dates are not compared.
            if (!rows.field("S_DATE_CREATION").isNull())
                QCOMPARE(sheet.at(r, 3).toDouble(),
                         double(QDate(1899, 12, 30).daysTo(rows.field("S_DATE_CREATION").asDateTime().date())) +
                             rows.field("S_DATE_CREATION").asDateTime().time().msecsSinceStartOfDay() / 86400000.0);
        }
        // The last message names the written file.
        QVERIFY(messages.last().contains("livraisons.xlsx"));
    }
};
CADRELLE_TEST(TestSqlConsole)

#include "tst_testsql.moc"
