#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The layers of the program, read from its sources: which folder may include which, and that no file includes
// itself back through others.
namespace {

QString sourceRoot() { return QDir(QString(CADRELLE_TEST_DATA_DIR) + "/../src").absolutePath() + '/'; }

// Every source file (path relative to src/) with the project headers it includes.
QHash<QString, QStringList> includeGraph()
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QHash<QString, QStringList> graph;
    const QString root = sourceRoot();
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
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
        graph.insert(path.mid(root.size()), targets);
    }
    return graph;
}

// The subsystem of a file (its first folder) and the folder that holds it.
QString folderOf(const QString &file) { return file.section('/', 0, 0); }
QString directoryOf(const QString &file) { return file.section('/', 0, -2); }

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

    // The shell is the top of the house: nothing below it includes it.
    void noLowerLayerIncludesTheShell()
    {
        const QSet<QString> lower{"platform",   "session",  "db",        "reference",
                                  "pricing",    "deliveries", "printing", "operations"};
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
