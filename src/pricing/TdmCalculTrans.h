#pragma once

#include "pricing/TCalculState.h"
#include "pricing/TarifModels.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace fb {
class Database;
class Transaction;
class Statement;
} // namespace fb

namespace platform {
class RecordSet;
}

// The price engine: what a carrier charges to carry a consignment from a departure site to a destination.
// A caller fills the request fields (inherited from TCalculState), then calls FiltreCalcul with its own result set
// (fields Site, Transporteur, PrixTHT, Détails; see DefineResultFields), which gets one more row.
// Created once at start-up on the main connection; its statements are prepared on the first request.
class TdmCalculTrans : public QObject, public pricing::TCalculState
{
    Q_OBJECT
public:
    explicit TdmCalculTrans(fb::Database *database, QObject *parent = nullptr);
    ~TdmCalculTrans() override;

    fb::Database *UIBDatabase() const { return fUIBDatabase; }
    void SetUIBDatabase(fb::Database *database);

    // The engine's statements: site, carrier, grid row (any city or "toutes"; zone word of "Messagerie 04"),
    // region list, mountain and high-mountain localities.
    struct Requetes {
        static const QString Site;
        static const QString Transporteur;
        static const QString TarifVille;
        static const QString TarifZone;
        static const QString Region;
        static const QString Montagne;
        static const QString HauteMontagne;
    };

    // Adds the result fields to an inactive record set: Site (50), Transporteur (20), PrixTHT (currency),
    // Détails (DetailsWidth: an explanation is shown whole; an order's 120-character column takes it cut).
    static constexpr int DetailsWidth = 1000;
    static void DefineResultFields(platform::RecordSet &result);

    // Prices the current request and appends one posted row to `result`, with a price or without one. A database
    // error cancels that row and reaches the caller as fb::Error.
    void FiltreCalcul(platform::RecordSet &result);

    // A departure of the requests: the postal code and country they start from.
    struct Origine {
        QString R_Code_Postal;
        QString R_Pays;
    };
    // Before a series of requests to the destination of the current request (L_Code_Postal, L_Ville, L_Pays): reads
    // at once, in one query per kind, what they need — the sites, the carriers, the grid rows of the destination's
    // department from these departures, the carriers' regions and mountain lists — so that the requests of the series
    // ask the database nothing. A request outside the series reads its own as usual; so does a kind whose reading
    // failed (its error then shows as each request meets it). OublierReferences() ends the series.
    void ChargerReferences(const QList<int> &sites, const QList<Origine> &origines, const QStringList &transporteurs);
    void OublierReferences();

    // Adds the common surcharges to `prix` and writes Détails and PrixTHT of the row being built.
    void CalculCommun(platform::RecordSet &result);

    // Reads the departure site and the carrier of the request (see Site and Carrier below).
    void aCalerSitesTrans();
    // PlancherMini := the minimum floor length for Poids.
    void aEquiPlancher();
    // Closes the site, carrier and grid queries.
    void aFermerQuery();

    // The tariff-model calculations on the grid row FiltreCalcul selected; each ends in CalculCommun when the
    // consignment has a price.
    void CalcMethodeMess01(platform::RecordSet &result);
    void CalcMethodeMess02(platform::RecordSet &result);
    void CalcMethodeMess03(platform::RecordSet &result);
    void CalcMethodeMess04(platform::RecordSet &result);
    void CalcMethodePalettes(platform::RecordSet &result);
    void CalcMethodePlancher(platform::RecordSet &result);
    void CalcRegional(platform::RecordSet &result);
    void CalcMethodeCEE(platform::RecordSet &result);
    void CalcMethodeUPSDocs(platform::RecordSet &result);
    void CalcMethodeUPS(platform::RecordSet &result);
    void CalcMethodeUPSMonoColis(platform::RecordSet &result);
    void CalcMethodeUPSMultiColis(platform::RecordSet &result);
    void PetitsColis(platform::RecordSet &result);

    // The departure site as aCalerSitesTrans found it.
    struct Site {
        bool found = false;
        QString NOM;
        QString DEPARTEMENT;
        QString ID_COURANT;
    };
    // The carrier as aCalerSitesTrans found it: its company, and its TRANSPORTEURS0 row when it has one.
    struct Carrier {
        bool found = false;
        int ID = 0; // ENTREPRISES.ID
        QString ID_COURANT;
        QString NOM;
        std::optional<QString> T_MODELE; // empty when the carrier has no TRANSPORTEURS0 row
        pricing::CarrierCharges charges;
    };
    const Site &site() const { return fSite; }
    const Carrier &carrier() const { return fCarrier; }
    // Why the last request got no price, in French, for the user: the carrier is unknown or has no tariff model,
    // it has no tariff from this departure, to this department or city, for this weight, pallet count or floor
    // length, or its model does not apply to the consignment. Empty when the request got a price.
    const QString &raisonSansPrix() const { return fRaison; }
    // The grid row the last request priced from (valid when the request found one).
    const pricing::TarifRow &tarif() const { return fTarif; }

private:
    struct Statements;
    struct References;
    // Positions of a grid row's columns in a query's result.
    struct TarifColumns {
        int departement = -1;
        std::array<int, pricing::TarifColumnCount> prices{};
    };
    static Site SiteFrom(const fb::Statement &row);
    static Carrier CarrierFrom(const fb::Statement &row);
    static TarifColumns TarifColumnsOf(const fb::Statement &query);
    static pricing::TarifRow TarifFrom(const fb::Statement &row, const TarifColumns &columns);

    Statements &statements();
    void releaseStatements();
    QString zoneMessagerie04();
    bool findTarif(const QString &ville);
    bool inRegion();
    void runModel(pricing::tarifs::Calculation calculation, platform::RecordSet &result);
    void priceCurrentRow(platform::RecordSet &result);
    const References *referencesForRequest() const;
    QString raisonSansTarif(const QString &ville);
    QString raisonHorsTranches() const;

    QPointer<fb::Database> fUIBDatabase;
    std::unique_ptr<Statements> fStatements;
    std::unique_ptr<References> fReferences;
    QString fDep;
    Site fSite;
    Carrier fCarrier;
    pricing::TarifRow fTarif;
    bool fHasTarif = false;
    QString fRaison;
    // the request as asked, before the models move the weight and the floor length
    double fPoidsDemande = 0;
    int fColisDemande = 0;
    double fPlancherDemande = 0;
};
