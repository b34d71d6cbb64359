/*
 * Prices one consignment, for one site and one carrier, and appends the outcome as a row of the
 * caller's record set. FiltreCalcul drives the work. It resolves the site and the carrier, then
 * picks the grid row, going through the mountain zone when the model is "Messagerie 04". It then
 * runs the carrier's tariff model and adds the common charges. When no price comes out, fRaison
 * holds the first reason found. Each lookup uses references loaded by ChargerReferences when they
 * cover the request. Otherwise it uses statements that are prepared lazily on one shared read
 * transaction, which lives until the database changes.
 */
#include "pricing/TdmCalculTrans.h"

#include "pricing/ReferencesCalcul.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"

#include <QLocale>

#include <array>

using platform::Currency;
namespace tarifs = pricing::tarifs;

// For one numeric company ID, this returns the site's address name, its department and its company
// code.
const QString TdmCalculTrans::Requetes::Site = QStringLiteral(
    "select A.NOM,A.DEPARTEMENT, C.ID_COURANT from ENTREPRISES_ADRESSES A join ENTREPRISES E on A.ID_ENTREPRISES = "
    "E.ID join ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID where E.ID=:sID_Sites");

// The carrier's company, with its TRANSPORTEURS0 row when there is one (T_ID is then not null).
const QString TdmCalculTrans::Requetes::Transporteur = QStringLiteral(
    "select E.ID, C.ID_COURANT, E.NOM, T.ID as T_ID, T.T_MODELE, T.T_C_REMBOURSEMENT_FRACTION, "
    "T.T_C_REMBOURSEMENT_VARIABLE, T.T_C_REMBOURSEMENT_FIXE, T.T_AUGMENTATION, T.T_TIMBRE, T.T_MAJO_CARBURANT, "
    "T.T_REGION_PARISIENNE from ENTREPRISES E join ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID "
    "left join TRANSPORTEURS0 T on T.ID_ENTREPRISES = E.ID where C.ID_COURANT = :sID_tranporteurs");

// The opening parenthesis here is closed by each suffix below. STARTING WITH checks that the row's
// departure code begins with the request's code. So "69" matches a row "69003", but "69003" does
// not match a row "69". Countries are compared without regard to case.
static const QString SqlTarifDebut =
    QStringLiteral("select * from TRANSPORT_TARIFS where (ID_TRANSPORTEUR =:sIDTransporteur and R_CODE_POSTAL "
                   "STARTING WITH :sR_Code_Postal and UPPER(R_PAYS) =UPPER(:sR_Pays) ");

// A row applies when its delivery city is the requested one or the catch-all "toutes", in any
// case.
const QString TdmCalculTrans::Requetes::TarifVille =
    SqlTarifDebut + QStringLiteral("and L_DEPARTEMENT STARTING WITH :sDep and UPPER(L_Pays) =UPPER(:sL_Pays) and "
                                   "(UPPER(L_VILLE) =UPPER(:sl_Ville) or UPPER(L_VILLE) =UPPER('toutes') ))");
// Only the exact city field applies here. For "Messagerie 04" that field holds the zone name,
// which may be "toutes" itself.
const QString TdmCalculTrans::Requetes::TarifZone =
    SqlTarifDebut + QStringLiteral("and L_DEPARTEMENT STARTING WITH :sDep and UPPER(L_Pays) =UPPER(:sL_Pays) "
                                   "and (UPPER(L_VILLE) =UPPER(:sl_Ville) ))");

// The company is matched as text and the department exactly.
const QString TdmCalculTrans::Requetes::Region =
    QStringLiteral("select * from TRANSPORTEUR0_REGION where (ID_ENTREPRISES =:sID and DEP=:sDep)");

// All four values must be equal. The mountain lists are read by carrier code, not by numeric ID.
static QString sqlZone(const QString &table)
{
    return "select ID from " + table +
           " where CODE_POSTAL =:vCode_Postal and Ville=:vVille and Pays=:vPays and "
           "ID_TRANSPORTEUR=:vID_TRANSPORTEUR";
}
const QString TdmCalculTrans::Requetes::Montagne = sqlZone(QStringLiteral("TRANSPORTEUR_MONTAGNE"));
const QString TdmCalculTrans::Requetes::HauteMontagne = sqlZone(QStringLiteral("TRANSPORTEUR_HAUTE_MONTAGNE"));

