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
#include "platform/desktop/ui/Styles.h"
#include "session/TConfig.h"
#include "session/ui/ProgramNavigation.h"

#include <QApplication>
#include <QIcon>
#include <memory>

int main(int argc, char **argv)
{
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

    TfMain main;
    main.showMaximized();
    // the modules fill the context that every window opened from the menus receives
    WorkContext &context = main.context();
    session::ProgramNavigation navigation(context);
    session::setNavigation(&navigation);
    auto *infos = new TfInfos(&main);
    infos->setWindowFlags(Qt::Window);
    infos->hide();
    TdmBrisane database(&main);
    context.databaseModule = &database;
    context.database = database.UIBdbBrisane;
    main.connectDatabaseEvents();
    TdmPrint printModule(database.UIBdbBrisane, &main);
    context.print = &printModule;
    TdmTcpClient tcpClient(database.UIBdbBrisane, &main);
    context.partner = &tcpClient;
    TdmCalculTrans priceEngine(database.UIBdbBrisane, &main);
    context.prices = &priceEngine;
    platform::showChild(new TfLogin(context), platform::ChildPlacement::Centred);

    splash->hide();
    splash.reset();
    const int code = app.exec();
    session::setNavigation(nullptr);
    FreeConfig();
    return code;
}
