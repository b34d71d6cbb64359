#include "TestRegistry.h"

#include "platform/desktop/Desktop.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Where the program looks for its run-time files: share/cadrelle-transport/ beside an installed program's bin/,
// the program's own folder in a build folder.
class TestResourceFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installedProgramReadsShare()
    {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share/cadrelle-transport"));
        QCOMPARE(platform::resourceFolderFor(prefix.path() + "/bin/"), prefix.path() + "/share/cadrelle-transport/");
    }

    void buildFolderProgramReadsItsOwnFolder()
    {
        QTemporaryDir build;
        QVERIFY(QDir(build.path()).mkpath("src"));
        QVERIFY(QDir(build.path()).mkpath("share/autre-programme"));
        QCOMPARE(platform::resourceFolderFor(build.path() + "/src/"), build.path() + "/src/");
    }

    void aFileNamedLikeTheFolderIsNotIt()
    {
        QTemporaryDir prefix;
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share"));
        QFile file(prefix.path() + "/share/cadrelle-transport");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(platform::resourceFolderFor(prefix.path() + "/bin/"), prefix.path() + "/bin/");
    }

    void theBuiltProgramReadsTheDataCopiedBesideIt()
    {
        // The build copies the run-time data beside the program: nothing is read from the source tree.
        const QString program = QString(CADRELLE_BINARY_DIR) + "/src/";
        QCOMPARE(platform::resourceFolderFor(program), program);
        for (const char *name : {"EnvDL.odt", "ModelesTarifs.txt", "help/index.html", "BRISANE.BRZ"})
            QVERIFY2(QFileInfo::exists(program + name), name);
    }
};
CADRELLE_TEST(TestResourceFolder)
#include "tst_resource_folder.moc"