namespace {

using Sql = TdmCalculTrans::Requetes;

const QString ModeleZones = QStringLiteral("Messagerie 04");

// The Currency is built from the decimal's scaled value and its scale.
Currency currencyOf(const fb::Statement &st, int column)
{
    const fb::Decimal d = st.asDecimal(column);
    return Currency::fromScaled(d.value, d.scale);
}

Currency currencyOf(const fb::Statement &st, const QString &column) { return currencyOf(st, st.columnIndex(column)); }

} // namespace

// A statement of the engine, prepared on first use and kept prepared for the next requests.
class LazyStatement
{
public:
    // The statement's SQL text serves as the prepared flag. It stays empty until the first get
    // prepares it, and close skips a statement that was never prepared.
    LazyStatement(fb::Transaction &transaction, QString sql) : statement_(transaction), sql_(std::move(sql)) {}

    fb::Statement &get()
    {
        if (statement_.sql().isEmpty())
            statement_.prepare(sql_);
        return statement_;
    }
    void close()
    {
        if (!statement_.sql().isEmpty())
            statement_.close();
    }

private:
    fb::Statement statement_;
    QString sql_;
};

// The engine's statements, on one read-committed, record-version, no-wait read transaction.
struct TdmCalculTrans::Statements {
    // The transaction is declared first. It is therefore built before, and destroyed after, the
    // statements bound to it.
    explicit Statements(fb::Database &db)
        : transaction(db, fb::ReadCommittedRead), site(transaction, Sql::Site), carrier(transaction, Sql::Transporteur),
          tarifVille(transaction, Sql::TarifVille), tarifZone(transaction, Sql::TarifZone),
          region(transaction, Sql::Region), montagne(transaction, Sql::Montagne),
          hauteMontagne(transaction, Sql::HauteMontagne)
    {
    }

    fb::Transaction transaction;
    LazyStatement site;
    LazyStatement carrier;
    LazyStatement tarifVille;
    LazyStatement tarifZone;
    LazyStatement region;
    LazyStatement montagne;
    LazyStatement hauteMontagne;
    // Column positions of the grid row (the same for both grid statements: "select *").
    std::optional<TarifColumns> columns;
};

TdmCalculTrans::TdmCalculTrans(fb::Database *database, QObject *parent) : QObject(parent), fUIBDatabase(database)
{
    setObjectName(QStringLiteral("DmCalculTrans"));
}

TdmCalculTrans::~TdmCalculTrans() = default;

void TdmCalculTrans::SetUIBDatabase(fb::Database *database)
{
    // Passing the same database changes nothing. For a new one, the statements and the references
    // are dropped, because they belong to the old database. Both are rebuilt on next use.
    if (database == fUIBDatabase)
        return;
    releaseStatements();
    fReferences.reset();
    fUIBDatabase = database;
}

void TdmCalculTrans::ChargerReferences(const QList<int> &sites, const QList<Origine> &origines,
                                       const QStringList &transporteurs)
{
    // The current delivery postal code, city and country are read here, so they must be set before
    // this call.
    fReferences = References::read(statements().transaction, L_Code_Postal, L_Ville, L_Pays, sites, origines,
                                   transporteurs);
}

void TdmCalculTrans::OublierReferences() { fReferences.reset(); }

const TdmCalculTrans::References *TdmCalculTrans::referencesForRequest() const
{
    // The references are used only when they report that they cover the current request. Otherwise
    // each lookup queries the database.
    return fReferences && fReferences->covers(*this) ? fReferences.get() : nullptr;
}

