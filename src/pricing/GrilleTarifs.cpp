/*
 * Handles a carrier's tariff grid for one departure site, keyed by the carrier code and the site's
 * postal code and country. It lists the sites and the favourite carriers that can own a grid, and
 * builds that key. To import, ColonnesPrix gives the model's price columns, LireLignesTarif checks
 * each sheet row and ImporterTarif inserts all rows in one operation, committed only after the
 * last row. To export, ChargerGrille loads the grid into a TcdsTransporteursTarifs store and
 * FeuilleTarif lays it out with the same captions. A bad cell throws a platform::Error naming its
 * row and column.
 */
#include "pricing/GrilleTarifs.h"

#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/office/SpreadsheetReader.h"
#include "platform/office/SpreadsheetWriter.h"
#include "pricing/ColonnesTarifs.h"
#include "pricing/TcdsTransporteursTarifs.h"

#include <QCollator>

#include <algorithm>
#include <cmath>

using platform::CellType;
using platform::Currency;
using platform::SheetData;

namespace pricing
{

namespace
{

// Names sorted as a French reader expects them (accents and case aside).
template <typename T> void parNom(QList<T> &liste)
{
    // Case-insensitive French collation; the stable sort keeps the incoming order of equal names.
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(liste.begin(), liste.end(),
                     [&collator](const T &a, const T &b) { return collator.compare(a.NOM, b.NOM) < 0; });
}

platform::Error refus(int ligne, int colonne, const QString &raison)
{
    // Callers pass the zero-based sheet row and column of the cell.
    return platform::Error(platform::CellRefusal(ligne, colonne, raison));
}

// A price typed either way ("12,50", "12.50", "1 234,50", "12,50 €"); nothing when it is no number.
std::optional<Currency> prixDuTexte(const QString &texte)
{
    return Currency::tryParse(texte.trimmed());
}

// A formula that the program which wrote the file never computed: its value is not in the file.
platform::Error formuleSansValeur(int ligne, int colonne, const platform::SheetCell &cellule)
{
    return refus(ligne, colonne, platform::UncomputedFormulaReason(cellule));
}

// The department of column A: a number typed in a spreadsheet loses its leading zero, which is put back
// ("1" is department "01").
QString departementDe(const platform::SheetCell &cellule, int ligne)
{
    // Text is taken as typed (trimmed); a number must be whole and not negative; dates and
    // uncomputed formulas are refused; an empty cell gives an empty string, which the caller
    // refuses.
    switch (cellule.type) {
    case CellType::Formula:
        throw formuleSansValeur(ligne, 0, cellule);
    case CellType::Text:
        return cellule.text.trimmed();
    case CellType::Number:
        if (cellule.number != std::floor(cellule.number) || cellule.number < 0)
            throw refus(ligne, 0, QStringLiteral("« %1 » n'est pas un numéro de département").arg(cellule.text));
        // Width 2, zero-filled: 1 gives "01", 75 stays "75", 974 stays "974".
        return QStringLiteral("%1").arg(qint64(cellule.number), 2, 10, QLatin1Char('0'));
    case CellType::Date:
        throw refus(ligne, 0, QStringLiteral("une date (%1) n'est pas un département").arg(cellule.text));
    case CellType::Empty:
        break;
    }
    return {};
}

void bindTexte(fb::Statement &st, const char *param, const QString &valeur)
{
    // Parameter names are passed as Latin-1 literals and widened here.
    st.setString(QString::fromLatin1(param), valeur);
}

} // namespace

QList<SiteDepart> SitesDesTarifs(fb::Database &database)
{
    // Values are trimmed so the grid key matches what FiltreTarifsBy and EffacerTarif compare.
    QList<SiteDepart> sites = ListeSitesDepart(database);
    for (SiteDepart &site : sites) {
        site.NOM = site.NOM.trimmed();
        site.CODE_POSTAL = site.CODE_POSTAL.trimmed();
        site.PAYS = site.PAYS.trimmed();
    }
    parNom(sites);
    return sites;
}

QList<TransporteurTarif> TransporteursDesTarifs(fb::Database &database)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    // Inner joins: only companies in category Transporteurs, marked favourite, not named
    // Enlèvement, and with at least one TRANSPORTEURS0 row appear. Ordering by T.ID makes the
    // lowest tariff row come first for each company.
    fb::Statement st(transaction,
                     QStringLiteral("select E.ID, C.ID_COURANT, E.NOM, T.T_MODELE from ENTREPRISES E join "
                                    "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID join TRANSPORTEURS0 T on "
                                    "T.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and E.FAVORI = "
                                    "'oui' and E.NOM <> 'Enlèvement' order by E.NOM, T.ID"));
    st.execute();
    QList<TransporteurTarif> transporteurs;
    while (st.fetch()) {
        const int id = st.asInteger(QStringLiteral("ID"));
        // Linear scan per row; the first row of a company wins, so its ID_COURANT and T_MODELE
        // come from that row.
        if (std::any_of(transporteurs.cbegin(), transporteurs.cend(),
                        [id](const TransporteurTarif &t) { return t.ID == id; }))
            continue; // a carrier with two tariff rows is listed once, with the first
        transporteurs.append({id, st.asString(QStringLiteral("ID_COURANT")).trimmed(),
                              st.asString(QStringLiteral("NOM")).trimmed(), st.asString(QStringLiteral("T_MODELE"))});
    }
    transaction.commit();
    // The SQL order by NOM is replaced by French collation; the stable sort keeps the SQL order
    // for equal names.
    parNom(transporteurs);
    return transporteurs;
}

