// cadrelle-cli price: asks the price engine what one carrier, or every favourite carrier, charges for one
// consignment, and prints one tab-separated line per carrier: Site, Transporteur, PrixTHT, Détails (with
// --header, these names first). An unknown site or carrier code is an error (status 2); a country that no tariff
// knows is only warned about, since the engine then finds no price; every carrier without a price is told on the
// error output with the reason, in both forms.
#include "CliCommand.h"

#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "platform/money/Currency.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/PricingDirectory.h"
#include "pricing/TdmCalculTrans.h"
#include "pricing/TransporteursFavoris.h"

#include <cmath>

namespace {

// One text serves both the usage message and the command's registration. "all" is accepted for
// both --site and --carrier.
const QString Usage = QStringLiteral(
    "price BASE --site ID|all --carrier CODE|all --from-cp CP --from-country PAYS --to-cp CP --to-city VILLE "
    "--to-country PAYS --weight KG --parcels N [--floor M] [--cod MONTANT] [--header] "
    "[--user NOM --password MOT_DE_PASSE]");

// The heaviest consignment priced (kg).
constexpr double MaxWeight = 30000;

// isNull, not isEmpty, is tested, so only an absent option is refused here. A value given as an
// empty string passes.
QString required(const QStringList &args, const QString &name)
{
    const QString value = cliOption(args, name);
    if (value.isNull())
        throw CliRefusal("option " + name + " manquante");
    return value;
}

// A decimal number from 0 to `max`.
double decimalOption(const QStringList &args, const QString &name, const QString &fallback, double max)
{
    // The fallback stands in when the option is absent. For --weight the fallback is the required
    // value itself, so a missing weight is refused earlier.
    const QString given = cliOption(args, name, fallback);
    // A comma is read as the decimal point, so "12,5" gives 12.5.
    const QString text = QString(given).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw CliRefusal("valeur incorrecte pour " + name + " : " + given);
    if (value < 0)
        throw CliRefusal(name + " ne peut pas être négatif : " + given);
    if (value > max)
        throw CliRefusal(QStringLiteral("%1 : %2 au plus (%3 donné)").arg(name).arg(max, 0, 'f', 0).arg(given));
    return value;
}

int integerOption(const QStringList &args, const QString &name, bool allowNegative = false)
{
    bool ok = false;
    // Going through required means an absent option is refused before any parsing.
    const int value = required(args, name).trimmed().toInt(&ok);
    if (!ok)
        throw CliRefusal("nombre entier attendu pour " + name + " : " + cliOption(args, name));
    if (value < 0 && !allowNegative)
        throw CliRefusal(name + " ne peut pas être négatif : " + cliOption(args, name));
    return value;
}

platform::Currency amountOption(const QStringList &args, const QString &name)
{
    // An absent option reads as "0", so no --cod means a zero amount.
    const QString given = cliOption(args, name, "0");
    platform::Currency amount;
    try {
        amount = platform::Currency::parse(given);
    } catch (const std::exception &) {
        // Any exception from parse becomes a refusal that quotes the text as given.
        throw CliRefusal("montant incorrect pour " + name + " : " + given);
    }
    if (amount < platform::Currency())
        throw CliRefusal(name + " ne peut pas être négatif : " + given);
    return amount;
}

// The request, set again before every carrier: the engine moves the weight and the floor length as it works.
struct Request {
    int site = 0;
    QString fromCp, fromCountry, toCp, toCity, toCountry;
    double weight = 0;
    int parcels = 0;
    double floor = 0;
    platform::Currency cod;

