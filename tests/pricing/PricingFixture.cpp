/*
 * Test fixture for the pricing engine: it opens a TestDatabase, points an engine at it, and
 * inserts sites, carriers, tariffs, regions and zones through parameterised SQL, each insert
 * committed on its own. price() fills the engine's request from a Request and runs FiltreCalcul
 * into the result record set. It then reads back price, details, site and carrier. Tariff columns
 * left unspecified get a distinct standard amount per column, so tests can tell which column
 * priced a request.
 */
#include "PricingFixture.h"

#include "platform/fb/Decimal.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "pricing/TCalculState.h"

#include <QStringList>

using platform::Currency;

Currency money(const QString &text) { return Currency::parse(text); }

namespace {

void bindValue(fb::Statement &st, const QString &name, const QVariant &value)
{
    // Invalid, null and empty-string values are bound as SQL NULL, integers as integers, and
    // anything else as its string form; empty prices therefore end up as NULL columns.
    if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        st.setNull(name);
    else if (value.typeId() == QMetaType::Int)
        st.setInteger(name, value.toInt());
    else
        st.setString(name, value.toString());
}

QVariant amount(const QString &text)
{
    // Empty text means no amount; otherwise the value is written with four decimals and a dot
    // separator.
    if (text.isEmpty())
        return QVariant();
    return money(text).toString(4, QLatin1Char('.'));
}

void insertRow(PricingFixture &f, const QString &table, const QVariantMap &values)
{
    QStringList columns, params;
    // Each value is bound as :v plus the column name. QVariantMap iterates in key order in both
    // loops, so columns and parameters line up.
    for (auto it = values.begin(); it != values.end(); ++it) {
        columns << it.key();
        params << ":v" + it.key();
    }
    QVariantMap bound;
    for (auto it = values.begin(); it != values.end(); ++it)
        bound.insert("v" + it.key(), it.value());
    f.exec("insert into " + table + " (" + columns.join(", ") + ") values (" + params.join(", ") + ")", bound);
}

} // namespace

PricingFixture::PricingFixture(TestDatabase::Content content) : base(content), engine(&base.db())
{
    // The result fields are defined and opened whatever the content, since price() reads them
    // after every run.
    TdmCalculTrans::DefineResultFields(result);
    result.open();
    // Only the bare schema gets site 1, Dépôt Lyon in 69100, which price() always selects.
    if (content != TestDatabase::Schema)
        return;
    insertRow(*this, "ENTREPRISES", {{"ID", 1}, {"NOM", "Dépôt Lyon"}, {"CODE_POSTAL", "69100"}, {"PAYS", "France"}});
    insertRow(*this, "ENTREPRISES_CATEGORIES",
              {{"ID_ENTREPRISES", 1}, {"ID_COURANT", "Sit0000000001"}, {"CATEGORIES", "Sites"}});
    insertRow(*this, "ENTREPRISES_ADRESSES",
              {{"ID", 1}, {"ID_ENTREPRISES", 1}, {"NOM", "Dépôt Lyon"}, {"DEPARTEMENT", "69100"}, {"PAYS", "France"}});
}

