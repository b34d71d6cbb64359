/*
 * Turns a typed price request into prices per departure site and carrier. LireSaisiePrix checks
 * the typed text and fills a DemandePrix. PreparerResultatPrix sets up the result record set.
 * PrixParSiteEtTransporteur fills that set by running the engine once for each site and carrier,
 * and LignesPrix turns its rows into text. The database readers each open their own read-committed
 * transaction and commit it once the rows are fetched.
 */
#include "pricing/CalculPrixSites.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/TdmCalculTrans.h"

#include <climits>

using platform::Currency;

namespace pricing {

QList<SiteDepart> ListeSitesDepart(fb::Database &database)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    // Every company in the category 'Sites', in identifier order.
    fb::Statement st(transaction, QStringLiteral("select E.ID, E.NOM, E.CODE_POSTAL, E.PAYS from ENTREPRISES E join "
                                                 "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID where "
                                                 "C.CATEGORIES = 'Sites' order by E.ID"));
    st.execute();
    QList<SiteDepart> sites;
    while (st.fetch())
        sites.append({st.asInteger(0), st.asString(1), st.asString(2), st.asString(3)});
    transaction.commit();
    return sites;
}

// nullopt when the identifier is not a company in 'Sites'. Otherwise only the first address by
// A.ID is read, and its DEPARTEMENT goes into the third member.
std::optional<SiteDepart> SiteDepartAdresse(fb::Database &database, int idSite)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    // the user's site is a company: its identifier is the company's, the address is its first one
    fb::Statement st(transaction,
                     QStringLiteral("select E.ID,A.NOM,A.DEPARTEMENT, A.PAYS, C.ID_COURANT from ENTREPRISES_ADRESSES A "
                                    "join ENTREPRISES E on A.ID_ENTREPRISES = E.ID join ENTREPRISES_CATEGORIES C on "
                                    "C.ID_ENTREPRISES = E.ID where E.ID=:sID_Sites and C.CATEGORIES = 'Sites' "
                                    "order by A.ID"));
    st.setInteger(QStringLiteral("sID_Sites"), idSite);
    st.execute();
    std::optional<SiteDepart> site;
    if (st.fetch())
        site = SiteDepart{st.asInteger(0), st.asString(1), st.asString(2), st.asString(3)};
    transaction.commit();
    return site;
}

// Weights must stay under refuseDes: below 25001 here, below 25000 for the decision aid.
LimitePoids LimiteCalculateur() { return {25001, QStringLiteral("Mettez un poids inférieur à 25001")}; }
LimitePoids LimiteAideDecision() { return {25000, QStringLiteral("Mettez un poids inférieur à 25000")}; }

Currency AuDixiemeSuperieur(Currency length)
{
    const qint64 tenth = Currency::Scale / 10;
    qint64 raw = length.raw();
    // The remainder is made non-negative, so values always round up toward the next tenth: 1.23
    // gives 1.3 and -1.23 gives -1.2. Exact tenths do not change.
    const qint64 rest = ((raw % tenth) + tenth) % tenth;
    if (rest != 0)
        raw += tenth - rest;
    return Currency::fromRaw(raw);
}

namespace {

bool wholeNumber(const QString &text, int &value)
{
    const std::optional<Currency> number = Currency::tryParse(text);
    // Only exact whole values pass: "12,5" is refused. value is left as it was on any failure.
    if (!number || number->raw() % Currency::Scale != 0)
        return false;
    const qint64 units = number->raw() / Currency::Scale;
    // Values outside int's range are refused rather than wrapped.
    if (units < INT_MIN || units > INT_MAX)
        return false;
    value = int(units);
    return true;
}

} // namespace

ControleSaisie LireSaisiePrix(const SaisiePrix &saisie, const LimitePoids &limite)
{
    ControleSaisie controle;
    // Each refusal returns a copy of controle carrying the reason, along with whatever demande
    // members were already filled.
    auto refuse = [&](SaisieRefusee::Champ champ, const QString &message) {
        controle.refus = SaisieRefusee{champ, message};
        return controle;
    };
    DemandePrix &d = controle.demande;

    const std::optional<Currency> poids = Currency::tryParse(saisie.poids);
    if (!poids)
        return refuse(SaisieRefusee::Poids,
                      QStringLiteral("Le poids « %1 » n'est pas un nombre").arg(saisie.poids.trimmed()));
    // Zero passes; only negative weights are refused.
    if (poids->isNegative())
        return refuse(SaisieRefusee::Poids, QStringLiteral("Le poids ne peux pas être null"));
    if (*poids >= Currency::fromUnits(limite.refuseDes))
        return refuse(SaisieRefusee::Poids, limite.message);

    const std::optional<Currency> plancher = Currency::tryParse(saisie.plancher);
    if (!plancher)
        return refuse(SaisieRefusee::Plancher,
                      QStringLiteral("La valeur de plancher « %1 » n'est pas un nombre").arg(saisie.plancher.trimmed()));
    // The floor is compared before it is rounded up to a tenth.
    if (*plancher > PlancherMaximum)
        return refuse(SaisieRefusee::Plancher, QStringLiteral("Mettez une valeur de plancher <=13,4"));
    if (plancher->isNegative())
        return refuse(SaisieRefusee::Plancher, QStringLiteral("La valeur de plancher ne peut pas être négative"));
    d.plancher = AuDixiemeSuperieur(*plancher);
    // The rounded floor is written back with the separator the user typed: '.' if the input had
    // one, ',' otherwise.
    const QChar separator = saisie.plancher.contains(QLatin1Char('.')) ? QLatin1Char('.') : QLatin1Char(',');
    d.plancherSaisi = d.plancher.toPlainString(separator);

    // A fractional weight passes the checks above and is refused only here, after the floor is
    // set.
    if (!wholeNumber(saisie.poids, d.poids))
        return refuse(SaisieRefusee::Poids, QStringLiteral("Le poids doit être un nombre entier de kilogrammes : « %1 »")
                                                .arg(saisie.poids.trimmed()));
    if (!wholeNumber(saisie.colis, d.colis))
        return refuse(SaisieRefusee::Colis,
                      QStringLiteral("Le nombre de palettes ou colis doit être un nombre entier : « %1 »")
                          .arg(saisie.colis.trimmed()));
    const std::optional<Currency> remboursement =
        saisie.remboursement.trimmed().isEmpty() ? std::optional<Currency>(Currency()) : Currency::tryParse(saisie.remboursement);
    if (!remboursement)
        return refuse(SaisieRefusee::Remboursement, QStringLiteral("Le montant du remboursement « %1 » est incorrect")
                                                        .arg(saisie.remboursement.trimmed()));
    d.remboursement = *remboursement;
    d.L_Code_Postal = saisie.codePostal.trimmed();
    d.L_Ville = saisie.ville.trimmed();
    d.L_Pays = saisie.pays.trimmed();
    return controle;
}

