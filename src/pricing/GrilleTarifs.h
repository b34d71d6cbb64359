#pragma once

#include "platform/money/Currency.h"
#include "pricing/CalculPrixSites.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class TcdsTransporteursTarifs;
namespace fb
{
class Database;
}
namespace platform
{
struct Sheet;
struct SheetData;
} // namespace platform

// One carrier's tariff grid for one departure site, as the tariff editor and `cadrelle-cli import-tariff` /
// `export-tariff` work on it: the sites and carriers to choose from, the key of the grid, the import of a sheet
// (checked whole, then written in one transaction), the tariff sheet that is exported, and the clearing of a grid.
namespace pricing
{

// The sites to choose (companies of category "Sites", by name), with the postal code and country of the company,
// which are the departure key of their grids: the price engine asks with them.
QList<SiteDepart> SitesDesTarifs(fb::Database &database);

// A carrier whose grid can be edited: a favourite carrier (not "Enlèvement") with its tariff settings.
struct TransporteurTarif {
    int ID = 0;         // ENTREPRISES.ID
    QString ID_COURANT; // the company code the grids carry
    QString NOM;
    QString T_MODELE;
};
// The favourite carriers that have a TRANSPORTEURS0 row, by name.
QList<TransporteurTarif> TransporteursDesTarifs(fb::Database &database);

// The grid of a carrier for a site: what its rows carry and how they are shown.
struct GrilleTarif {
    QString ID_TRANSPORTEUR; // the carrier's company code
    QString transporteur;    // its name
    QString modele;          // its tariff model
    QString R_CODE_POSTAL;   // the site company's postal code
    QString R_PAYS;          // and country
    QString site;            // the site's name
};
GrilleTarif GrilleDe(const TransporteurTarif &transporteur, const SiteDepart &site);
// The grid of the carrier with that company code and the site with that identifier, among the lists above.
// Raises platform::Error with a French text when either is unknown.
GrilleTarif GrilleDe(fb::Database &database, const QString &codeTransporteur, int idSite);

// Loads the grid's rows into the store, by department.
void ChargerGrille(TcdsTransporteursTarifs &store, const GrilleTarif &grille);

// A tariff sheet to import: rows `premiere` to `derniere` (sheet row numbers, from 1) of the sheet `onglet`.
// Each row holds the department in column A, the city in column B (empty: every city) and, from column C on, one
// price per price column of the model in the editor's order.
struct ImportTarif {
    QString fichier;
    QString onglet;
    int premiere = 1;
    int derniere = 2;
    QString pays = QStringLiteral("France"); // the destination country of every row
    QDate date;                              // the tariff date of every row (today when invalid)
};

// A grid row read from a sheet.
struct LigneTarif {
    int ligne = 0; // sheet row number
    QString departement;
    QString ville;
    QList<std::optional<platform::Currency>> prix; // in the model's column order; nothing for an empty cell
};

// The rows of the sheet between the two row numbers (none when the last is before the first), wholly empty rows
// left out. Raises platform::Error naming the sheet row and column at fault ("ligne 6, colonne D : …") for a price
// that is no number (either "12,50" or "12.50" is one), a missing department or a text too long for its column.
QList<LigneTarif> LireLignesTarif(const platform::SheetData &feuille, int premiere, int derniere, int nbPrix);

// The whole import: reads and checks every row, then adds them to the grid in one transaction; nothing is
// written when anything fails. Returns the number of rows added. Raises platform::Error with the reason.
int ImporterTarif(fb::Database &database, const GrilleTarif &grille, const ImportTarif &import);

// Deletes every row of the grid in one transaction; returns how many.
int EffacerTarif(fb::Database &database, const GrilleTarif &grille);

// The tariff sheet of a loaded grid: a header row "Département", "Ville", the model's price captions, then
// "Pays" and "Date"; one row per grid row in the grid's order. Imported again from row 2, it gives the same
// rows and prices.
platform::Sheet FeuilleTarif(const TcdsTransporteursTarifs &store, const GrilleTarif &grille);
// Loads the grid and writes its tariff sheet to an .xlsx workbook; returns the number of rows written.
int ExporterTarif(fb::Database &database, const GrilleTarif &grille, const QString &chemin);

// What an import or an export did, in the user's words: "12 lignes importées dans le tarif de <transporteur>
// pour <site>", "12 lignes écrites dans <chemin>".
QString TexteImportTarif(int lignes, const GrilleTarif &grille);
QString TexteExportTarif(int lignes, const QString &chemin);

} // namespace pricing