TdmCalculTrans::Site TdmCalculTrans::SiteFrom(const fb::Statement &s)
{
    Site site;
    site.found = true;
    site.NOM = s.asString(QStringLiteral("NOM"));
    site.DEPARTEMENT = s.asString(QStringLiteral("DEPARTEMENT"));
    site.ID_COURANT = s.asString(QStringLiteral("ID_COURANT"));
    return site;
}

TdmCalculTrans::Carrier TdmCalculTrans::CarrierFrom(const fb::Statement &c)
{
    Carrier carrier;
    carrier.found = true;
    carrier.ID = c.asInteger(QStringLiteral("ID"));
    carrier.ID_COURANT = c.asString(QStringLiteral("ID_COURANT"));
    carrier.NOM = c.asString(QStringLiteral("NOM"));
    // With no TRANSPORTEURS0 row, T_MODELE stays unset and the charges keep their defaults.
    // priceCurrentRow then reports a missing tariff model.
    if (c.isNull(QStringLiteral("T_ID")))
        return carrier;
    carrier.T_MODELE = c.asString(QStringLiteral("T_MODELE"));
    pricing::CarrierCharges &charges = carrier.charges;
    // Of the charges, only the fraction is checked for null here.
    if (!c.isNull(QStringLiteral("T_C_REMBOURSEMENT_FRACTION")))
        charges.T_C_REMBOURSEMENT_FRACTION = currencyOf(c, QStringLiteral("T_C_REMBOURSEMENT_FRACTION"));
    charges.T_C_REMBOURSEMENT_VARIABLE = currencyOf(c, QStringLiteral("T_C_REMBOURSEMENT_VARIABLE"));
    charges.T_C_REMBOURSEMENT_FIXE = currencyOf(c, QStringLiteral("T_C_REMBOURSEMENT_FIXE"));
    charges.T_AUGMENTATION = currencyOf(c, QStringLiteral("T_AUGMENTATION"));
    charges.T_TIMBRE = currencyOf(c, QStringLiteral("T_TIMBRE"));
    charges.T_MAJO_CARBURANT = currencyOf(c, QStringLiteral("T_MAJO_CARBURANT"));
    charges.T_REGION_PARISIENNE = currencyOf(c, QStringLiteral("T_REGION_PARISIENNE"));
    return carrier;
}

TdmCalculTrans::TarifColumns TdmCalculTrans::TarifColumnsOf(const fb::Statement &q)
{
    TarifColumns columns;
    columns.departement = q.columnIndex(QStringLiteral("L_DEPARTEMENT"));
    // One index is kept per price column, in TarifColumnName order. TarifFrom then reads each
    // price by position instead of by name.
    for (int i = 0; i < pricing::TarifColumnCount; ++i)
        columns.prices[std::size_t(i)] = q.columnIndex(pricing::TarifColumnName(i));
    return columns;
}

pricing::TarifRow TdmCalculTrans::TarifFrom(const fb::Statement &q, const TarifColumns &columns)
{
    pricing::TarifRow row;
    row.L_DEPARTEMENT = q.asString(columns.departement);
    for (int i = 0; i < pricing::TarifColumnCount; ++i)
        row.P[std::size_t(i)] = currencyOf(q, columns.prices[std::size_t(i)]);
    return row;
}

void TdmCalculTrans::releaseStatements() { fStatements.reset(); }

TdmCalculTrans::Statements &TdmCalculTrans::statements()
{
    if (!fUIBDatabase)
        throw platform::Error(QStringLiteral("DmCalculTrans : aucune base de données"));
    // The statements are created on the first call and kept, so later requests reuse the prepared
    // queries. Without a database this throws platform::Error.
    if (!fStatements)
        fStatements = std::make_unique<Statements>(*fUIBDatabase);
    return *fStatements;
}

void TdmCalculTrans::DefineResultFields(platform::RecordSet &result)
{
    // These names must match the fields that FiltreCalcul, runModel and CalculCommun write.
    result.addField(QStringLiteral("Site"), platform::FieldType::String, 50);
    // as long as a carrier's name (T_NOM): "Palettes Express Lyonnais" whole
    result.addField(QStringLiteral("Transporteur"), platform::FieldType::String, 30);
    result.addField(QStringLiteral("PrixTHT"), platform::FieldType::Currency);
    result.addField(QStringLiteral("Détails"), platform::FieldType::String, DetailsWidth);
}

