#pragma once

#include "platform/money/Currency.h"
#include "pricing/TransporteursFavoris.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TdmCalculTrans;
namespace fb {
class Database;
}
namespace platform {
class RecordSet;
}

// The price counter: one consignment priced from every departure site by every favourite carrier. The price
// calculator window, the decision aid and `cadrelle-cli price --site all` share these steps, so that they check,
// round and price alike.
namespace pricing {

// A departure site: a company of category "Sites", and the postal code and country its requests start from.
struct SiteDepart {
    int ID = 0;
    QString NOM;
    QString CODE_POSTAL;
    QString PAYS;
};

// Every site company, in database order, with the postal code and country of the company.
QList<SiteDepart> ListeSitesDepart(fb::Database &database);
// One site company with the postal code (DEPARTEMENT) and country of its first address; nothing when the company
// is no site or has no address.
std::optional<SiteDepart> SiteDepartAdresse(fb::Database &database, int idSite);

// What a user typed in a price form.
struct SaisiePrix {
    QString codePostal;
    QString ville;
    QString pays = QStringLiteral("France");
    QString poids = QStringLiteral("1");
    QString colis = QStringLiteral("1");
    QString plancher = QStringLiteral("1");
    QString remboursement = QStringLiteral("0");
};

// The weight from which a form refuses, and its message.
struct LimitePoids {
    int refuseDes;
    QString message;
};
// The calculator takes up to 25 000 kg, the decision aid up to 24 999 kg.
LimitePoids LimiteCalculateur();
LimitePoids LimiteAideDecision();

// The longest floor length a request may have, in metres.
inline const platform::Currency PlancherMaximum = platform::Currency::fromRaw(134000);

// A request that passed the checks.
struct DemandePrix {
    QString L_Code_Postal;
    QString L_Ville;
    QString L_Pays;
    int poids = 0;
    int colis = 0;
    platform::Currency plancher;  // raised to the next tenth
    QString plancherSaisi;        // the floor length as the form shows it after the rounding ("2,1")
    platform::Currency remboursement;
};

// A refused input: the field in fault (the form marks it) and the message to show.
struct SaisieRefusee {
    enum Champ { Poids, Colis, Plancher, Remboursement } champ;
    QString message;
};

// The outcome of the checks: the request, or why it was refused.
struct ControleSaisie {
    std::optional<SaisieRefusee> refus;
    DemandePrix demande;
};

// Checks a form: the weight is a whole number of kilograms from 0 to below `limite`, the floor length at most
// 13,4 m (then raised to the next tenth: 2,01 becomes 2,1), the parcel count a whole number, the amount to
// collect an amount.
ControleSaisie LireSaisiePrix(const SaisiePrix &saisie, const LimitePoids &limite);

// A length raised to the next tenth, exactly (1,23 → 1,3; 1,1 stays 1,1).
platform::Currency AuDixiemeSuperieur(platform::Currency length);

// Makes `result` (closed, without fields) the set of the price forms: the engine's result fields, only the rows
// with a price, cheapest first (equal prices in the order they were made); opens it.
void PreparerResultatPrix(platform::RecordSet &result);

// A site and carrier that got no price, and why (TdmCalculTrans::raisonSansPrix).
struct SansPrix {
    QString site;
    QString transporteur;
    QString raison;
};

// Prices the request for each site and, for each site, each carrier, in that order; the rows go to `result`.
// Returns the number of requests made; `plancherMini` receives the minimum floor length of the weight,
// `sansPrix` the pairs without a price, in the same order.
int PrixParSiteEtTransporteur(TdmCalculTrans &engine, const QList<SiteDepart> &sites,
                              const QList<TransporteurFavori> &carriers, const DemandePrix &demande,
                              platform::RecordSet &result, QString *plancherMini = nullptr,
                              QList<SansPrix> *sansPrix = nullptr);

// "Site / Transporteur : raison", as the windows and cadrelle-cli say it.
QString TexteSansPrix(const SansPrix &sansPrix);

// One line per visible row of `result`, in its order: Site, Transporteur, PrixTHT (four decimals, decimal point),
// Détails, tab-separated; as cadrelle-cli prints them.
QString LignePrix(const platform::RecordSet &result);
QStringList LignesPrix(platform::RecordSet &result);

} // namespace pricing