    void applyTo(TdmCalculTrans &engine, const QString &carrier) const
    {
        // The request is cleared before each field is set, so a carrier never inherits values left
        // by the previous carrier's calculation.
        engine.clearRequest();
        engine.ID_Sites = site;
        engine.ID_tranporteurs = carrier;
        engine.R_Code_Postal = fromCp;
        engine.R_Pays = fromCountry;
        engine.L_Code_Postal = toCp;
        engine.L_Ville = toCity;
        engine.L_Pays = toCountry;
        engine.Poids = weight;
        engine.colis = parcels;
        engine.Plancher = floor;
        engine.Remboursement = cod;
    }
};

// Options are read in this order, and the first bad one throws. For example, a bad --site is
// reported even when --weight is also wrong.
Request readRequest(const QStringList &args)
{
    Request r;
    r.site = integerOption(args, "--site", true);
    r.fromCp = required(args, "--from-cp");
    r.fromCountry = required(args, "--from-country");
    r.toCp = required(args, "--to-cp");
    r.toCity = required(args, "--to-city");
    r.toCountry = required(args, "--to-country");
    // --weight is mandatory and capped at MaxWeight, while --floor below defaults to 0 and is
    // capped at a million.
    r.weight = decimalOption(args, "--weight", required(args, "--weight"), MaxWeight);
    r.parcels = integerOption(args, "--parcels");
    r.floor = decimalOption(args, "--floor", "0", 1e6);
    r.cod = amountOption(args, "--cod");
    return r;
}

// Raised for a site or carrier the database does not know: the command ends with status 2.
struct UnknownReference {
    QString text;
};

void checkSite(fb::Database &database, int site)
{
    // The site is searched by identifier in the full site list, one entry at a time.
    for (const pricing::SiteEntry &entry : pricing::ListeSites(database))
        if (entry.ID == site)
            return;
    throw UnknownReference{QStringLiteral("site inconnu : %1 (la commande « cadrelle-cli sites BASE » donne les "
                                          "identifiants des sites)")
                               .arg(site)};
}

// The carrier of a code; a carrier's name given instead of its code is told with the code to use.
void checkCarrier(fb::Database &database, const QString &code)
{
    const QList<pricing::CarrierEntry> carriers = pricing::ListeTransporteurs(database, true);
    for (const pricing::CarrierEntry &carrier : carriers)
        if (carrier.ID_COURANT == code.trimmed())
            return;
    // Names are tried only after no code matched, trimmed and ignoring case. For example,
    // "--carrier dupont" against a carrier named "Dupont " is refused with that carrier's code.
    for (const pricing::CarrierEntry &carrier : carriers)
        if (carrier.NOM.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            throw UnknownReference{QStringLiteral("transporteur inconnu : « %1 » est le nom d'un transporteur, "
                                                  "--carrier attend son code : %2")
                                       .arg(code, carrier.ID_COURANT)};
    throw UnknownReference{QStringLiteral("transporteur inconnu : « %1 » (la commande « cadrelle-cli carriers BASE "
                                          "--all » donne les codes des transporteurs)")
                               .arg(code)};
}

// A country that no tariff grid names finds no price: say so rather than print empty prices.
void warnOnUnknownCountry(fb::Database &database, const QString &country, bool departure, QTextStream &err)
{
    const QStringList known = pricing::PaysDesTarifs(database, departure);
    // No warning is given when no tariff names any country at all, nor when the trimmed country
    // matches one of them ignoring case.
    if (known.isEmpty() || known.contains(country.trimmed(), Qt::CaseInsensitive))
        return;
    err << "attention : le pays " << (departure ? "de départ" : "de destination") << " « " << country
        << " » ne figure dans aucun tarif (pays des tarifs : " << known.join(QStringLiteral(", ")) << ")"
        << Qt::endl;
}

void printRow(const platform::RecordSet &result, QTextStream &out)
{
    // A null price prints as an empty field. Any other price prints with four decimals and a dot
    // separator.
    const platform::Field &price = result.field("PrixTHT");
    out << result.field("Site").asString() << '\t' << result.field("Transporteur").asString() << '\t'
        << (price.isNull() ? QString() : price.asCurrency().toString(4, QLatin1Char('.'))) << '\t'
        << result.field("Détails").asString() << Qt::endl;
}

// --site all: the price calculator's request, from every site (--from-cp and --from-country are the sites'), with
// its checks and its floor rounding; one line per priced pair, in the calculator's order (cheapest first).
// Why a site and carrier got no price goes to the error output, so that an empty price is never left unexplained.
void warnWithoutPrice(const pricing::SansPrix &sansPrix, QTextStream &err)
{
    err << "pas de prix : " << pricing::TexteSansPrix(sansPrix) << Qt::endl;
}

// Every input is kept as text and checked by LireSaisiePrix against the calculator's limits, not
// by the option readers above. --from-cp and --from-country are never read, since departures come
// from the sites.
int runAllSites(const QStringList &args, const QString &databaseName, QTextStream &out, QTextStream &err)
{
    pricing::SaisiePrix saisie;
    saisie.codePostal = required(args, "--to-cp");
    saisie.ville = required(args, "--to-city");
    saisie.pays = required(args, "--to-country");
    saisie.poids = required(args, "--weight");
    saisie.colis = required(args, "--parcels");
    saisie.plancher = cliOption(args, "--floor", "0");
    saisie.remboursement = cliOption(args, "--cod", "0");
    const QString carrier = required(args, "--carrier");
    const pricing::ControleSaisie controle = pricing::LireSaisiePrix(saisie, pricing::LimiteCalculateur());
    if (controle.refus)
        throw platform::Error(controle.refus->message);

    fb::Database database;
    cliConfigureConnection(database, databaseName, args);
    // The carrier is checked only when one is named. An unknown one becomes a CliRefusal here
    // rather than a printed line with status 2.
    if (carrier != QLatin1String("all")) {
        try {
            checkCarrier(database, carrier);
        } catch (const UnknownReference &unknown) {
            throw CliRefusal(unknown.text);
        }
    }
    const QList<pricing::TransporteurFavori> carriers =
        carrier == QLatin1String("all") ? pricing::ListeTransporteursFavoris(database)
                                        : QList<pricing::TransporteurFavori>{{carrier, QString()}};
    // Only the destination country is checked, since each site supplies its own departure.
    warnOnUnknownCountry(database, controle.demande.L_Pays, false, err);
    TdmCalculTrans engine(&database);
    platform::RecordSet result;
    pricing::PreparerResultatPrix(result);
    QList<pricing::SansPrix> sansPrix;
    // The calculator fills result with every priced site and carrier pair and collects the
    // unpriced ones in sansPrix.
    pricing::PrixParSiteEtTransporteur(engine, pricing::ListeSitesDepart(database), carriers, controle.demande, result,
                                       nullptr, &sansPrix);
    for (const QString &line : pricing::LignesPrix(result))
        out << line << Qt::endl;
    // Every unpriced pair is reported on the error output after all the price lines.
    for (const pricing::SansPrix &missing : std::as_const(sansPrix))
        warnWithoutPrice(missing, err);
    return 0;
}

int runPrice(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args, {QStringLiteral("--header")});
    if (positional.size() != 1) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return 2;
    }
    // Tested before readRequest, so "all" never reaches integerOption, which would refuse it as a
    // non-integer.
    if (cliOption(args, "--site") == QLatin1String("all"))
        return runAllSites(args, positional.first(), out, err);
    // The whole request is read and checked before the database is opened.
    const Request request = readRequest(args);
    const QString carrier = required(args, "--carrier");

