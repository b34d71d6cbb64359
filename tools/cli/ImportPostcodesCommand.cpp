// cadrelle-cli import-postcodes: adds the French postal codes shipped with the program (or those of a file of the
// same form) to an existing database, leaving out the rows it already has.
#include "CliCommand.h"

#include "db/PostalCodes.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"

namespace {

const QString Usage = QStringLiteral("import-postcodes BASE [FICHIER] [--user NOM --password MOT_DE_PASSE]");

int importPostcodes(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args);
    if (positional.isEmpty() || positional.size() > 2) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return 2;
    }
    const QString text = positional.size() == 2 ? PostalCodesFileText(positional[1]) : FrenchPostalCodesText();
    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);
    const int added = LoadPostalCodes(database, text);
    out << (added == 1 ? QStringLiteral("1 code postal ajouté") : QStringLiteral("%1 codes postaux ajoutés").arg(added))
        << Qt::endl;
    return 0;
}

} // namespace

CADRELLE_CLI_COMMAND(importPostcodes, QStringLiteral("import-postcodes"), Usage, importPostcodes,
                     "Ajoute à une base existante les codes postaux français livrés avec le programme (ou ceux de "
                     "FICHIER, de même forme) qui lui manquent ; affiche le nombre de lignes ajoutées.",
                     cliAccountOptions())
