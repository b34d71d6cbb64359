#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace cadrelle::test {

using Factory = std::function<std::unique_ptr<QObject>()>;

// Registers a test class; runAll runs every registered class in registration order.
// Pass "-class Name" to run one class only; the other arguments go to QTest.
bool registerTest(const char *name, Factory factory);
int runAll(int argc, char **argv);

} // namespace cadrelle::test

#define CADRELLE_TEST(Class)                                                                                          \
    static const bool Class##_registered =                                                                            \
        cadrelle::test::registerTest(#Class, [] { return std::unique_ptr<QObject>(new Class); });
