#include "app/ui/MenuLayout.h"

using session::MenuBar;

namespace {

const bool Hidden = false;

QList<MenuLayoutRow> startMenu()
{
    return {
        {"Start"},
        {"Start/Quitter"},
        {"Outils"},
        {"Outils/Préférences Base de Données"},
        {"Outils/Sauvegarde Restauration"},
        {"Aide"},
        {"Aide/Infos Systems"},
        {"Aide/Aide"},
        {"Aide/Rapport de Bug"},
        {"Aide/Tuto vidéo"},
        {"Aide/Historique"},
        {"Aide/Mise à jour"},
        {"Aide/A propos"},
    };
}

QList<MenuLayoutRow> administratorMenu()
{
    return {
        {"Fichier"},
        {"Fichier/Quitter"},
        {"Varizudidu"},
        {"Varizudidu/Enlèvements"},
        {"Varizudidu/Livraisons"},
        {"Varizudidu/Livraisons par transporteurs"},
        {"Varizudidu/Gestion des tournées par chauffeur", Hidden},
        {"Varizudidu/Gestion des tournées"},
        {"Varizudidu/Gestion des europalettes", true, true, true},
        {"Varizudidu/Calculer prix"},
        {"Varizudidu/Calcul Prix Trans En Dev", Hidden},
        {"Varizudidu/Tarifs"},
        {"Outils"},
        {"Outils/Sauvegarde", true, true, true},
        {"Outils/Paramètres de l'entreprise", true, true, true},
        {"Outils/Gestion des Villes", true, true, true},
        {"Outils/SQL"},
        {"Outils/Enregistrement coûts transport"},
        {"Outils/Style", true, true, true},
        {"Outils/Style/Windows"},
        {"Outils/Style/Obsidian"},
        {"Outils/Style/Emerald Light Slate"},
        {"Outils/Style/Amakrits", Hidden},
        {"Outils/Style/Auric", Hidden},
        {"Outils/Style/Carbon", Hidden},
        {"Outils/Style/Windows 10 slate grey", Hidden},
        {"Outils/Style/Charcoal Dark Slate", Hidden},
        {"Outils/Impressions d'étiquettes", Hidden, true, true},
        {"Fe&nêtre"},
        {"Fe&nêtre/&Mosaïque"},
        {"Fe&nêtre/&Cascade"},
        {"Fe&nêtre/Fenêtres", Hidden},
        {"Comptes"},
        {"Comptes/Clients"},
        {"Comptes/Fournisseurs"},
        {"Comptes/Transporteurs"},
        {"Comptes/Sites"},
        {"Comptes/Utilisateurs"},
        {"Comptes/Chauffeurs"},
        {"Comptes/Véhicules"},
        {"Comptes/Entreprises"},
        {"Stocks", Hidden},
        {"Stocks/Articles"},
        {"Stocks/Stocks"},
        {"Production", Hidden},
        {"Production/Calcul nombre de tiges"},
        {"Production/Machines"},
        {"Production/Planning prod"},
        {"Production/Planning Prod CA"},
        {"Comptabilité"},
        {"Comptabilité/Facture"},
        {"Comptabilité/Liste des livraisons non facturées"},
        {"Statistiques"},
        {"Statistiques/Marge transport"},
        {"Statistiques/Stats Transporteurs"},
        {"Aide"},
        {"Aide/Infos Systems"},
        {"Aide/Mise à jour", Hidden},
        {"Aide/Aide"},
        {"Aide/Rapport de Bug"},
        {"Aide/Tuto Vidéo", Hidden},
        {"Aide/Historique"},
        {"Aide/A propos"},
        {"Aide/Sponsor"},
    };
}

// A menu bar that nothing installs; its items have no action.
QList<MenuLayoutRow> userMenu()
{
    return {
        {"Fichier"},
        {"Fichier/Quitter"},
        {"Varizudidu"},
        {"Varizudidu/Enlèvements", Hidden},
        {"Varizudidu/Livraisons", Hidden},
        {"Varizudidu/Livraisons par transporteurs"},
        {"Varizudidu/Gestion des tournées par chauffeur"},
        {"Varizudidu/Gestion des tournées(new 07-05-2014)"},
        {"Varizudidu/Gestion des europalettes", Hidden},
        {"Varizudidu/Calculer prix"},
        {"Varizudidu/Aide prix"},
        {"Varizudidu/Demande de prix"},
        {"Varizudidu/Tarifs"},
        {"Outils"},
        {"Outils/Enregistrement coûts transport"},
        {"Outils/Gestion des Villes"},
        {"Fe&nêtre"},
        {"Fe&nêtre/&Mosaïque"},
        {"Fe&nêtre/&Cascade"},
        {"Comptes"},
        {"Comptes/Clients"},
        {"Comptes/Transporteurs"},
        {"Comptes/Fournisseurs"},
        {"Comptes/Sites"},
        {"Comptes/Utilisateurs", Hidden},
        {"Comptabilité", Hidden},
        {"Comptabilité/Facture"},
        {"Comptabilité/Liste des livraisons non facturées"},
        {"Aide"},
        {"Aide/Aide"},
        {"Aide/Infos Systeme"},
        {"Aide/Rapport de Bug"},
        {"Aide/Tuto vidéo"},
        {"Aide/Historique"},
        {"Aide/A propos"},
        {"Aide/Sponsor"},
    };
}

} // namespace

const QList<MenuLayoutRow> &MenuLayout(MenuBar bar)
{
    static const QList<MenuLayoutRow> start = startMenu();
    static const QList<MenuLayoutRow> administrator = administratorMenu();
    static const QList<MenuLayoutRow> user = userMenu();
    switch (bar) {
    case MenuBar::Start:
        return start;
    case MenuBar::User:
        return user;
    case MenuBar::Administrator:
        break;
    }
    return administrator;
}