void TdmCalculTrans::aCalerSitesTrans()
{
    const References *known = referencesForRequest();
    // The references are used only when both the site map and the carrier map are loaded. Carriers
    // are looked up by their code, passed through CodeCompare.
    if (known && known->sites && known->carriers) {
        fSite = known->sites->value(ID_Sites);
        fCarrier = known->carriers->value(CodeCompare(ID_tranporteurs));
        return;
    }
    Statements &st = statements();

    // Each result is reset first, so a fetch that finds nothing leaves found false.
    // priceCurrentRow reports that as an unknown carrier.
    fSite = Site();
    fb::Statement &s = st.site.get();
    s.setInteger(QStringLiteral("sID_Sites"), ID_Sites);
    s.execute();
    if (s.fetch())
        fSite = SiteFrom(s);

    fCarrier = Carrier();
    fb::Statement &c = st.carrier.get();
    c.setString(QStringLiteral("sID_tranporteurs"), ID_tranporteurs);
    c.execute();
    if (c.fetch())
        fCarrier = CarrierFrom(c);
}

void TdmCalculTrans::aEquiPlancher() { PlancherMini = tarifs::PlancherMiniPour(Poids); }

void TdmCalculTrans::aFermerQuery()
{
    // Only these four statements are left open after their fetch. The region and mountain lookups
    // close their own statements right after fetching.
    if (!fStatements)
        return;
    fStatements->site.close();
    fStatements->carrier.close();
    fStatements->tarifVille.close();
    fStatements->tarifZone.close();
}

// "Montagne" or "Haute montagne" when the carrier lists the destination in its mountain tables, else "toutes".
// A failing lookup is shown and the zone found so far is kept.
QString TdmCalculTrans::zoneMessagerie04()
{
    // The cached path checks high mountain first, matching the query path, where the high-mountain
    // result overrides the mountain one.
    if (const References *known = referencesForRequest(); known && known->montagne && known->hauteMontagne) {
        const QString code = CodeCompare(fCarrier.ID_COURANT);
        return known->hauteMontagne->contains(code) ? QStringLiteral("Haute montagne")
               : known->montagne->contains(code)    ? QStringLiteral("Montagne")
                                                    : QStringLiteral("toutes");
    }
    Statements &st = statements();
    QString zone;
    const auto listed = [&](LazyStatement &lazy) {
        fb::Statement &q = lazy.get();
        q.setString(QStringLiteral("vCode_Postal"), L_Code_Postal);
        q.setString(QStringLiteral("vVille"), L_Ville);
        q.setString(QStringLiteral("vPays"), L_Pays);
        q.setString(QStringLiteral("vID_TRANSPORTEUR"), fCarrier.ID_COURANT);
        q.execute();
        const bool found = q.fetch();
        q.close();
        return found;
    };
    try {
        // Both tables are always checked. A destination listed in both ends up as "Haute
        // montagne", and one listed in neither gives "toutes".
        if (listed(st.montagne))
            zone = QStringLiteral("Montagne");
        if (listed(st.hauteMontagne))
            zone = QStringLiteral("Haute montagne");
    } catch (const fb::Error &e) {
        platform::ShowError("DmCalculTrans, FiltreCalcul " + e.message());
    }
    return zone.isEmpty() ? QStringLiteral("toutes") : zone;
}