void PricingFixture::exec(const QString &sql, const QVariantMap &params)
{
    // Each call runs in its own transaction and commits, so its rows are visible to the engine's
    // next query.
    fb::Transaction tr(base.db());
    fb::Statement st(tr, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        bindValue(st, it.key(), it.value());
    st.execute();
    tr.commit();
}

void PricingFixture::addCarrier(int id, const QString &code, const QString &modele, const QVariantMap &charges)
{
    insertRow(*this, "ENTREPRISES", {{"ID", id}, {"NOM", "Transporteur " + code.right(2)}, {"FAVORI", "oui"}});
    insertRow(*this, "ENTREPRISES_CATEGORIES",
              {{"ID_ENTREPRISES", id}, {"ID_COURANT", code}, {"CATEGORIES", "Transporteurs"}});
    // A null modele stops after the company and its category, so the carrier then has no
    // TRANSPORTEURS0 row.
    if (modele.isNull())
        return;
    QVariantMap row{{"ID", id}, {"ID_ENTREPRISES", id}, {"T_MODELE", modele}};
    for (auto it = charges.begin(); it != charges.end(); ++it)
        row.insert(it.key(), amount(it.value().toString()));
    insertRow(*this, "TRANSPORTEURS0", row);
}

Currency PricingFixture::standard(const QString &column)
{
    for (int i = 0; i < pricing::TarifColumnCount; ++i)
        if (pricing::TarifColumnName(i) == column)
            return Currency::fromScaled(1000 * (i + 1) + 25, 2);
    return Currency();
}

void PricingFixture::addTarif(const QString &code, const QString &dep, const QString &ville,
                              const QVariantMap &prices, const QString &rCodePostal)
{
    QVariantMap row{{"ID_TRANSPORTEUR", code}, {"R_CODE_POSTAL", rCodePostal}, {"R_PAYS", "France"},
                    {"L_DEPARTEMENT", dep},    {"L_VILLE", ville},             {"L_PAYS", "France"}};
    for (int i = 0; i < pricing::TarifColumnCount; ++i) {
        const QString column = pricing::TarifColumnName(i);
        // A column named in prices takes that amount, or NULL if it is empty; every other column
        // gets its standard value.
        row.insert(column, prices.contains(column) ? amount(prices.value(column).toString())
                                                   : QVariant(standard(column).toString(4, QLatin1Char('.'))));
    }
    insertRow(*this, "TRANSPORT_TARIFS", row);
}

void PricingFixture::addSparseTarif(const QString &code, const QString &dep, const QVariantMap &prices)
{
    QVariantMap all;
    for (int i = 0; i < pricing::TarifColumnCount; ++i)
        all.insert(pricing::TarifColumnName(i), QString());
    for (auto it = prices.begin(); it != prices.end(); ++it)
        all.insert(it.key(), it.value());
    addTarif(code, dep, "toutes", all);
}

void PricingFixture::addRegion(const QString &idEntreprises, const QString &dep)
{
    insertRow(*this, "TRANSPORTEUR0_REGION", {{"ID_ENTREPRISES", idEntreprises}, {"DEP", dep}, {"DEPARTEMENT", dep}});
}

void PricingFixture::addZone(const QString &table, const QString &code, const QString &cp, const QString &ville)
{
    // The counter is static, shared by every fixture and zone table in the process, so IDs keep
    // growing across tests.
    static int nextId = 1;
    insertRow(*this, table, {{"ID", nextId++}, {"CODE_POSTAL", cp}, {"VILLE", ville}, {"PAYS", "France"},
                             {"ID_TRANSPORTEUR", code}});
}

PricingFixture::Outcome PricingFixture::price(const Request &r)
{
    // Clearing first keeps fields of an earlier request from carrying over; the departure site is
    // fixed at 1.
    engine.clearRequest();
    engine.ID_Sites = 1;
    engine.ID_tranporteurs = r.carrier;
    engine.R_Code_Postal = r.rCodePostal;
    engine.R_Pays = r.rPays;
    engine.L_Code_Postal = r.lCodePostal;
    engine.L_Ville = r.lVille;
    engine.L_Pays = r.lPays;
    engine.Poids = r.poids;
    engine.colis = r.colis;
    engine.Plancher = r.plancher;
    engine.Remboursement = money(r.cod);
    engine.FiltreCalcul(result);
    Outcome o;
    // A request counts as priced only when PrixTHT is non-null.
    o.priced = !result.field("PrixTHT").isNull();
    o.prix = result.field("PrixTHT").asCurrency();
    o.details = result.field("Détails").asString();
    o.site = result.field("Site").asString();
    o.transporteur = result.field("Transporteur").asString();
    return o;
}
