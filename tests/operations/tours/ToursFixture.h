#pragma once

#include "../OperationsFixture.h"

#include <QDate>
#include <QDateTime>

// The tour planning's database: the main carrier "Flotte Maison" (and the others of OperationsFixture), one
// client, four drivers in this order (the first three available at opening):
//   1 "Jojo", 2 "Max", 3 "Lulu", 4 "Nico"
// and the stages the tests add with `stage`. The chosen day lies in the past, so that a first block starting at
// today's midnight instead of the chosen day's would show.
struct ToursFixture : OperationsFixture {
    const QDate day{2025, 3, 12};

    ToursFixture()
    {
        company(20, "Fromagerie Perrin", "Clients", "Cli0000000020", "oui");
        base.exec("update ENTREPRISES set VILLE = 'Annecy', PAYS = 'France' where ID = 20");
        base.db().disconnect();
        driver(1, "Jojo", "Bernard", "Joseph");
        driver(2, "Max", "Petit", "Maxime");
        driver(3, "Lulu", "Roux", "Lucien");
        driver(4, "Nico", "Faure", "Nicolas");
    }

    void driver(int id, const QString &surnom, const QString &nom, const QString &prenom)
    {
        insert("CHAUFFEURS", {{"ID", id}, {"ID_SITE", 1}, {"SURNOM", surnom}, {"NOM", nom}, {"PRENOM", prenom}});
    }

    // The chosen day (plus `days`) at a time.
    QDateTime at(int hour, int minute, int days = 0) const { return QDateTime(day.addDays(days), QTime(hour, minute)); }

    // An open stage of the main carrier, not assigned unless `more` says so; its places are named after it
    // ("Quai 7" picks up, "Client 7" receives).
    void stage(int id, const QDateTime &pickup, const QDateTime &delivery, QVariantMap more = {})
    {
        const QString n = QString::number(id);
        QVariantMap row{{"ID", id},
                        {"S_ID_LIVRAISONS", 1000 + id},
                        {"T_NOM", "Flotte Maison"},
                        {"S_SUIVI", "Commandée"},
                        {"S_DATE_ENLEVEMENT", pickup},
                        {"S_DATE_LIVRAISON", delivery},
                        {"P_ID", 20},
                        {"P_ID_COURANT", "Cli0000000020"},
                        {"R_NOM", "Quai " + n},
                        {"R_RUE_1", n + " rue du Port"},
                        {"R_CODE_POSTAL", "69007"},
                        {"R_VILLE", "Lyon"},
                        {"R_PAYS", "France"},
                        {"R_HORAIRES", "6h-20h"},
                        {"L_NOM", "Client " + n},
                        {"L_RUE_1", n + " avenue Carnot"},
                        {"L_CODE_POSTAL", "74000"},
                        {"L_VILLE", "Annecy"},
                        {"L_PAYS", "France"},
                        {"C_NOMBRE_COLIS", 2},
                        {"C_COLIS_PAL", "palette(s)"},
                        {"C_POIDS", 300},
                        {"C_NATURE", "Vins"}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row.insert(it.key(), it.value());
        insert("LIVRAISONS_ETAPES", row);
    }

    // A stage of a driver: D_ID and D_SURNOM.
    static QVariantMap of(int driverId, const QString &surnom) { return {{"D_ID", driverId}, {"D_SURNOM", surnom}}; }

    QVariant column(int id, const QString &name)
    {
        return scalar(QString("select %1 from LIVRAISONS_ETAPES where ID = %2").arg(name).arg(id));
    }
};