// Reads the first applicable grid row into fTarif; false when no row applies.
bool TdmCalculTrans::findTarif(const QString &ville)
{
    // Zone models look up the row by zone name with TarifZone. Every other model uses TarifVille,
    // which also accepts "toutes".
    const bool zone = fCarrier.T_MODELE == ModeleZones;
    if (const References *known = referencesForRequest(); known && known->grids) {
        const pricing::TarifRow *row = known->tarif(fCarrier.ID_COURANT, R_Code_Postal, R_Pays, ville, zone);
        if (row)
            fTarif = *row;
        return row != nullptr;
    }
    Statements &st = statements();
    fb::Statement &q = (zone ? st.tarifZone : st.tarifVille).get();
    q.setString(QStringLiteral("sIDTransporteur"), fCarrier.ID_COURANT);
    q.setString(QStringLiteral("sR_Code_Postal"), R_Code_Postal);
    q.setString(QStringLiteral("sR_Pays"), R_Pays);
    q.setString(QStringLiteral("sL_Pays"), L_Pays);
    q.setString(QStringLiteral("sl_Ville"), ville);
    q.setString(QStringLiteral("sDep"), fDep);
    q.execute();
    // Only the first row fetched is used.
    if (!q.fetch())
        return false;
    // The column positions are worked out from the first row found, then reused until the
    // statements are released.
    if (!st.columns)
        st.columns = TarifColumnsOf(q);
    fTarif = TarifFrom(q, *st.columns);
    return true;
}

// True when the delivery department is in the carrier's region list (kept by numeric company identifier).
bool TdmCalculTrans::inRegion()
{
    if (const References *known = referencesForRequest(); known && known->regions)
        return !known->regions->value(QString::number(fCarrier.ID)).isEmpty();
    fb::Statement &q = statements().region.get();
    q.setString(QStringLiteral("sID"), QString::number(fCarrier.ID));
    q.setString(QStringLiteral("sDep"), fDep);
    q.execute();
    // A fetched row with an empty DEP does not count as a match.
    const bool found = q.fetch() && !q.asString(QStringLiteral("DEP")).isEmpty();
    q.close();
    return found;
}

void TdmCalculTrans::FiltreCalcul(platform::RecordSet &result)
{
    // The department is the first two characters of the delivery postal code, so "69003" gives
    // "69". The grid queries use it as a prefix and the region query as an exact match.
    fDep = L_Code_Postal.left(2);
    fHasTarif = false;
    fRaison.clear();
    // The requested weight, parcel count and floor are kept so that the reasons quote the
    // request's values.
    fPoidsDemande = Poids;
    fColisDemande = colis;
    fPlancherDemande = Plancher;
    try {
        aCalerSitesTrans();
        result.append();
        result.field(QStringLiteral("Site")).setAsString(fSite.NOM);
        result.field(QStringLiteral("Transporteur")).setAsString(fCarrier.NOM);
        priceCurrentRow(result);
        const platform::Field &price = result.field(QStringLiteral("PrixTHT"));
        // A posted row with a null or non-positive price, and no reason yet, gets a general
        // reason. The row is still posted.
        if (fRaison.isEmpty() && (price.isNull() || price.asCurrency() <= Currency()))
            fRaison = QStringLiteral("le tarif de ce transporteur ne donne aucun prix pour cet envoi");
        result.post();
        aFermerQuery();
    } catch (...) {
        // Leave nothing half-built in the caller's set: drop the row, close the queries, report the error.
        if (result.isEditing())
            result.cancel();
        // An error from closing is swallowed, so that the rethrow carries the first failure.
        try {
            aFermerQuery();
        } catch (const std::exception &) {
            // the original error is the one to report
        }
        throw;
    }
}

void TdmCalculTrans::priceCurrentRow(platform::RecordSet &result)
{
    // The checks run in this order: unknown carrier, no tariff model, no grid row, model not
    // applicable. The first one that fails sets fRaison and ends the pricing.
    if (!fCarrier.found) {
        fRaison = QStringLiteral("transporteur inconnu (code « %1 »)").arg(ID_tranporteurs);
        return;
    }
    if (!fCarrier.T_MODELE || fCarrier.T_MODELE->trimmed().isEmpty()) { // no TRANSPORTEURS0 row: no price
        fRaison = QStringLiteral("aucun modèle de tarif pour ce transporteur");
        return;
    }
    const QString &modele = *fCarrier.T_MODELE;
    // For "Messagerie 04" the zone name stands in for the city in the grid lookup.
    const QString ville = modele == ModeleZones ? zoneMessagerie04() : L_Ville;
    fHasTarif = findTarif(ville);
    if (!fHasTarif) {
        fRaison = raisonSansTarif(ville);
        return;
    }
    const tarifs::Calculation calculation = tarifs::Dispatch(modele, *this);
    // An empty calculation means the model refuses this consignment. The reason quotes the parcel
    // count and the weight, rounded to whole kilograms.
    if (!calculation) {
        fRaison = QStringLiteral("le modèle de tarif « %1 » de ce transporteur ne s'applique pas à cet envoi (%2 "
                                 "palette(s)/colis, %3 kg)")
                      .arg(modele)
                      .arg(fColisDemande)
                      .arg(platform::frenchLocale().toString(fPoidsDemande, 'f', 0));
        return;
    }
    runModel(calculation, result);
}

