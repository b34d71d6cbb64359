#pragma once

#include "PricingFixture.h"

#include "session/AppValues.h"
#include "session/WorkContext.h"

// The price fixture with two departure sites (1 "Dépôt Lyon" 69100, 2 "Dépôt Grenoble" 38130) and three favourite
// carriers on "Messagerie 01" (10, 11, 12) priced to department 75 from Lyon, and from Grenoble by 10 and 11 only;
// and a work context for the price windows.
struct PriceWindowsFixture {
    PriceWindowsFixture()
    {
        f.exec("insert into ENTREPRISES (ID, NOM, CODE_POSTAL, PAYS) values (2, 'Dépôt Grenoble', '38130', 'France')",
               {});
        f.exec("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values (2, "
               "'Sit0000000002', 'Sites')",
               {});
        f.exec("insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM, DEPARTEMENT, PAYS) values (2, 2, "
               "'Dépôt Grenoble', '38130', 'France')",
               {});
        const QStringList codes{"Tra0000000010", "Tra0000000011", "Tra0000000012"};
        for (int i = 0; i < 3; ++i) {
            f.addCarrier(10 + i, codes[i], "Messagerie 01", {{"T_TIMBRE", QString::number(3 - i)}});
            f.addTarif(codes[i], "75");
            if (i < 2)
                f.addTarif(codes[i], "75", "toutes", {}, "38130");
        }
        values.aID_Sites = 2;
        context = WorkContext{.database = &f.base.db(), .values = &values, .prices = &f.engine};
    }

    PricingFixture f;
    AppValues values;
    WorkContext context;
};
