/*
 * Fills an empty schema with a synthetic pricing workload in one transaction: 10 sites, 40
 * favourite carriers, and for every carrier a tariff row from each site's postal code to each of
 * 20 departments, 10 × 20 = 200 rows per carrier and 8000 in all. The five insert statements are
 * prepared once and re-executed with new parameters; the company, category, address and carrier
 * rows of one entity share its ID, sites taking 1 to 10 and carriers 100 to 139. The tariff
 * columns come from the pricing module's list, so the insert follows whatever that list holds.
 */
#pragma once

// A synthetic database for the price benchmarks: many sites and favourite carriers with their grids.

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "pricing/TCalculState.h"

#include <QStringList>

#include <iterator>

namespace bench
{

// 10 sites, 40 favourite carriers on varied models, each with grid rows from every site to 20 departments.
inline void fillSynthetic(fb::Database &db)
{
    const char *models[] = {"Messagerie 01", "Messagerie 02", "Messagerie 03", "Palettes", "Methode Plancher"};
    const char *deps[] = {"01", "06", "13", "21", "31", "33", "35", "38", "44", "49",
                          "59", "63", "67", "69", "73", "74", "75", "76", "83", "92"};
    fb::Transaction tr(db);
    fb::Statement company(tr, "insert into ENTREPRISES (ID, NOM, CODE_POSTAL, PAYS, FAVORI) values (:id, :nom, :cp, "
                              "'France', 'oui')");
    fb::Statement category(tr, "insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                               "(:id, :code, :cat)");
    fb::Statement address(tr, "insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM, DEPARTEMENT, PAYS) values "
                              "(:id, :id, :nom, :cp, 'France')");
    fb::Statement carrier(tr, "insert into TRANSPORTEURS0 (ID, ID_ENTREPRISES, T_MODELE, T_TIMBRE, T_MAJO_CARBURANT) "
                              "values (:id, :id, :modele, 2.5, 12)");
    // The tariff column names double as parameter names.
    QStringList columns, params;
    for (int c = 0; c < pricing::TarifColumnCount; ++c) {
        columns << pricing::TarifColumnName(c);
        params << ":" + pricing::TarifColumnName(c);
    }
    fb::Statement tarif(tr, "insert into TRANSPORT_TARIFS (ID_TRANSPORTEUR, R_CODE_POSTAL, R_PAYS, L_DEPARTEMENT, "
                            "L_VILLE, L_PAYS, " + columns.join(", ") + ") values (:code, :rcp, 'France', :dep, "
                            "'toutes', 'France', " + params.join(", ") + ")");
    QStringList siteCps;
    for (int s = 1; s <= 10; ++s) {
        // 10 + 7s followed by "000": site 1 gets 17000, site 10 gets 80000.
        const QString cp = QString("%1000").arg(10 + s * 7);
        siteCps << cp;
        company.setInteger("id", s);
        company.setString("nom", QString("Site %1").arg(s));
        company.setString("cp", cp);
        company.execute();
        category.setInteger("id", s);
        // Codes are zero-padded to ten digits: site 3 gets Sit0000000003, carrier 105
        // Tra0000000105.
        category.setString("code", QString("Sit%1").arg(s, 10, 10, QLatin1Char('0')));
        category.setString("cat", "Sites");
        category.execute();
        address.setInteger("id", s);
        address.setString("nom", QString("Site %1").arg(s));
        address.setString("cp", cp);
        address.execute();
    }
    for (int t = 0; t < 40; ++t) {
        const int id = 100 + t;
        const QString code = QString("Tra%1").arg(id, 10, 10, QLatin1Char('0'));
        company.setInteger("id", id);
        company.setString("nom", QString("Transporteur %1").arg(t, 2, 10, QLatin1Char('0')));
        company.setString("cp", "69000");
        company.execute();
        category.setInteger("id", id);
        category.setString("code", code);
        category.setString("cat", "Transporteurs");
        category.execute();
        carrier.setInteger("id", id);
        // Models cycle with the carrier index, so each of the five covers 8 carriers.
        carrier.setString("modele", models[t % std::size(models)]);
        carrier.execute();
        for (const QString &rcp : siteCps)
            for (const char *dep : deps) {
                tarif.setString("code", code);
                tarif.setString("rcp", rcp);
                tarif.setString("dep", dep);
                for (int c = 0; c < pricing::TarifColumnCount; ++c)
                    tarif.setDecimal(pricing::TarifColumnName(c), (c + 1) * 1000 + t * 37, 2);
                tarif.execute();
            }
    }
    tr.commit();
}


} // namespace bench