void PreparerResultatPrix(platform::RecordSet &result)
{
    TdmCalculTrans::DefineResultFields(result);
    result.field(QStringLiteral("PrixTHT")).setDisplayFormat(QStringLiteral("0.00"));
    // Rows with a null or zero price are hidden.
    result.setFilter(QStringLiteral("PrixTHT>0"));
    result.setFiltered(true);
    // The index is added before open and selected after it, so rows are read in PrixTHT order.
    result.addIndex(QStringLiteral("PrixTHT__IdxA"), QStringLiteral("PrixTHT"));
    result.open();
    result.setIndexName(QStringLiteral("PrixTHT__IdxA"));
}

int PrixParSiteEtTransporteur(TdmCalculTrans &engine, const QList<SiteDepart> &sites,
                              const QList<TransporteurFavori> &carriers, const DemandePrix &demande,
                              platform::RecordSet &result, QString *plancherMini, QList<SansPrix> *sansPrix)
{
    int requests = 0;
    // One request per site and carrier pair: 3 sites and 4 carriers give 12.
    for (const SiteDepart &site : sites) {
        for (const TransporteurFavori &carrier : carriers) {
            // every request starts from a cleared one: the engine moves the weight and the floor as it works
            engine.clearRequest();
            engine.L_Code_Postal = demande.L_Code_Postal;
            engine.L_Ville = demande.L_Ville;
            engine.L_Pays = demande.L_Pays;
            engine.Remboursement = demande.remboursement;
            engine.ID_Sites = site.ID;
            engine.R_Code_Postal = site.CODE_POSTAL;
            engine.R_Pays = site.PAYS;
            engine.ID_tranporteurs = carrier.ID_COURANT;
            engine.colis = demande.colis;
            engine.Poids = demande.poids;
            engine.Plancher = demande.plancher.toDouble();
            engine.aEquiPlancher();
            // Overwritten on each request, so it ends with the last pair's value.
            if (plancherMini)
                *plancherMini = engine.PlancherMini;
            engine.FiltreCalcul(result);
            ++requests;
            if (sansPrix && !engine.raisonSansPrix().isEmpty())
                sansPrix->append({engine.site().found ? engine.site().NOM : site.NOM,
                                  engine.carrier().found ? engine.carrier().NOM : carrier.NOM,
                                  engine.raisonSansPrix()});
        }
    }
    return requests;
}

QString TexteSansPrix(const SansPrix &sansPrix)
{
    QStringList who;
    // Blank names are skipped: a blank site with carrier "X" gives "X : " followed by the reason.
    for (const QString &name : {sansPrix.site.trimmed(), sansPrix.transporteur.trimmed()})
        if (!name.isEmpty())
            who << name;
    return who.join(QStringLiteral(" / ")) + QStringLiteral(" : ") + sansPrix.raison;
}

QString LignePrix(const platform::RecordSet &result)
{
    const platform::Field &price = result.field(QStringLiteral("PrixTHT"));
    // One tab-separated row: site, carrier, price with 4 decimals and '.', details. A null price
    // leaves its column empty.
    return result.field(QStringLiteral("Site")).asString() + QLatin1Char('\t') +
           result.field(QStringLiteral("Transporteur")).asString() + QLatin1Char('\t') +
           (price.isNull() ? QString() : price.asCurrency().toString(4, QLatin1Char('.'))) + QLatin1Char('\t') +
           result.field(QStringLiteral("Détails")).asString();
}

QStringList LignesPrix(platform::RecordSet &result)
{
    QStringList lines;
    // Moves the cursor to the first row and leaves it at the end.
    for (result.first(); !result.eof(); result.next())
        lines << LignePrix(result);
    return lines;
}

} // namespace pricing