    fb::Database database;
    cliConfigureConnection(database, positional.first(), args);

    QStringList carriers;
    try {
        // The site is checked before the carrier, so only the first unknown reference is printed.
        checkSite(database, request.site);
        if (carrier != QLatin1String("all"))
            checkCarrier(database, carrier);
    } catch (const UnknownReference &unknown) {
        err << unknown.text << Qt::endl;
        return 2;
    }
    if (carrier == QLatin1String("all")) {
        // With "all", the carriers are the favourites list, which may be empty and then prints no
        // price line.
        for (const pricing::TransporteurFavori &favori : pricing::ListeTransporteursFavoris(database))
            carriers << favori.ID_COURANT;
    } else {
        // Trimmed, as checkCarrier compared it.
        carriers << carrier.trimmed();
    }
    warnOnUnknownCountry(database, request.fromCountry, true, err);
    warnOnUnknownCountry(database, request.toCountry, false, err);
    if (cliFlag(args, QStringLiteral("--header")))
        out << "Site\tTransporteur\tPrixTHT\tDétails" << Qt::endl;

    TdmCalculTrans engine(&database);
    platform::RecordSet result;
    // One result record set is defined and opened once. FiltreCalcul rewrites its current row for
    // each carrier, and printRow reads that row.
    TdmCalculTrans::DefineResultFields(result);
    result.open();
    for (const QString &code : carriers) {
        // The request is applied again for every carrier, since the engine changes some of its
        // inputs during a calculation.
        request.applyTo(engine, code);
        engine.FiltreCalcul(result);
        printRow(result, out);
        // When the engine gives a reason for having no price, the reason is reported with the site
        // and carrier of the row just printed.
        if (!engine.raisonSansPrix().isEmpty())
            warnWithoutPrice({result.field("Site").asString(), result.field("Transporteur").asString(),
                              engine.raisonSansPrix()},
                             err);
    }
    // Returns 0 even when some or all carriers got no price. Those cases are reported on the error
    // output only.
    return 0;
}

} // namespace

CADRELLE_CLI_COMMAND(price, QStringLiteral("price"), Usage, runPrice,
                     "Calcule ce que demande un transporteur, ou chaque transporteur favori du site (all), pour un "
                     "envoi ; une ligne par transporteur, séparée par des tabulations : Site, Transporteur, PrixTHT, "
                     "Détails (--header : ces noms d'abord). Un site ou un code de transporteur inconnu est refusé "
                     "(état 2) ; un pays qu'aucun tarif ne nomme, et chaque transporteur sans prix avec sa raison, "
                     "sont signalés sur la sortie d'erreur.",
                     QList<CliOption>{cliValue("--site"), cliValue("--carrier"),
                                      cliValue("--from-cp", CliColumn::PostCode),
                                      cliValue("--from-country", CliColumn::Country),
                                      cliValue("--to-cp", CliColumn::PostCode), cliValue("--to-city", CliColumn::City),
                                      cliValue("--to-country", CliColumn::Country), cliValue("--weight"),
                                      cliValue("--parcels"), cliValue("--floor"), cliValue("--cod"),
                                      cliSwitch("--header")} + cliAccountOptions())
