/*
 * Table-driven check of backup::ProgressLine, which turns the engine's gbak output into the French
 * text shown to the user, and of backup::IsEngineLine. Each row pairs an input line with the
 * expected text; an empty expectation means the line is dropped.
 */
#include "TestRegistry.h"

#include "db/BackupProgress.h"

#include <QTest>

// The engine's progress lines in French: the stages, tables and counts shown, the detail left out, the program's
// own lines kept.
class TestBackupProgressLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void engineLinesInFrench_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("shown");
        // backup
        QTest::newRow("readied") << "gbak:readied database /d/demo.fdb for backup "
                                 << "Base /d/demo.fdb prête à être sauvegardée";
        // The file name in the engine line is not carried into the shown text.
        QTest::newRow("creating") << "gbak:creating file /d/demo.fbk.partiel "
                                  << "Écriture du fichier de sauvegarde";
        QTest::newRow("page size") << "gbak:database /d/demo.fdb has a page size of 8192 bytes. "
                                   << "Base /d/demo.fdb : pages de 8192 octets";
        QTest::newRow("table") << "gbak:    writing table LIVRAISONS0 "
                               << "Structure de la table LIVRAISONS0";
        QTest::newRow("data") << "gbak:    writing data for table LIVRAISONS0 "
                              << "Données de la table LIVRAISONS0";
        // Leading spaces and the trailing space of the engine line are gone; only the count is
        // kept.
        QTest::newRow("written") << "gbak:       279 records written "
                                 << "279 enregistrements écrits";
        // A count of 1 takes the singular, "enregistrement écrit", where 279 takes the plural.
        QTest::newRow("one written") << "gbak:1 records written "
                                     << "1 enregistrement écrit";
        // The byte count is carried over; the rest of the line becomes one fixed sentence.
        QTest::newRow("closing") << "gbak:closing file, committing, and finishing. 3158016 bytes written "
                                 << "Fichier de sauvegarde terminé : 3158016 octets écrits";
        // restore
        QTest::newRow("opened") << "gbak:opened file /d/demo.fbk "
                                << "Lecture du fichier de sauvegarde /d/demo.fbk";
        QTest::newRow("created") << "gbak:created database /d/r.fdb, page_size 8192 bytes "
                                 << "Base /d/r.fdb créée : pages de 8192 octets";
        QTest::newRow("restoring table") << "gbak:restoring table USERS "
                                         << "Structure de la table USERS";
        QTest::newRow("restoring data") << "gbak:restoring data for table USERS "
                                        << "Données de la table USERS";
        QTest::newRow("restored") << "gbak:   52 records restored "
                                  << "52 enregistrements restaurés";
        QTest::newRow("finishing") << "gbak:finishing, closing, and going home "
                                   << "Restauration terminée";
        // detail: nothing shown
        QTest::newRow("domain") << "gbak:    writing domain RDB$12 "
                                << "";
        // Per-column, privilege and index lines are detail: they map to an empty string, which
        // means nothing is shown.
        QTest::newRow("column") << "gbak:         writing column PAYS "
                                << "";
        QTest::newRow("privilege") << "gbak:    restoring privilege for user SYSDBA "
                                   << "";
        QTest::newRow("deferred index") << "gbak:activating and creating deferred index PK_USERS "
                                        << "";
        // an unknown line of the engine: French, its words in the log
        QTest::newRow("unknown") << "gbak: WARNING: something new "
                                 << "Avertissement ou étape du moteur : détail dans le journal du jour";
        // the program's own line stays
        QTest::newRow("own") << "La sauvegarde est lisible : remplacement de /d/r.fdb"
                             << "La sauvegarde est lisible : remplacement de /d/r.fdb";
    }
    void engineLinesInFrench()
    {
        QFETCH(QString, engine);
        QFETCH(QString, shown);
        QCOMPARE(backup::ProgressLine(engine), shown);
        // True exactly for the rows whose input begins "gbak:", the detail and unknown rows
        // included; the program's own line is the only false case.
        QCOMPARE(backup::IsEngineLine(engine), engine.startsWith("gbak:"));
    }
};
CADRELLE_TEST(TestBackupProgressLines)

#include "tst_progress.moc"
