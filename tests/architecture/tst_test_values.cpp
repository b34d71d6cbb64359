#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Tests give their run-time values to the contexts they make: none reads or changes the program's own (the
// global AppValues), so that no test depends on what another left there. Read from the tests' sources.
namespace
{

// The lines of `text` that call the program's global values, as "line: text".
QStringList globalValueCalls(const QString &text)
{
    static const QRegularExpression call(QStringLiteral("(^|[^\\w.>:])App\\s*\\(\\s*\\)"));
    QStringList found;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (call.match(lines[i]).hasMatch())
            found << QString::number(i + 1) + ": " + lines[i].trimmed();
    return found;
}

} // namespace

class TestTestValues : public QObject
{
    Q_OBJECT
private slots:
    void theReaderSeesACallOfTheGlobal()
    {
        const QString source = "    f.values.aID_Sites = 1;\n    App().aLogin = \"admin\";\n"
                               "    initAppPaths(App());\n    w.context().app().aPrint = 0;\n";
        QCOMPARE(globalValueCalls(source), (QStringList{"2: App().aLogin = \"admin\";", "3: initAppPaths(App());"}));
    }

    void noTestUsesTheProgramsValues()
    {
        const QString root = QDir(QString(CADRELLE_TEST_DATA_DIR) + "/../tests").absolutePath() + '/';
        const QString self = QStringLiteral("architecture/tst_test_values.cpp");
        QStringList offenders;
        int files = 0;
        QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size());
            if (relative == self)
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            for (const QString &call : globalValueCalls(QString::fromUtf8(file.readAll())))
                offenders << relative + ':' + call;
        }
        QVERIFY2(files > 50, "the tests' sources were not found");
        QVERIFY2(offenders.isEmpty(), qPrintable("the program's values used by:\n" + offenders.join('\n')));
    }
};
CADRELLE_TEST(TestTestValues)
#include "tst_test_values.moc"
