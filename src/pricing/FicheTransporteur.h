#pragma once

#include <QString>
#include <optional>

namespace fb
{
class Database;
}

namespace pricing
{

// What the carrier windows show of the carrier company: its code and its postal address.
struct FicheTransporteur {
    int ID = 0;
    QString ID_COURANT; // the code of its "Transporteurs" category row; empty when it has none
    QString NOM;
    QString CODE_POSTAL;
    QString VILLE;
    QString PAYS;
};

// The company with that identifier; nothing when there is none.
std::optional<FicheTransporteur> FicheDuTransporteur(fb::Database &database, int idEntreprise);

} // namespace pricing