void TdmCalculTrans::runModel(tarifs::Calculation calculation, platform::RecordSet &result)
{
    platform::Field &details = result.field(QStringLiteral("Détails"));
    // The calculation works on the member detail. It is seeded from the field and written back
    // afterwards, whether or not a price came out.
    detail = details.asString();
    const bool priced = calculation(fTarif, *this);
    details.setAsString(detail);
    // Only a priced model goes on to the common charges. Otherwise the reason names the band that
    // is missing.
    if (priced)
        CalculCommun(result);
    else
        fRaison = raisonHorsTranches();
}

// No grid row applies: is it the departure, the department or the city (the zone) that no row names?
QString TdmCalculTrans::raisonSansTarif(const QString &ville)
{
    const QString fromDeparture = QStringLiteral(
        "select first 1 ID from TRANSPORT_TARIFS where ID_TRANSPORTEUR = :sIDTransporteur and R_CODE_POSTAL "
        "STARTING WITH :sR_Code_Postal and UPPER(R_PAYS) = UPPER(:sR_Pays)");
    const References *known = referencesForRequest();
    // A null department asks only whether the carrier has rows from the departure. Any other value
    // also filters by department and delivery country. The references answer when they can; when
    // they give no answer, a one-off statement is run on the shared transaction.
    const auto rowsFor = [&](const QString &dep) {
        if (known) {
            const std::optional<bool> found =
                dep.isNull() ? known->hasRowsFrom(statements().transaction, fCarrier.ID_COURANT, R_Code_Postal, R_Pays)
                             : known->hasRowsToDepartment(fCarrier.ID_COURANT, R_Code_Postal, R_Pays);
            if (found)
                return *found;
        }
        fb::Statement q(statements().transaction,
                        dep.isNull() ? fromDeparture
                                     : fromDeparture + QStringLiteral(" and L_DEPARTEMENT STARTING WITH :sDep and "
                                                                      "UPPER(L_PAYS) = UPPER(:sL_Pays)"));
        q.setString(QStringLiteral("sIDTransporteur"), fCarrier.ID_COURANT);
        q.setString(QStringLiteral("sR_Code_Postal"), R_Code_Postal);
        q.setString(QStringLiteral("sR_Pays"), R_Pays);
        if (!dep.isNull()) {
            q.setString(QStringLiteral("sDep"), dep);
            q.setString(QStringLiteral("sL_Pays"), L_Pays);
        }
        q.execute();
        return q.fetch();
    };
    // The checks narrow the failure step by step: departure code, rows from the departure,
    // delivery code, rows for the department, and finally the city or zone. The first check that
    // fails names the reason.
    if (R_Code_Postal.trimmed().isEmpty())
        return QStringLiteral("la ramasse n'a pas de code postal");
    if (!rowsFor(QString()))
        return QStringLiteral("aucun tarif de ce transporteur au départ de %1 (%2)").arg(R_Code_Postal, R_Pays);
    if (L_Code_Postal.trimmed().isEmpty())
        return QStringLiteral("la livraison n'a pas de code postal");
    // An empty string keeps the department branch even when fDep is null. STARTING WITH '' then
    // matches every department.
    if (!rowsFor(fDep.isNull() ? QStringLiteral("") : fDep))
        return QStringLiteral("aucun tarif de ce transporteur pour le département %1 (%2)").arg(fDep, L_Pays);
    if (fCarrier.T_MODELE == ModeleZones)
        return QStringLiteral("aucun tarif de ce transporteur pour la zone « %1 » du département %2").arg(ville, fDep);
    return QStringLiteral("aucun tarif de ce transporteur pour la ville « %1 » du département %2").arg(ville, fDep);
}

