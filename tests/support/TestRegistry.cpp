/*
 * Keeps test-class factories in a list that CADRELLE_TEST fills during static initialisation.
 * runAll then builds each class and runs it with QTest, one after another.
 */
#include "TestRegistry.h"

#include <QStringList>
#include <QTest>
#include <utility>

namespace cadrelle::test {

namespace {
std::vector<std::pair<QString, Factory>> &registry()
{
    // A function-local static, so registrations from other files' static initialisers never meet
    // an unconstructed vector.
    static std::vector<std::pair<QString, Factory>> tests;
    return tests;
}
} // namespace

bool registerTest(const char *name, Factory factory)
{
    registry().emplace_back(QString::fromLatin1(name), std::move(factory));
    return true;
}

int runAll(int argc, char **argv)
{
    QString only;
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        // "-class" and its value are kept from QTest's arguments, while argv[0] stays first.
        if (QByteArray(argv[i]) == "-class" && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else
            args << QString::fromLocal8Bit(argv[i]);
    }
    int failures = 0;
    for (auto &[name, factory] : registry()) {
        if (!only.isEmpty() && name != only)
            continue;
        auto object = factory();
        failures += QTest::qExec(object.get(), args);
    }
    // All failure counts collapse to exit status 1, so any failing class fails the run.
    return failures == 0 ? 0 : 1;
}

} // namespace cadrelle::test
