// Cadrelle Transport: the program's entry and its start-up sequence.
#include "app/TfInfos.h"
#include "app/TfLogin.h"
#include "app/TfMain.h"
#include "app/TfSplashScreen.h"
#include "db/TdmBrisane.h"
#include "platform/fb/Database.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "pricing/TdmCalculTrans.h"
#include "printing/TdmPrint.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/desktop/ui/ChildWindows.h"
#include "platform/desktop/ui/MessageDialogs.h"
#include "platform/desktop/ui/StopWindows.h"
#include "platform/desktop/ui/Styles.h"
#include "platform/fb/Client.h"
#include "platform/stop/Stop.h"
#include "session/AppValues.h"
#include "session/TConfig.h"
#include "session/ui/ProgramNavigation.h"

#include <QApplication>
#include <QIcon>
#include <memory>

namespace
{
// SIGTERM (a session's logout, `kill`) and SIGINT end the program as "Quitter" does (platform::quitForStop): an
// open message or dialog is dismissed, the windows close (posting or cancelling what they edit as each one's rule
// says), then the database modules close their connection. Should that not be done within 5 s, the engine closes
// the databases and the process ends.
void stopOnSignals()
{
    platform::installStopSignals([](int) {
        QMetaObject::invokeMethod(qApp, &platform::quitForStop, Qt::QueuedConnection);
        platform::endProcessAfter(5000, [] { fb::shutdownEngines(2000); });
    });
}
} // namespace

int main(int argc, char **argv)
{
    stopOnSignals();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Cadrelle Transport");
    QApplication::setApplicationDisplayName("Cadrelle Transport");
    QApplication::setApplicationVersion(CADRELLE_VERSION);
    // the menu entry and the icon of an installed program (none in a build folder)
    QGuiApplication::setDesktopFileName("cadrelle-transport");
    QApplication::setWindowIcon(QIcon::fromTheme("cadrelle-transport"));
    platform::installFrenchLanguage();
    platform::installMessageDialogs();
    platform::installFileDialogs();

    auto splash = std::make_unique<TfSplashScreen>();
    splash->show();
    app.processEvents();

    platform::applyStyle("Emerald Light Slate");

    // the program's run-time values, which the main window's context holds
    AppValues &values = App();
    TfMain main(values);
    main.showMaximized();
    // the modules fill the context that every window opened from the menus receives
    WorkContext &context = main.context();
    session::ProgramNavigation navigation(context);
    session::setNavigation(&navigation);
    auto *infos = new TfInfos(&main);
    infos->setWindowFlags(Qt::Window);
    infos->hide();
    TdmBrisane database(values, &main);
    context.databaseModule = &database;
    context.database = database.UIBdbBrisane;
    main.connectDatabaseEvents();
    TdmPrint printModule(database.UIBdbBrisane, &main);
    context.print = &printModule;
    TdmTcpClient tcpClient(database.UIBdbBrisane, &main);
    tcpClient.setValues(&values);
    context.partner = &tcpClient;
    TdmCalculTrans priceEngine(database.UIBdbBrisane, &main);
    context.prices = &priceEngine;
    auto *login = new TfLogin(context);
    main.followLogin(*login);
    platform::showChild(login, platform::ChildPlacement::Centred);

    splash->hide();
    splash.reset();
    const int code = app.exec();
    session::setNavigation(nullptr);
    FreeConfig();
    return platform::stopRequested() ? platform::stopExitStatus() : code;
}
