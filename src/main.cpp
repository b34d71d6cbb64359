// Cadrelle Transport: the program's entry and its start-up sequence.
#include "app/TConfig.h"
#include "app/TfInfos.h"
#include "app/TfLogin.h"
#include "app/TfMain.h"
#include "app/TfSplashScreen.h"
#include "db/TdmBrisane.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/desktop/ui/ChildWindows.h"
#include "platform/desktop/ui/MessageDialogs.h"
#include "platform/desktop/ui/Styles.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <memory>

namespace {
// Embedded Firebird keeps its lock files in a folder the user must be able to write.
void prepareFirebirdLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/cadrelle-firebird";
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", folder.toLocal8Bit());
}
} // namespace

int main(int argc, char **argv)
{
    prepareFirebirdLockFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadrelle Transport");
    QApplication::setApplicationDisplayName("Cadrelle Transport");
    QApplication::setApplicationVersion(CADRELLE_VERSION);
    platform::installFrenchLanguage();
    platform::installMessageDialogs();

    auto splash = std::make_unique<TfSplashScreen>();
    splash->show();
    app.processEvents();

    platform::applyStyle("Emerald Light Slate");

    TfMain main;
    main.showMaximized();
    auto *infos = new TfInfos(&main);
    infos->setWindowFlags(Qt::Window);
    infos->hide();
    TdmBrisane database(&main);
    main.connectDatabaseEvents();
    // the print, TCP and price modules take their places here as they come
    platform::showChild(new TfLogin, platform::ChildPlacement::Centred);

    splash->hide();
    splash.reset();
    const int code = app.exec();
    FreeConfig();
    return code;
}
