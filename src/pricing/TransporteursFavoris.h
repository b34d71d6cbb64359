#pragma once

#include <QList>
#include <QString>

namespace fb {
class Database;
}

namespace pricing {

// A carrier the price windows compare: its company code and name.
struct TransporteurFavori {
    QString ID_COURANT;
    QString NOM;
};

// The favourite carriers ("Transporteurs" whose FAVORI is "oui", except "Enlèvement"), by name.
QList<TransporteurFavori> ListeTransporteursFavoris(fb::Database &database);

// The telephone of the carrier of that name; empty when there is none.
QString TelephoneTransporteur(fb::Database &database, const QString &name);

} // namespace pricing
