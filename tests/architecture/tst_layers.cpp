#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The layers of the program, read from its sources: which folder may include which, and that no file includes
// itself back through others.
namespace
{

QString projectRoot()
{
    return QDir(QString(CADRELLE_TEST_DATA_DIR) + "/..").absolutePath() + '/';
}
QString sourceRoot()
{
    return projectRoot() + "src/";
}

// Every source file of `folder` (relative to the project) with the project headers it includes, by their path
// relative to src/ (what the include names). Files are named by their path relative to `prefix`.
void addIncludes(QHash<QString, QStringList> &graph, const QString &folder, const QString &prefix)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    const QString root = sourceRoot();
    QDirIterator it(projectRoot() + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        QStringList targets;
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (QFile::exists(root + target))
                targets << target;
        }
        graph.insert(prefix + path.mid(projectRoot().size() + folder.size() + 1), targets);
    }
}

// Every source file of src/ (path relative to src/) with the project headers it includes.
QHash<QString, QStringList> includeGraph()
{
    QHash<QString, QStringList> graph;
    addIncludes(graph, QStringLiteral("src"), QString());
    return graph;
}

// The layers from the bottom: a layer includes only itself and the layers before it. Reference sits above
// pricing (the companies window shows a carrier's pricing settings); the program's entry above the shell; the
// tools and the benchmarks above all the subsystems, beside the shell and the entry, which are the program's own:
// a tool shares the subsystems, never the shell. A folder that is not in the table is an error: place it first.
const QStringList kLayers{"platform", "session",    "db",         "pricing", "reference",
                          "printing", "deliveries", "operations", "app",     "main.cpp"};
const QStringList kAboveAll{"tools/cli", "tools/gallery", "tools/partner-server", "bench"};

// The layer of a file named as src/ or the tools name it ("pricing/ui/TfX.cpp", "tools/cli/InfoCommand.cpp").
QString layerOf(const QString &file)
{
    for (const QString &top : kAboveAll)
        if (file.startsWith(top + '/'))
            return top;
    return file.section('/', 0, 0);
}

int rankOf(const QString &layer)
{
    if (kAboveAll.contains(layer))
        return int(kLayers.indexOf("app"));
    return int(kLayers.indexOf(layer));
}

// Every include arrow between layers that the table does not allow, as "from -> to (file -> header)".
QStringList forbiddenArrows(const QHash<QString, QStringList> &graph)
{
    QMap<QString, QString> arrows; // "from -> to" -> the first file that draws it
    for (auto it = graph.begin(); it != graph.end(); ++it) {
        const QString from = layerOf(it.key());
        for (const QString &target : it.value()) {
            const QString to = layerOf(target);
            if (from == to)
                continue;
            const int fromRank = rankOf(from), toRank = rankOf(to);
            if (fromRank < 0 || toRank < 0 || toRank >= fromRank || kAboveAll.contains(to)) {
                const QString arrow = from + " -> " + to;
                if (!arrows.contains(arrow))
                    arrows.insert(arrow, it.key() + " -> " + target);
            }
        }
    }
    QStringList texts;
    for (auto it = arrows.begin(); it != arrows.end(); ++it)
        texts << it.key() + " (" + it.value() + ")";
    return texts;
}

// The subsystem of a file (its first folder) and the folder that holds it.
QString folderOf(const QString &file)
{
    return file.section('/', 0, 0);
}
QString directoryOf(const QString &file)
{
    return file.section('/', 0, -2);
}

