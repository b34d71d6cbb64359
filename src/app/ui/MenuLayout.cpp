/*
 * Builds the rows of the two menu bars once each and answers lookups on them. startMenu and
 * administratorMenu return their rows in display order. MenuLayout keeps each list in a
 * function-local static, so a list is built on first use and the reference it returns stays valid.
 * MenuItemsOpening scans both bars for the rows that open a given entry. WindowsWithoutMenu names
 * the registry entries that only other windows open.
 */
#include "app/ui/MenuLayout.h"

#include "session/Navigation.h"

namespace {

namespace windows = session::windows;

// Value for the visible field, so that a hidden row reads ".visible = Hidden" instead of a bare
// false.
const bool Hidden = false;

// Positional rows fill path, then id, then args; a row with one text and no id is a top-level menu
// heading.
QList<MenuLayoutRow> startMenu()
{
    return {
        {"Start"},
        {"Start/Quitter", "quitter"},
        {"Outils"},
        // enabled so that a user can point the program at a server without editing files
        {"Outils/Préférences Base de Données", "preferences-reseaux"},
        {"Outils/Sauvegarde Restauration", "sauvegarde", {{"mode", "restauration"}}},
        {"Aide"},
        {"Aide/Infos Systems", "infos-systeme"},
        {"Aide/Aide", "aide"},
        {"Aide/Rapport de Bug", "rapport-bug"},
        {"Aide/Tuto vidéo", "tuto-video"},
        {"Aide/Historique", "historique"},
        {"Aide/Mise à jour", "mise-a-jour"},
        {"Aide/A propos", "a-propos"},
    };
}

// companies("Clients") gives the row "Comptes/Clients", which opens windows::Entreprises with
// category "Clients"; the four kinds of account share one window and differ only by this argument.
MenuLayoutRow companies(const char *category)
{
    return {QStringLiteral("Comptes/") + QLatin1String(category), windows::Entreprises,
            {{QStringLiteral("category"), QLatin1String(category)}}};
}

// Designated initializers have to name members in declaration order (path, id, args, visible,
// enabled, separatorAfter). Several entries appear twice: LivraisonsTransporteurs is opened
// plainly and again with the status and invoiced filters, and the "Aide" items repeat those of the
// start bar, so MenuItemsOpening returns more than one place for them.
QList<MenuLayoutRow> administratorMenu()
{
    return {
        {"Fichier"},
        {"Fichier/Quitter", "quitter"},
        {"Varizudidu"},
        {"Varizudidu/Enlèvements", "enlevements"},
        {"Varizudidu/Livraisons", "livraisons"},
        {"Varizudidu/Livraisons par transporteurs", windows::LivraisonsTransporteurs},
        {.path = "Varizudidu/Gestion des tournées par chauffeur", .visible = Hidden},
        {"Varizudidu/Gestion des tournées", windows::GestionDesTournees},
        {.path = "Varizudidu/Gestion des europalettes", .id = "europalettes", .separatorAfter = true},
        {"Varizudidu/Calculer prix", "calcul-prix"},
        {.path = "Varizudidu/Calcul Prix Trans En Dev", .visible = Hidden},
        {"Varizudidu/Tarifs", windows::TransportTarifs},
        {"Outils"},
        {.path = "Outils/Sauvegarde", .id = "sauvegarde", .args = {{"mode", "sauvegarde"}}, .separatorAfter = true},
        {.path = "Outils/Paramètres de l'entreprise", .id = "parametres-entreprise", .separatorAfter = true},
        {.path = "Outils/Gestion des Villes", .id = "gestion-villes", .separatorAfter = true},
        {"Outils/SQL", "test-sql"},
        {"Outils/Enregistrement coûts transport", "enregistrement-couts"},
        {.path = "Outils/Style", .separatorAfter = true},
        {"Outils/Style/Windows", "style Windows"},
        {"Outils/Style/Obsidian", "style Obsidian"},
        {"Outils/Style/Emerald Light Slate", "style Emerald Light Slate"},
        {.path = "Outils/Style/Amakrits", .id = "style Amakrits", .visible = Hidden},
        {.path = "Outils/Style/Auric", .id = "style Auric", .visible = Hidden},
        {.path = "Outils/Style/Carbon", .id = "style Carbon", .visible = Hidden},
        {.path = "Outils/Style/Windows 10 slate grey", .id = "style Windows10 SlateGray", .visible = Hidden},
        {.path = "Outils/Style/Charcoal Dark Slate", .id = "style Charcoal Dark Slate", .visible = Hidden},
        {.path = "Outils/Impressions d'étiquettes", .visible = Hidden, .separatorAfter = true},
        {"Fe&nêtre"},
        {"Fe&nêtre/&Mosaïque", "mosaique"},
        {"Fe&nêtre/&Cascade", "cascade"},
        {.path = "Fe&nêtre/Fenêtres", .visible = Hidden},
        {"Comptes"},
        companies("Clients"),
        companies("Fournisseurs"),
        companies("Transporteurs"),
        companies("Sites"),
        {"Comptes/Utilisateurs", "utilisateurs"},
        {"Comptes/Chauffeurs", "chauffeurs"},
        {"Comptes/Véhicules", "vehicules"},
        {"Comptes/Entreprises", "entreprises-2015"},
        {.path = "Stocks", .visible = Hidden},
        {"Stocks/Articles"},
        {"Stocks/Stocks"},
        {.path = "Production", .visible = Hidden},
        {"Production/Calcul nombre de tiges"},
        {"Production/Machines"},
        {"Production/Planning prod"},
        {"Production/Planning Prod CA"},
        {"Comptabilité"},
        {"Comptabilité/Facture", windows::Facture},
        {"Comptabilité/Liste des livraisons non facturées",
         windows::LivraisonsTransporteurs,
         {{"status", "Livrée(s)"}, {"invoiced", "non"}}},
        {"Statistiques"},
        {"Statistiques/Marge transport", "marge-transport"},
        {"Statistiques/Stats Transporteurs", "stats-transporteurs"},
        {"Aide"},
        {"Aide/Infos Systems", "infos-systeme"},
        {.path = "Aide/Mise à jour", .visible = Hidden},
        {"Aide/Aide", "aide"},
        {"Aide/Rapport de Bug", "rapport-bug"},
        {.path = "Aide/Tuto Vidéo", .visible = Hidden},
        {"Aide/Historique", "historique"},
        {"Aide/A propos", "a-propos"},
        {"Aide/Sponsor", "sponsor"},
    };
}

} // namespace

const QList<MenuLayoutRow> &MenuLayout(MenuBar bar)
{
    // Function-local statics are initialised once, on the first call, and live until the program
    // ends, so callers may keep the references.
    static const QList<MenuLayoutRow> start = startMenu();
    static const QList<MenuLayoutRow> administrator = administratorMenu();
    // Any bar other than Start gives the administrator layout.
    return bar == MenuBar::Start ? start : administrator;
}

const QStringList &WindowsWithoutMenu()
{
    // Identifiers that no row carries; they are opened by other windows.
    static const QStringList ids{windows::Livraison,       windows::Etape,          windows::ClientsExploitation,
                                 windows::AideDecisionPrix, windows::TaxeTransport, "import-clients",
                                 "europalettes-retour"};
    return ids;
}

// Places come from Start first and then from Administrator, each in layout order. Rows without an
// action have an empty id, so MenuItemsOpening("") returns every one of them.
QList<MenuItemPlace> MenuItemsOpening(const QString &id)
{
    QList<MenuItemPlace> items;
    for (const MenuBar bar : {MenuBar::Start, MenuBar::Administrator})
        for (const MenuLayoutRow &row : MenuLayout(bar))
            if (row.id == id)
                items << MenuItemPlace{bar, row};
    return items;
}
