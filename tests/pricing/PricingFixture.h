#pragma once

#include "TestDatabase.h"
#include "platform/money/Currency.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/TdmCalculTrans.h"

#include <QString>
#include <QVariantMap>

// A fresh database with one departure site (ENTREPRISES.ID 1, "Dépôt Lyon", 69100 France), the carriers and
// grids a test adds, and the price engine on it with a result set of the four result fields.
class PricingFixture
{
public:
    explicit PricingFixture(TestDatabase::Content content = TestDatabase::Schema);

    // A favourite carrier: company `id`, its category row with `code`, and unless `modele` is null its
    // TRANSPORTEURS0 row with the charges given as column → amount text ("T_TIMBRE" → "5").
    void addCarrier(int id, const QString &code, const QString &modele, const QVariantMap &charges = {});
    // A grid row of carrier `code` from 69100 France to department `dep` and city `ville` (France); every price
    // column holds its standard value (see standard()) unless `prices` gives it ("PA" → "100", "" for NULL).
    void addTarif(const QString &code, const QString &dep, const QString &ville = "toutes",
                  const QVariantMap &prices = {}, const QString &rCodePostal = "69100");
    // A grid row where only the given columns have a value.
    void addSparseTarif(const QString &code, const QString &dep, const QVariantMap &prices);
    void addRegion(const QString &idEntreprises, const QString &dep);
    void addZone(const QString &table, const QString &code, const QString &cp, const QString &ville);

    // Standard value of a price column: 10 × (index + 1) + 0,25 (PA 10,25, PB 20,25, … PAZ 520,25).
    static platform::Currency standard(const QString &column);

    struct Request {
        QString carrier;
        double poids = 1;
        int colis = 1;
        double plancher = 0;
        QString cod = "0";
        QString lCodePostal = "75011";
        QString lVille = "Paris";
        QString lPays = "France";
        QString rCodePostal = "69100";
        QString rPays = "France";
    };
    struct Outcome {
        bool priced = false;
        platform::Currency prix;
        QString details;
        QString site;
        QString transporteur;
    };
    // Sets the request as a caller does and runs FiltreCalcul; the outcome is the row it appended.
    Outcome price(const Request &request);

    void exec(const QString &sql, const QVariantMap &params);

    TestDatabase base;
    TdmCalculTrans engine;
    platform::RecordSet result;
};

// Amount from text ("10,25").
platform::Currency money(const QString &text);