// A cycle of the graph as "a -> b -> a", or empty.
QString findCycle(const QHash<QString, QSet<QString>> &graph)
{
    QHash<QString, int> state; // 1: on the path, 2: done
    QStringList path;
    std::function<QString(const QString &)> visit = [&](const QString &node) -> QString {
        state[node] = 1;
        path << node;
        for (const QString &next : graph.value(node)) {
            if (state.value(next) == 1)
                return (path.mid(path.indexOf(next)) << next).join(" -> ");
            if (state.value(next) == 0) {
                const QString cycle = visit(next);
                if (!cycle.isEmpty())
                    return cycle;
            }
        }
        path.removeLast();
        state[node] = 2;
        return QString();
    };
    for (auto it = graph.begin(); it != graph.end(); ++it)
        if (state.value(it.key()) == 0) {
            const QString cycle = visit(it.key());
            if (!cycle.isEmpty())
                return cycle;
        }
    return QString();
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theSourcesAreFound() { QVERIFY(includeGraph().contains("app/TfMain.cpp")); }

    // Every include runs down the table of layers, from the program and the tools too.
    void everyIncludeRunsDownTheLayers()
    {
        auto graph = includeGraph();
        for (const QString &top : kAboveAll)
            addIncludes(graph, top, top + '/');
        QVERIFY(graph.contains("tools/cli/InfoCommand.cpp"));
        const QStringList arrows = forbiddenArrows(graph);
        QVERIFY2(arrows.isEmpty(), qPrintable("arrows the layers do not allow:\n" + arrows.join('\n')));
    }

    // The check itself: a back arrow, a sideways one between layers of the table and an unknown folder are named;
    // arrows down the table pass.
    void backArrowsAreNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("named");
        QTest::newRow("pricing up to reference") << "pricing/ui/TfX.cpp"
                                                 << "reference/TStoreX.h"
                                                 << "pricing -> reference (pricing/ui/TfX.cpp -> reference/TStoreX.h)";
        QTest::newRow("printing up to deliveries")
            << "printing/TdmPrint.cpp"
            << "deliveries/TcdsX.h"
            << "printing -> deliveries (printing/TdmPrint.cpp -> deliveries/TcdsX.h)";
        QTest::newRow("a tool into the shell")
            << "tools/cli/X.cpp" << "app/X.h" << "tools/cli -> app (tools/cli/X.cpp -> app/X.h)";
        QTest::newRow("a tool into operations") << "tools/cli/X.cpp" << "operations/X.h" << QString();
        QTest::newRow("a tool into another tool")
            << "tools/gallery/X.cpp" << "tools/cli/X.h"
            << "tools/gallery -> tools/cli (tools/gallery/X.cpp -> tools/cli/X.h)";
        QTest::newRow("db up to the shell") << "db/X.cpp"
                                            << "app/X.h"
                                            << "db -> app (db/X.cpp -> app/X.h)";
        QTest::newRow("the shell into a tool") << "app/X.cpp"
                                               << "tools/cli/X.h"
                                               << "app -> tools/cli (app/X.cpp -> tools/cli/X.h)";
        QTest::newRow("a folder out of the table") << "misc/X.cpp"
                                                   << "platform/X.h"
                                                   << "misc -> platform (misc/X.cpp -> platform/X.h)";
        QTest::newRow("reference down to pricing") << "reference/X.cpp"
                                                   << "pricing/X.h" << QString();
        QTest::newRow("the entry into the shell") << "main.cpp"
                                                  << "app/TfMain.h" << QString();
    }
    void backArrowsAreNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, header);
        QFETCH(QString, named);
        const QStringList arrows = forbiddenArrows({{file, {header}}});
        QCOMPARE(arrows, named.isEmpty() ? QStringList() : QStringList{named});
    }

    // The shell is the top of the house: nothing below it includes it.
    void noLowerLayerIncludesTheShell()
    {
        const QSet<QString> lower{"platform", "session",    "db",       "reference",
                                  "pricing",  "deliveries", "printing", "operations"};
        const auto graph = includeGraph();
        QStringList offenders;
        for (auto it = graph.begin(); it != graph.end(); ++it)
            if (lower.contains(folderOf(it.key())))
                for (const QString &target : it.value())
                    if (folderOf(target) == "app")
                        offenders << it.key() + " -> " + target;
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join('\n')));
    }

    // The platform layer knows nothing of the system built on it.
    void thePlatformIncludesOnlyItself()
    {
        const auto graph = includeGraph();
        QStringList offenders;
        for (auto it = graph.begin(); it != graph.end(); ++it)
            if (folderOf(it.key()) == "platform")
                for (const QString &target : it.value())
                    if (folderOf(target) != "platform")
                        offenders << it.key() + " -> " + target;
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join('\n')));
    }

    void noIncludeCircleBetweenFolders()
    {
        QHash<QString, QSet<QString>> folders;
        const auto graph = includeGraph();
        for (auto it = graph.begin(); it != graph.end(); ++it)
            for (const QString &target : it.value())
                if (directoryOf(target) != directoryOf(it.key()))
                    folders[directoryOf(it.key())].insert(directoryOf(target));
        const QString cycle = findCycle(folders);
        QVERIFY2(cycle.isEmpty(), qPrintable(cycle));
    }

    // A window's file and another's include each other's headers only one way.
    void noIncludeCircleBetweenWindows()
    {
        QHash<QString, QSet<QString>> files;
        const auto graph = includeGraph();
        // a file and its header are one unit
        const auto unit = [](const QString &file) { return file.section('.', 0, -2); };
        const auto isWindow = [](const QString &file) {
            return file.section('/', -1).startsWith("Tf") || file.contains("/ui/");
        };
        for (auto it = graph.begin(); it != graph.end(); ++it)
            for (const QString &target : it.value())
                if (unit(target) != unit(it.key()) && isWindow(it.key()) && isWindow(target))
                    files[unit(it.key())].insert(unit(target));
        const QString cycle = findCycle(files);
        QVERIFY2(cycle.isEmpty(), qPrintable(cycle));
    }
};
CADRELLE_TEST(TestLayers)

#include "tst_layers.moc"
