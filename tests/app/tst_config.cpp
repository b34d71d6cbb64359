/*
 * Tests for the configuration object, its log files and several utility functions, run as Qt Test
 * slots registered with CADRELLE_TEST. Each configuration test creates a TempUserFolder and
 * expects Config() to take that folder's dataFolder() as its working path. Calling FreeConfig()
 * between steps drops the current object, and the tests rely on the next Config() reading the ini
 * and log files from disk again. The utility tests are data-driven: each _data slot adds named
 * rows, and the matching slot reads them with QFETCH.
 */
#include "TempUserFolder.h"
#include "TestRegistry.h"

#include "session/TConfig.h"
#include "session/Utilities.h"
#include "platform/desktop/Desktop.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {
// Returns an empty string when the file cannot be opened, so a missing log reads as empty text
// instead of failing at this step.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// Reads the Theme key of the TConfigAppli group straight from the ini with QSettings, so the test
// sees what was written to disk and not what TConfig holds in memory.
QString iniTheme(const QString &path) { return QSettings(path, QSettings::IniFormat).value("TConfigAppli/Theme").toString(); }
} // namespace

class TestConfigFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // On a first start no ini exists. The test expects an empty theme, no ini written, and a log
    // folder named after the program base name. The log and trace files carry the day of the month
    // without zero padding: day 7 gives log_7.log.
    void firstStartHasNoIniAndEmptyTheme()
    {
        TempUserFolder home;
        TConfig *config = Config();
        QCOMPARE(config->FWorkingPath, home.dataFolder());
        QVERIFY(config->FThemeCadrelle.isEmpty());
        QVERIFY(!QFile::exists(home.dataFolder() + "Cadrelle.ini"));
        const QString logFolder = home.dataFolder() + platform::programBaseName() + "_Log/";
        QVERIFY(QDir(logFolder).exists());
        const QString day = QString::number(QDate::currentDate().day());
        QCOMPARE(config->FFileLog, logFolder + "log_" + day + ".log");
        QCOMPARE(config->FFileTrace, logFolder + "trace_" + day + ".log");
    }

    // Choosing a theme must write the ini at once: the file is read back before FreeConfig. A
    // fresh Config() afterwards must then load the same theme from that file.
    void choosingAStyleWritesTheIniAtOnce()
    {
        TempUserFolder home;
        Config()->SetThemeTransport("Obsidian");
        QCOMPARE(iniTheme(home.dataFolder() + "Cadrelle.ini"), QString("Obsidian"));
        FreeConfig();
        QCOMPARE(Config()->FThemeCadrelle, QString("Obsidian"));
    }

    // An existing ini whose Theme key is present but empty must come back as Obsidian, and that
    // value must also be written back to the file. On a first start with no ini at all, the theme
    // stays empty instead.
    void emptyThemeInExistingIniBecomesObsidian()
    {
        TempUserFolder home;
        QDir().mkpath(home.dataFolder());
        QFile ini(home.dataFolder() + "Cadrelle.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[TConfigAppli]\nTheme=\n");
        ini.close();
        QCOMPARE(Config()->FThemeCadrelle, QString("Obsidian"));
        QCOMPARE(iniTheme(ini.fileName()), QString("Obsidian"));
    }

    // Log files are named only by day of the month, so the same file comes round again a month
    // later. The test backdates the file's modification time by one month and expects the next
    // start to truncate it. A second start on the same day must append.
    void logOfSameDayLastMonthStartsAfresh()
    {
        TempUserFolder home;
        WriteLog("premier");
        const QString path = Config()->FFileLog;
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadWrite));
        // setFileTime needs an open file, which is why the file is opened ReadWrite just above.
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addMonths(-1), QFileDevice::FileModificationTime));
        old.close();
        FreeConfig();
        WriteLog("TfMain.SetStyle erreur: test");
        const QString text = readFile(path);
        QVERIFY(!text.contains("premier"));
        // The leading dash checks the separator that the log writer puts directly before the
        // message.
        QVERIFY(text.contains("-TfMain.SetStyle erreur: test"));
        // a second start the same day keeps appending
        FreeConfig();
        WriteLog("encore");
        QVERIFY(readFile(path).contains("TfMain.SetStyle erreur: test"));
        QVERIFY(readFile(path).contains("encore"));
    }

    // Each log line is expected as a dd/MM/yyyy HH:mm:ss timestamp, then any text, then a dash
    // right before the message at the end of the line.
    void logLineShape()
    {
        TempUserFolder home;
        WriteLog("message");
        const QString line = readFile(Config()->FFileLog).trimmed();
        QVERIFY2(QRegularExpression(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d.*-message$)").match(line).hasMatch(),
                 qPrintable(line));
    }

    // WriteUserLog must only append to brz.log when that file already exists. It must never create
    // the file.
    void userLogWrittenOnlyWhenItExists()
    {
        TempUserFolder home;
        WriteUserLog("rien");
        QVERIFY(!QFile::exists(home.dataFolder() + "brz.log"));
        QDir().mkpath(home.dataFolder());
        QFile f(home.dataFolder() + "brz.log");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        WriteUserLog("sauvegarde");
        QVERIFY(readFile(f.fileName()).contains(" - sauvegarde"));
    }

    // A plain file is created where the data folder should be (the trailing slash is chopped off
    // the path), so the log folder cannot be made. Config() must then throw a std::exception whose
    // message starts with the TConfig.RefreshConfig prefix.
    void unwritableLogFolderIsReportedWithTheConfigPrefix()
    {
        TempUserFolder home;
        // The parent folder must exist before the blocking file can be opened for writing.
        QDir().mkpath(home.roaming());
        QFile blocker(home.dataFolder().chopped(1)); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            Config();
            QFAIL("no error");
        } catch (const std::exception &e) {
            QVERIFY(QString::fromUtf8(e.what()).startsWith("TConfig.RefreshConfig erreur: "));
        }
    }
};
CADRELLE_TEST(TestConfigFiles)