GrilleTarif GrilleDe(const TransporteurTarif &transporteur, const SiteDepart &site)
{
    // The carrier gives the code, name and model; the site gives the postal code, country and
    // name.
    return {transporteur.ID_COURANT, transporteur.NOM, transporteur.T_MODELE, site.CODE_POSTAL, site.PAYS, site.NOM};
}

GrilleTarif GrilleDe(fb::Database &database, const QString &codeTransporteur, int idSite)
{
    // Only favourite carriers with a tariff row can be found. The code is trimmed and compared
    // case-insensitively, so " abc" finds "ABC".
    const QList<TransporteurTarif> transporteurs = TransporteursDesTarifs(database);
    const auto transporteur =
        std::find_if(transporteurs.cbegin(), transporteurs.cend(), [&](const TransporteurTarif &t) {
            return t.ID_COURANT.compare(codeTransporteur.trimmed(), Qt::CaseInsensitive) == 0;
        });
    if (transporteur == transporteurs.cend())
        throw platform::Error(QStringLiteral("transporteur inconnu : « %1 » (les codes des transporteurs favoris qui "
                                             "ont un modèle de tarif : cadrelle-cli carriers BASE)")
                                  .arg(codeTransporteur));
    // The site must be a site company; its identifier is matched exactly.
    const QList<SiteDepart> sites = SitesDesTarifs(database);
    const auto site =
        std::find_if(sites.cbegin(), sites.cend(), [idSite](const SiteDepart &s) { return s.ID == idSite; });
    if (site == sites.cend())
        throw platform::Error(
            QStringLiteral("site inconnu : %1 (les identifiants : cadrelle-cli sites BASE)").arg(idSite));
    return GrilleDe(*transporteur, *site);
}

void ChargerGrille(TcdsTransporteursTarifs &store, const GrilleTarif &grille)
{
    // Same three-part key as EffacerTarif: carrier code, site postal code, site country.
    store.FiltreTarifsBy(grille.ID_TRANSPORTEUR, grille.R_CODE_POSTAL, grille.R_PAYS);
}

namespace
{

// The price of a cell, nothing for an empty one; a cell that is no price, or a negative one, is refused.
std::optional<Currency> prixDe(const platform::SheetCell &cellule, int ligne, int colonne)
{
    // A number cell goes through fromDouble; a text cell must parse as a price, or it is refused.
    std::optional<Currency> prix;
    switch (cellule.type) {
    case CellType::Empty:
        return std::nullopt;
    case CellType::Number:
        prix = Currency::fromDouble(cellule.number);
        break;
    case CellType::Text:
        prix = prixDuTexte(cellule.text);
        if (!prix)
            throw refus(ligne, colonne, QStringLiteral("« %1 » n'est pas un prix").arg(cellule.text.trimmed()));
        break;
    case CellType::Date:
        throw refus(ligne, colonne, QStringLiteral("une date (%1) n'est pas un prix").arg(cellule.text));
    case CellType::Formula:
        throw formuleSansValeur(ligne, colonne, cellule);
    }
    // Reached only for a number or a parsed text, so `prix` holds a value; zero is accepted, below
    // zero is refused.
    if (prix->isNegative())
        throw refus(ligne, colonne, QStringLiteral("un prix ne peut pas être négatif (%1)").arg(cellule.text.trimmed()));
    return prix;
}

} // namespace

