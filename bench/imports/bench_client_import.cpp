// The client import over a generated client list (100 000 rows by default, one address line after every fourth
// client): the workbook read, then every row checked and written in one transaction, as the import window and
// cadrelle-cli import-clients do it. Prints the time of the reading and of the whole import, and the rows a second.
//
//     bench_client_import [rows]      (100 000 by default)

#include "db/Connection.h"
#include "platform/fb/Database.h"
#include "platform/fb/Script.h"
#include "platform/office/SpreadsheetReader.h"
#include "platform/office/SpreadsheetWriter.h"
#include "reference/ClientImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// A client list of `rows` rows under a title row: clients, and after every fourth client one of its addresses.
void writeClients(const QString &path, int rows)
{
    platform::Sheet sheet{"Clients", {{"Nom"}, {"Rue"}, {"Complément"}, {"CP"}, {"Ville"}, {"Pays"}}, {}};
    for (int r = 0; r < rows; ++r) {
        const QString cp = QString("%1").arg(1000 + (r * 37) % 95000, 5, 10, QChar('0'));
        if (r % 5 == 4)
            sheet.rows << QVariantList{QVariant(), QString("%1 quai des Docks").arg(r % 200), "Bâtiment B", cp,
                                       "Ville d'ailleurs", "Belgique"};
        else
            sheet.rows << QVariantList{QString("Client %1").arg(r), QString("%1 rue du Port").arg(r % 300),
                                       QVariant(), cp, "Ville", QVariant()};
    }
    platform::WriteWorkbook(path, {sheet});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString workbook = dir.filePath("clients.xlsx");
    writeClients(workbook, rows);
    const QString path = dir.filePath("bench_clients.fdb");
    fb::Database::createDatabase(path, EmbeddedUser, QString());
    fb::Database db;
    ConfigureConnection(db, path, EmbeddedAccount());
    fb::Script(db).runFile(QString(CADRELLE_DATA_DIR) + "/schema.sql");
    db.disconnect();

    QElapsedTimer clock;
    clock.start();
    const platform::SheetData sheet = platform::ReadSheet(workbook, "Clients");
    const double read = clock.nsecsElapsed() / 1e9;
    ClientImport import;
    const ClientImport::Result result = import.importRows(db, sheet, 2, rows + 1, "France");
    const double total = clock.nsecsElapsed() / 1e9;
    if (!result.done) {
        std::fprintf(stderr, "échec : %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("%d rows: %d clients, %d addresses\n", rows, result.companies, result.addresses);
    std::printf("workbook read %.2f s, whole import %.2f s, %.0f rows/s\n", read, total, rows / total);
    return 0;
}
