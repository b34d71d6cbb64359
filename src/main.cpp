// Cadrelle Transport: the program's entry and its start-up sequence.
#include "app/TConfig.h"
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

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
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
    TdmPrint printModule(database.UIBdbBrisane, &main);
    TdmTcpClient tcpClient(database.UIBdbBrisane, &main);
    TdmCalculTrans priceEngine(database.UIBdbBrisane, &main);
    platform::showChild(new TfLogin, platform::ChildPlacement::Centred);

    splash->hide();
    splash.reset();
    const int code = app.exec();
    FreeConfig();
    return code;
}