QList<LigneTarif> LireLignesTarif(const SheetData &feuille, int premiere, int derniere, int nbPrix)
{
    // `premiere` and `derniere` are one-based and inclusive; a `derniere` below `premiere` gives
    // no rows.
    if (premiere < 1)
        throw platform::Error(QStringLiteral("la première ligne doit être au moins 1"));
    QList<LigneTarif> lignes;
    // only the rows the sheet holds: the last line asked may be far below its last row (2147483647)
    for (const int r : feuille.rowsHoldingCells(qint64(premiere) - 1, qint64(derniere) - 1)) {
        const int numero = r + 1;
        // A row is skipped only when department, city and all `nbPrix` price cells are empty;
        // columns beyond the prices are never looked at.
        bool vide = feuille.cell(r, 0).isEmpty() && feuille.cell(r, 1).isEmpty();
        for (int p = 0; vide && p < nbPrix; ++p)
            vide = feuille.cell(r, 2 + p).isEmpty();
        if (vide)
            continue;
        LigneTarif ligne;
        ligne.ligne = numero;
        ligne.departement = departementDe(feuille.cell(r, 0), r);
        if (ligne.departement.isEmpty())
            throw refus(r, 0, QStringLiteral("le département est vide"));
        if (ligne.departement.size() > 10)
            throw refus(
                r, 0,
                QStringLiteral("« %1 » est trop long pour un département (10 caractères)").arg(ligne.departement));
        // A city may be any cell type except a formula; its text is taken as it stands.
        if (feuille.cell(r, 1).type == CellType::Formula)
            throw formuleSansValeur(r, 1, feuille.cell(r, 1));
        ligne.ville = feuille.cell(r, 1).text.trimmed();
        if (ligne.ville.size() > 60)
            throw refus(r, 1, QStringLiteral("le nom de la ville dépasse 60 caractères"));
        for (int p = 0; p < nbPrix; ++p)
            ligne.prix.append(prixDe(feuille.cell(r, 2 + p), r, 2 + p));
        lignes.append(ligne);
    }
    return lignes;
}

int ImporterTarif(fb::Database &database, const GrilleTarif &grille, const ImportTarif &import)
{
    // Both checks run before the file is opened, so an unknown model or a site without a postal
    // code fails without reading anything.
    const QList<ColonneTarif> colonnes = ColonnesPrix(grille.modele);
    if (colonnes.isEmpty())
        throw platform::Error(QStringLiteral("le transporteur %1 n'a pas de modèle de tarif connu (« %2 »)")
                                  .arg(grille.transporteur, grille.modele));
    if (grille.R_CODE_POSTAL.isEmpty())
        throw platform::Error(QStringLiteral("le site %1 n'a pas de code postal : ses tarifs ne peuvent pas être "
                                             "trouvés par le calcul des prix")
                                  .arg(grille.site));
    // An empty range returns 0 without opening the file.
    if (import.derniere < import.premiere)
        return 0;
    const SheetData feuille = platform::ReadSheet(import.fichier, import.onglet);
    const QList<LigneTarif> lignes = LireLignesTarif(feuille, import.premiere, import.derniere, int(colonnes.size()));
    if (lignes.isEmpty())
        throw platform::Error(platform::NoRowRead(feuille, import.premiere, import.derniere));
    // An invalid date means today.
    const QDate date = import.date.isValid() ? import.date : QDate::currentDate();

    // Seven fixed fields, then the model's price fields. For Messagerie 01 that is 18 fields
    // besides ID, each bound as ":s" plus its name.
    QStringList champs{"ID_TRANSPORTEUR", "E_DATE", "R_CODE_POSTAL", "R_PAYS", "L_DEPARTEMENT", "L_VILLE", "L_PAYS"};
    for (const ColonneTarif &colonne : colonnes)
        champs << colonne.champ;
    QStringList parametres;
    for (const QString &champ : champs)
        parametres << QLatin1Char(':') + QStringLiteral("s") + champ;
    const QString sql = QStringLiteral("insert into TRANSPORT_TARIFS (ID, %1) values (:sID, %2)")
                            .arg(champs.join(QStringLiteral(", ")), parametres.join(QStringLiteral(", ")));

    // Both statements are prepared once and reused for every row.
    DbOperation op(database, false);
    auto numero = op.prepare(QStringLiteral("select gen_id(GEN_TRANSPORT_TARIFS_ID, 1) from RDB$DATABASE"));
    auto insertion = op.prepare(sql);
    for (const LigneTarif &ligne : lignes) {
        // Each row takes the next value of GEN_TRANSPORT_TARIFS_ID. Firebird does not roll back
        // generator values, so a failed import still uses up the numbers it took.
        numero->execute();
        numero->fetch();
        insertion->setInt64(QStringLiteral("sID"), numero->asInt64(0));
        bindTexte(*insertion, "sID_TRANSPORTEUR", grille.ID_TRANSPORTEUR);
        insertion->setDate(QStringLiteral("sE_DATE"), date);
        bindTexte(*insertion, "sR_CODE_POSTAL", grille.R_CODE_POSTAL);
        bindTexte(*insertion, "sR_PAYS", grille.R_PAYS);
        bindTexte(*insertion, "sL_DEPARTEMENT", ligne.departement);
        // An empty city is stored as "toutes".
        bindTexte(*insertion, "sL_VILLE", ligne.ville.isEmpty() ? QStringLiteral("toutes") : ligne.ville);
        // L_PAYS comes from the import request, not from the site; the site's country goes to
        // R_PAYS.
        bindTexte(*insertion, "sL_PAYS", import.pays.trimmed());
        for (int p = 0; p < colonnes.size(); ++p) {
            const QString param = QStringLiteral("s") + colonnes.at(p).champ;
            // Prices are bound as doubles; an empty cell becomes SQL NULL.
            if (ligne.prix.at(p))
                insertion->setDouble(param, ligne.prix.at(p)->toDouble());
            else
                insertion->setNull(param);
        }
        try {
            insertion->execute();
        } catch (const std::exception &e) {
            throw platform::Error(QStringLiteral("ligne %1 : %2").arg(ligne.ligne).arg(platform::errorText(e)));
        }
    }
    op.commit();
    // The number of non-empty rows read, all of them inserted.
    return int(lignes.size());
}

