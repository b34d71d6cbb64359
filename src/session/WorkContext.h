#pragma once

#include "session/LivraisonsEvents.h"

#include <memory>

class QWidget;
struct AppValues;
class TdmBrisane;
class TdmCalculTrans;
class TdmPrint;
class TdmTcpClient;
namespace fb {
class Database;
}

// What a window or module works with: the connection, the run-time values and the program's shared modules.
// The program fills one at start-up and hands it to every window it opens; tests build one around their test
// database. A member left null is a module that this run does not have (a test without a print module).
struct WorkContext {
    fb::Database *database = nullptr;    // the connection every store and query uses
    AppValues *values = nullptr;         // the run-time values (site, user, folders); the program's own when null
    TdmBrisane *databaseModule = nullptr; // the connection's preferences (shell windows)
    TdmPrint *print = nullptr;           // the print module
    TdmTcpClient *partner = nullptr;     // the partner-order client
    TdmCalculTrans *prices = nullptr;    // the price engine
    QWidget *mainWindow = nullptr;       // the main window, for the shell's own commands (none in most tests)
    // Orders saved or closed: the copies of a context share it, so that the lists opened with it follow the order
    // windows opened with it.
    std::shared_ptr<LivraisonsEvents> orderEvents = std::make_shared<LivraisonsEvents>();

    // The connection; raises "Aucune base de données n'est ouverte" without one.
    fb::Database &db() const;
    AppValues &app() const;
};