// The grid row applies but none of its bands covers the consignment.
QString TdmCalculTrans::raisonHorsTranches() const
{
    const QString modele = fCarrier.T_MODELE.value_or(QString());
    // The model name decides the message. "Plancher" is tested first, so a name containing both
    // words gets the floor message. The floor is the larger of the requested and the current
    // value, with one decimal in French format, so 2.5 shows as "2,5".
    if (modele.contains(QStringLiteral("Plancher")))
        return QStringLiteral("aucun tarif de ce transporteur pour ce plancher (%1 m)")
            .arg(platform::frenchLocale().toString(qMax(fPlancherDemande, Plancher), 'f', 1));
    if (modele.contains(QStringLiteral("Palettes")))
        return QStringLiteral("aucun tarif de ce transporteur pour ce nombre de palettes (%1)").arg(fColisDemande);
    return QStringLiteral("aucun tarif de ce transporteur pour ce poids (%1 kg)")
        .arg(platform::frenchLocale().toString(fPoidsDemande, 'f', 0));
}

void TdmCalculTrans::CalculCommun(platform::RecordSet &result)
{
    platform::Field &details = result.field(QStringLiteral("Détails"));
    detail = details.asString();
    // The region check runs only here, so only consignments that a model has priced reach it. Its
    // result is passed to the common charges.
    tarifs::CalculCommun(fCarrier.charges, inRegion(), *this);
    details.setAsString(detail);
    result.field(QStringLiteral("PrixTHT")).setAsCurrency(prix);
}

// Each wrapper runs one fixed model through runModel, without Dispatch or findTarif. fTarif must
// therefore already hold the grid row.
void TdmCalculTrans::CalcMethodeMess01(platform::RecordSet &result) { runModel(tarifs::CalcMethodeMess01, result); }
void TdmCalculTrans::CalcMethodeMess02(platform::RecordSet &result) { runModel(tarifs::CalcMethodeMess02, result); }
void TdmCalculTrans::CalcMethodeMess03(platform::RecordSet &result) { runModel(tarifs::CalcMethodeMess03, result); }
void TdmCalculTrans::CalcMethodeMess04(platform::RecordSet &result) { runModel(tarifs::CalcMethodeMess04, result); }
void TdmCalculTrans::CalcMethodePalettes(platform::RecordSet &result)
{
    runModel(tarifs::CalcMethodePalettes, result);
}
void TdmCalculTrans::CalcMethodePlancher(platform::RecordSet &result)
{
    runModel(tarifs::CalcMethodePlancher, result);
}
void TdmCalculTrans::CalcRegional(platform::RecordSet &result) { runModel(tarifs::CalcRegional, result); }
void TdmCalculTrans::CalcMethodeCEE(platform::RecordSet &result) { runModel(tarifs::CalcMethodeCEE, result); }
void TdmCalculTrans::CalcMethodeUPSDocs(platform::RecordSet &result) { runModel(tarifs::CalcMethodeUPSDocs, result); }
void TdmCalculTrans::CalcMethodeUPS(platform::RecordSet &result) { runModel(tarifs::CalcMethodeUPS, result); }
void TdmCalculTrans::CalcMethodeUPSMonoColis(platform::RecordSet &result)
{
    runModel(tarifs::CalcMethodeUPSMonoColis, result);
}
void TdmCalculTrans::CalcMethodeUPSMultiColis(platform::RecordSet &result)
{
    runModel(tarifs::CalcMethodeUPSMultiColis, result);
}
void TdmCalculTrans::PetitsColis(platform::RecordSet &result) { runModel(tarifs::PetitsColis, result); }