int EffacerTarif(fb::Database &database, const GrilleTarif &grille)
{
    DbOperation op(database, false);
    // Every row of the grid goes, whatever its date, department or city.
    auto st = op.prepare(QStringLiteral("delete from TRANSPORT_TARIFS where ID_TRANSPORTEUR = :sID_TRANSPORTEUR and "
                                        "R_CODE_POSTAL = :sR_CODE_POSTAL and R_PAYS = :sR_PAYS"));
    bindTexte(*st, "sID_TRANSPORTEUR", grille.ID_TRANSPORTEUR);
    bindTexte(*st, "sR_CODE_POSTAL", grille.R_CODE_POSTAL);
    bindTexte(*st, "sR_PAYS", grille.R_PAYS);
    st->execute();
    const int effacees = int(st->rowsAffected());
    op.commit();
    return effacees;
}

platform::Sheet FeuilleTarif(const TcdsTransporteursTarifs &store, const GrilleTarif &grille)
{
    using platform::SheetCellKind;
    const QList<ColonneTarif> colonnes = ColonnesPrix(grille.modele);
    platform::Sheet feuille;
    feuille.name = QStringLiteral("Tarif");
    // Département, Ville, then the prices from column C: the columns LireLignesTarif reads. Pays
    // and Date come after the prices, where it does not read.
    feuille.columns << platform::SheetColumn{QStringLiteral("Département")}
                    << platform::SheetColumn{QStringLiteral("Ville")};
    // Store field indexes are looked up once, in the same order as the sheet columns.
    QList<int> champs{store.field(QStringLiteral("L_DEPARTEMENT")).index(),
                      store.field(QStringLiteral("L_VILLE")).index()};
    for (const ColonneTarif &colonne : colonnes) {
        feuille.columns << platform::SheetColumn{colonne.titre, SheetCellKind::Money};
        champs << store.field(colonne.champ).index();
    }
    feuille.columns << platform::SheetColumn{QStringLiteral("Pays")}
                    << platform::SheetColumn{QStringLiteral("Date"), SheetCellKind::Date};
    champs << store.field(QStringLiteral("L_PAYS")).index() << store.field(QStringLiteral("E_DATE")).index();
    // A store that is not open gives a sheet with captions and no rows.
    if (!store.isActive())
        return feuille;
    for (int r = 0; r < store.rowCount(); ++r) {
        QVariantList valeurs;
        for (int champ : champs)
            valeurs << store.valueAt(r, champ);
        feuille.rows << valeurs;
    }
    return feuille;
}

int ExporterTarif(fb::Database &database, const GrilleTarif &grille, const QString &chemin)
{
    TcdsTransporteursTarifs store;
    store.SetUIBDatabase(&database);
    ChargerGrille(store, grille);
    // The store must open; otherwise the export fails before any file is written.
    if (!store.isActive())
        throw platform::Error(
            QStringLiteral("la grille de %1 pour %2 ne peut pas être lue").arg(grille.transporteur, grille.site));
    // A single sheet, named "Tarif".
    platform::WriteWorkbook(chemin, {FeuilleTarif(store, grille)});
    return store.recordCount();
}

QString TexteImportTarif(int lignes, const GrilleTarif &grille)
{
    // Singular only for exactly 1; 0 reads "0 lignes importées".
    return (lignes == 1 ? QStringLiteral("1 ligne importée") : QStringLiteral("%1 lignes importées").arg(lignes)) +
           QStringLiteral(" dans le tarif de %1 pour %2").arg(grille.transporteur, grille.site);
}

QString TexteExportTarif(int lignes, const QString &chemin)
{
    return (lignes == 1 ? QStringLiteral("1 ligne écrite") : QStringLiteral("%1 lignes écrites").arg(lignes)) +
           QStringLiteral(" dans ") + chemin;
}

} // namespace pricing
