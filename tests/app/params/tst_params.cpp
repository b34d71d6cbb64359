/*
 * Tests the general-parameters window TfParamsGlobal against a scratch TestDatabase. It checks
 * that the window opens on the stored company parameters and that each save button writes its own
 * parameter, replacing any earlier value rather than adding a row. It also checks that the server
 * save writes host, port and password and reports only the write that failed, that the bank
 * account is checked before it is stored, and that the TCP test reports into the window and the
 * day's log. The helpers in the anonymous namespace find a refusing port, read a stored parameter
 * and then disconnect, and fill an edit the way a user would. Each test builds its own database
 * and window, and a MessageRecorder collects the messages the window shows.
 */
#include "MessageRecorder.h"
#include "PartnerFixture.h"
#include "Screenshots.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "app/TfParamsGlobal.h"
#include "db/DataFunctions.h"
#include "session/TConfig.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

namespace
{

// A loopback port on which nothing listens.
quint16 closedPort()
{
    // Listening on LocalHost without a port lets the system pick a free one; closing it at once
    // leaves a port that refuses connections, which the connection test uses for its failure case.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Reads one company parameter through ReadCompanyParameter and then disconnects the test database,
// so each check leaves it closed for whatever follows.
QString stored(TestDatabase &tdb, const QString &name)
{
    const QString value = ReadCompanyParameter(tdb.db(), name);
    tdb.db().disconnect();
    return value;
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // Text holding the euro sign (U+20AC) is set directly, as a paste would be, and skips the
    // select-all; the quoted-currency row of the save test takes this path.
    if (text.contains(QChar(0x20AC))) { // no key of the test keyboard gives it: pasted
        edit->setText(text);
        return;
    }
    // Selecting everything first makes the typed text replace the old content instead of being
    // inserted at the cursor: with eMonnaie holding "€", typing "CHF" gives "CHF", not "€CHF".
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies named rows that QFETCH reads
// back, by column name, in the slot of the same name.
class TestParamsGlobal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheStoredParameters()
    {
        TestDatabase tdb;
        setParameter(tdb, "LicTransport", "FR-2024-0117");
        setParameter(tdb, "IDHost", "partenaire.example");
        setParameter(tdb, "IDPort", "9100");
        setParameter(tdb, "TCPPassword", "s3cret");
        // The database is connected before the window is built, so the connected() check below
        // shows that loading the parameters leaves it disconnected.
        tdb.db().connect();
        TfParamsGlobal w(WorkContext{.database = &tdb.db()});
        QCOMPARE(w.windowTitle(), QString("Paramètres généraux"));
        QCOMPARE(w.findChild<QLineEdit *>("eMonnaie")->text(), QString("€")); // no currency stored yet
        QCOMPARE(w.findChild<QLineEdit *>("eLicenceTransport")->text(), QString("FR-2024-0117"));
        QCOMPARE(w.findChild<QLineEdit *>("eServeur")->text(), QString("partenaire.example"));
        QCOMPARE(w.findChild<QLineEdit *>("ePort")->text(), QString("9100"));
        QCOMPARE(w.findChild<QLineEdit *>("ePassword")->text(), QString("s3cret"));
        // The password is shown in clear (Normal echo mode), not masked.
        QCOMPARE(w.findChild<QLineEdit *>("ePassword")->echoMode(), QLineEdit::Normal);
        // The window opens on the "Divers" tab, and the TCP client settings sit on tab 1, which
        // the second screenshot switches to.
        QCOMPARE(w.findChild<QTabWidget *>("pgcPref")->tabText(w.findChild<QTabWidget *>("pgcPref")->currentIndex()), QString("Divers"));
        QCOMPARE(w.findChild<QTabWidget *>("pgcPref")->tabText(1), QString("Client TCP"));
        QVERIFY(!tdb.db().connected());
        // The window is shown before the first screenshot so that it is laid out; the second one
        // is taken after changing tabs.
        w.show();
        SaveScreenshot(w, "parametres-divers");
        w.findChild<QTabWidget *>("pgcPref")->setCurrentIndex(1);
        SaveScreenshot(w, "parametres-client-tcp");
    }

    void eachSaveWritesItsParameter_data()
    {
        // Columns: the button clicked, the edit typed into, the NVARIABLE key the value must land
        // under, the value itself, and the only message expected.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("currency") << "BitBtn1" << "eMonnaie" << "MONNAIE" << "CHF" << "La monnaie a bien été changée";
        // The apostrophes check that quotes survive the write and the read-back unchanged; the
        // euro sign makes typeInto paste this value rather than type it.
        QTest::newRow("currency with a quote") << "BitBtn1" << "eMonnaie" << "MONNAIE" << "L'€ d'O'Brien"
                                               << "La monnaie a bien été changée";
        QTest::newRow("licence") << "btnLicenceTransport" << "eLicenceTransport" << "LicTransport" << "2024/69/0042"
                                 << "Le numéro de licence transport est bien enregistré";
    }
    void eachSaveWritesItsParameter()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TestDatabase tdb;
        TfParamsGlobal w(WorkContext{.database = &tdb.db()});
        MessageRecorder messages;
        typeInto(w.findChild<QLineEdit *>(edit), value);
        QTest::mouseClick(w.findChild<QPushButton *>(button), Qt::LeftButton);
        // Exactly one message is expected per save, no more.
        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(stored(tdb, key), value);
        // saved again: replaced, not added
        typeInto(w.findChild<QLineEdit *>(edit), value + "2");
        QTest::mouseClick(w.findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(stored(tdb, key), value + "2");
        // Counting the rows of SOCIETE with this NVARIABLE shows that the second save updated the
        // existing row rather than inserting another.
        QCOMPARE(tdb.scalar("select count(*) from SOCIETE where NVARIABLE = '" + key + "'").toInt(), 1);
        // a reopened window shows it
        TfParamsGlobal again(WorkContext{.database = &tdb.db()});
        QCOMPARE(again.findChild<QLineEdit *>(edit)->text(), value + "2");
    }

    void serverSaveWritesTheThreeValues()
    {
        TestDatabase tdb;
        TfParamsGlobal w(WorkContext{.database = &tdb.db()});
        MessageRecorder messages;
        // One button, btnRecTCPClient, writes all three values; the password with an apostrophe
        // and a space must be stored exactly as typed.
        typeInto(w.findChild<QLineEdit *>("eServeur"), "10.0.0.7");
        typeInto(w.findChild<QLineEdit *>("ePort"), "9100");
        typeInto(w.findChild<QLineEdit *>("ePassword"), "mot'de passe");
        QTest::mouseClick(w.findChild<QPushButton *>("btnRecTCPClient"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{"Les infos de serveurs ont bien été changées"});
        QCOMPARE(stored(tdb, "IDHost"), QString("10.0.0.7"));
        QCOMPARE(stored(tdb, "IDPort"), QString("9100"));
        QCOMPARE(stored(tdb, "TCPPassword"), QString("mot'de passe"));
    }

    void aFailedWriteShowsItsErrorAndKeepsTheOthers()
    {
        TestDatabase tdb;
        TfParamsGlobal w(WorkContext{.database = &tdb.db()});
        MessageRecorder messages;
        typeInto(w.findChild<QLineEdit *>("eServeur"), "10.0.0.8");
        // 300 nines are set directly rather than typed with 300 key clicks.
        w.findChild<QLineEdit *>("ePort")->setText(QString(300, '9')); // longer than a parameter may be
        typeInto(w.findChild<QLineEdit *>("ePassword"), "pw");
        QTest::mouseClick(w.findChild<QPushButton *>("btnRecTCPClient"), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        // The expected error is obtained by repeating the same failing write with
        // WriteCompanyParameter, which returns its error text, checked as non-empty here; the
        // window must report it after "problèmes : ".
        const QString expected = WriteCompanyParameter(tdb.db(), "IDPort", QString(300, '9'));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(messages.last(), "problèmes : " + expected); // that one error alone
        // The host and password writes made alongside the failing port still land.
        QCOMPARE(stored(tdb, "IDHost"), QString("10.0.0.8"));
        QCOMPARE(stored(tdb, "TCPPassword"), QString("pw"));
        QCOMPARE(w.findChild<QLineEdit *>("ePort")->text(), QString(300, '9')); // the typed value stays
    }

    void theBankAccountIsCheckedBeforeItIsSaved_data()
    {
        // Each row gives the IBAN and BIC typed in, the single message expected, and what the IBAN
        // parameter must hold afterwards ("ancien" means it was left untouched).
        QTest::addColumn<QString>("iban");
        QTest::addColumn<QString>("bic");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedIban");
        // The grouped, lower-case entry is accepted and stored in upper case without spaces; the
        // BIC is stored upper-cased as well.
        QTest::newRow("IBAN groupé et BIC") << "fr76 3000 6000 0112 3456 7890 189"
                                            << "agrifrpp"
                                            << "Le compte bancaire des factures est bien enregistré"
                                            << "FR7630006000011234567890189";
        // This differs from the accepted IBAN only in its last digit (188 instead of 189), which
        // is enough to fail the check.
        QTest::newRow("clé fausse") << "FR76 3000 6000 0112 3456 7890 188"
                                    << ""
                                    << "L'IBAN « FR76 3000 6000 0112 3456 7890 188 » n'est pas valide : vérifiez-le, "
                                       "lettres et chiffres, clé comprise."
                                    << "ancien";
        // A five-character BIC is refused even though the IBAN beside it is complete.
        QTest::newRow("BIC mal formé") << "DE89 3704 0044 0532 0130 00"
                                       << "DEUT1"
                                       << "Le BIC « DEUT1 » n'est pas valide : il a 8 ou 11 lettres et chiffres."
                                       << "ancien";
        QTest::newRow("BIC sans IBAN") << ""
                                       << "AGRIFRPP"
                                       << "Donnez l'IBAN du compte avec son BIC."
                                       << "ancien";
        // Empty IBAN and BIC together remove the account, so the stored IBAN becomes empty.
        QTest::newRow("compte retiré") << ""
                                       << ""
                                       << "Le compte bancaire des factures est retiré"
                                       << "";
    }
    void theBankAccountIsCheckedBeforeItIsSaved()
    {
        QFETCH(QString, iban);
        QFETCH(QString, bic);
        QFETCH(QString, message);
        QFETCH(QString, storedIban);
        TestDatabase tdb;
        // A previous IBAN is stored first, so the refused rows can show that it is kept and the
        // removal row that it is cleared.
        setParameter(tdb, "IBAN", "ancien");
        TfParamsGlobal w(WorkContext{.database = &tdb.db()});
        MessageRecorder messages;
        auto *ibanEdit = w.findChild<QLineEdit *>("eIBAN");
        auto *bicEdit = w.findChild<QLineEdit *>("eBIC");
        QVERIFY(ibanEdit && bicEdit);
        // Both edits are cleared and then typed from empty, so the row's text is all they hold.
        ibanEdit->clear();
        QTest::keyClicks(ibanEdit, iban);
        bicEdit->clear();
        QTest::keyClicks(bicEdit, bic);
        QTest::mouseClick(w.findChild<QPushButton *>("btnCompteBancaire"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(stored(tdb, "IBAN"), storedIban);
        // Only the accepted row goes on to check the BIC and a reopened window, which shows the
        // compact stored IBAN regrouped in fours: "FR7630006000011234567890189" comes back as
        // "FR76 3000 6000 0112 3456 7890 189".
        if (storedIban == "FR7630006000011234567890189") {
            QCOMPARE(stored(tdb, "BIC"), QString("AGRIFRPP"));
            TfParamsGlobal again(WorkContext{.database = &tdb.db()});
            QCOMPARE(again.findChild<QLineEdit *>("eIBAN")->text(), QString("FR76 3000 6000 0112 3456 7890 189"));
            again.show();
            SaveScreenshot(again, "parametres-compte-bancaire");
        }
    }

    // the client's report in French in the window, its own line in the day's log
    void testReportsTheConnection()
    {
        // A temporary user folder plus a PartnerThread that must be listening (non-zero port) for
        // the success case.
        TempUserFolder home;
        PartnerThread partner;
        QVERIFY(partner.port() != 0);
        TestDatabase tdb;
        TfParamsGlobal w(WorkContext{.database = &tdb.db()});
        MessageRecorder messages;
        // Text left in mLog must be gone after a test, showing that each test replaces the log
        // view instead of appending to it.
        w.findChild<QPlainTextEdit *>("mLog")->setPlainText("ancien");
        typeInto(w.findChild<QLineEdit *>("eServeur"), "127.0.0.1");
        typeInto(w.findChild<QLineEdit *>("ePort"), QString::number(partner.port()));
        QTest::mouseClick(w.findChild<QPushButton *>("btnTest"), Qt::LeftButton);
        const QString server = "127.0.0.1:" + QString::number(partner.port());
        // Only the end of the line is fixed; whatever comes before " Connexion réussie" is not
        // checked.
        QVERIFY2(w.findChild<QPlainTextEdit *>("mLog")->toPlainText().endsWith(" Connexion réussie : le serveur " + server + " répond."),
                 qPrintable(w.findChild<QPlainTextEdit *>("mLog")->toPlainText()));
        QVERIFY(!w.findChild<QPlainTextEdit *>("mLog")->toPlainText().contains("ancien"));
        // A port on which nothing listens gives a log that starts with the failure line, which
        // again shows the earlier text was replaced.
        const QString closed = QString::number(closedPort());
        typeInto(w.findChild<QLineEdit *>("ePort"), closed);
        QTest::mouseClick(w.findChild<QPushButton *>("btnTest"), Qt::LeftButton);
        QVERIFY2(w.findChild<QPlainTextEdit *>("mLog")->toPlainText().startsWith("Connexion impossible au serveur 127.0.0.1:" + closed + " : "),
                 qPrintable(w.findChild<QPlainTextEdit *>("mLog")->toPlainText()));
        // the client's own lines go to the day's log
        QFile log(Config()->FFileLog);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        // Besides the French report in the window, the client writes its own lines for both
        // attempts into the file named by Config()->FFileLog.
        QVERIFY2(logged.contains(" Connection OK") && logged.contains("Bad Connect :"), qPrintable(logged));
        // Testing the connection raises no message box.
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(stored(tdb, "IDPort"), QString()); // a test saves nothing
    }
};
CADRELLE_TEST(TestParamsGlobal)

#include "tst_params.moc"
