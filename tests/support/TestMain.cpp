#include "TestRegistry.h"

#include "platform/desktop/ui/MessageDialogs.h"

#include <QApplication>
#include <QTest>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Qt's own texts in French, as the program has them (dialog buttons, file dialogs)
    platform::installQtFrenchTexts();
    return cadrelle::test::runAll(argc, argv);
}