class TestUtilities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row starts from a day just before a weekend or a holiday, and the expected date skips
    // over them. For example, a Good Friday row must give the Tuesday after Easter Monday, and a
    // plain Tuesday gives the next day.
    void nextWorkingDay_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("14 July Saturday") << QDate(2018, 7, 13) << QDate(2018, 7, 16);
        QTest::newRow("Ascension 2018") << QDate(2018, 5, 9) << QDate(2018, 5, 11);
        QTest::newRow("Easter Monday 2018") << QDate(2018, 3, 30) << QDate(2018, 4, 3);
        QTest::newRow("plain Tuesday") << QDate(2026, 12, 8) << QDate(2026, 12, 9);
        QTest::newRow("Christmas 2026 Friday") << QDate(2026, 12, 24) << QDate(2026, 12, 28);
        QTest::newRow("Whit Monday 2027") << QDate(2027, 5, 14) << QDate(2027, 5, 18);
        QTest::newRow("1 and 8 May 2025 Thursdays") << QDate(2025, 4, 30) << QDate(2025, 5, 2);
        QTest::newRow("Easter Monday 2024") << QDate(2024, 3, 29) << QDate(2024, 4, 2);
        QTest::newRow("11 November 2030 Monday") << QDate(2030, 11, 8) << QDate(2030, 11, 12);
    }
    void nextWorkingDay()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, expected);
        // The time of day is arbitrary here. The function must move only the date and keep 14:30
        // unchanged.
        const QDateTime r = NextWorkingDay(QDateTime(from, QTime(14, 30)));
        QCOMPARE(r.date(), expected);
        QCOMPARE(r.time(), QTime(14, 30));
    }

    // The rows include both the earliest and the latest possible Easter Sunday, plus years far
    // apart.
    void easterDates_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        for (auto [y, m, d] : {std::tuple{1583, 4, 10}, {1818, 3, 22}, {1943, 4, 25}, {2000, 4, 23}, {2018, 4, 1},
                               {2019, 4, 21}, {2025, 4, 20}, {2038, 4, 25}, {2285, 3, 22}})
            QTest::newRow(qPrintable(QString::number(y))) << y << QDate(y, m, d);
    }
    void easterDates()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QCOMPARE(EasterSunday(year), easter);
    }

    // The rows show that the split happens at the first delimiter: a;b;c gives b;c after it and a
    // before it. With no delimiter, both sides are empty. A leading delimiter leaves the before
    // part empty.
    void textAroundDelimiter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("before");
        QTest::newRow("a;b;c") << "a;b;c" << "b;c" << "a";
        QTest::newRow("abc") << "abc" << "" << "";
        QTest::newRow(";x") << ";x" << "x" << "";
        QTest::newRow("ordre Recu ID;12") << "ordre Recu ID;12" << "12" << "ordre Recu ID";
    }
    void textAroundDelimiter()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(QString, before);
        QCOMPARE(TextAfter(";", text), after);
        QCOMPARE(TextBefore(";", text), before);
    }

    // The version string must be exactly four dot-separated numbers.
    void versionIsFourNumbers() { QVERIFY(QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)").match(GetAppVersion()).hasMatch()); }
};
CADRELLE_TEST(TestUtilities)
#include "tst_config.moc"
