#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

// What a user needs to ask for a price without the windows: the carriers with their codes, the sites with
// their identifiers, the countries the tariffs know.
namespace pricing {

struct CarrierEntry {
    QString ID_COURANT; // the code the price engine takes
    QString NOM;
    QString T_MODELE;   // empty when the carrier has no tariff settings
    QString TELEPHONE;
    bool favori = false;
};

// The favourite carriers that the price windows compare (as ListeTransporteursFavoris), or every company of
// category "Transporteurs"; by name.
QList<CarrierEntry> ListeTransporteurs(fb::Database &database, bool all);

struct SiteEntry {
    int ID = 0;         // the identifier the price engine takes for the site
    QString ID_COURANT;
    QString NOM;
    QString VILLE;      // of the site's first address
};

// The companies of category "Sites", by identifier.
QList<SiteEntry> ListeSites(fb::Database &database);

// The countries of the tariff grids, as written there: departure countries (R_PAYS) or destination ones
// (L_PAYS). The engine compares them without regard to case.
QStringList PaysDesTarifs(fb::Database &database, bool departure);

} // namespace pricing
