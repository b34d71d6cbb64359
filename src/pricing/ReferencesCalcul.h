#pragma once

#include "pricing/TdmCalculTrans.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <optional>
#include <vector>

namespace fb {
class Transaction;
}

// What a series of price requests to one destination reads from the database, read once for the whole series (see
// TdmCalculTrans::ChargerReferences): one query per kind, each keeping for every request the row its own query would
// have given first (the rows come in the order the table holds them, as they came to each request's query).
struct TdmCalculTrans::References {
    // The series: its destination, sites, departures and carriers (codes without trailing spaces, as the database
    // compares them).
    QString L_Code_Postal;
    QString L_Ville;
    QString L_Pays;
    QSet<int> siteIds;
    QList<Origine> origines;
    QSet<QString> carrierCodes;
    QStringList carrierList; // each code once, as given

    // One grid row to the destination's department, with what its requests test of it.
    struct GridRow {
        QString carrier;
        QVector<bool> fromOrigin; // its departure matches that of the series' departure of the same index
        bool ville = false;       // its town is the destination's
        bool toutes = false;      // its town is "toutes"
        bool montagne = false;    // its town is the zone word "Montagne"
        bool hauteMontagne = false;
        pricing::TarifRow tarif;
    };

    // Each kind as read, or nothing when its query failed: the requests then run their own.
    std::optional<QHash<int, Site>> sites;
    std::optional<QHash<QString, Carrier>> carriers;
    std::optional<std::vector<GridRow>> grids;
    std::optional<QHash<QString, QString>> regions; // carrier company identifier → DEP of its first region row
    std::optional<QSet<QString>> montagne;          // carriers listing the destination as a mountain locality
    std::optional<QSet<QString>> hauteMontagne;
    // Why a carrier of the series has no price: whether it has grid rows from each departure of the series, to
    // anywhere; read for every carrier at once, only when a request first asks (most series price every carrier).
    mutable std::optional<QHash<QString, QVector<bool>>> departures;

    // Reads every kind in `transaction`.
    static std::unique_ptr<References> read(fb::Transaction &transaction, const QString &lCodePostal,
                                            const QString &lVille, const QString &lPays, const QList<int> &sites,
                                            const QList<Origine> &origines, const QStringList &carriers);

    // Whether the request is one of the series.
    bool covers(const pricing::TCalculState &request) const;
    // The grid row the request's query would have found first: carrier, departure, and the town the query asks
    // for (the destination's town or "toutes"; for the zone model only the zone word); null when none.
    const pricing::TarifRow *tarif(const QString &carrier, const QString &rCodePostal, const QString &rPays,
                                   const QString &ville, bool zone) const;
    // Whether the carrier has grid rows from the request's departure to the destination's department (what the
    // grids hold), and to anywhere (departures, read in `transaction` the first time); nothing when that kind could
    // not be read: the request then runs its own query.
    std::optional<bool> hasRowsToDepartment(const QString &carrier, const QString &rCodePostal,
                                            const QString &rPays) const;
    std::optional<bool> hasRowsFrom(fb::Transaction &transaction, const QString &carrier, const QString &rCodePostal,
                                    const QString &rPays) const;

private:
    int origin(const QString &rCodePostal, const QString &rPays) const;
    void readSites(fb::Transaction &transaction, const QList<int> &ids);
    void readCarriers(fb::Transaction &transaction, const QStringList &codes);
    void readGrids(fb::Transaction &transaction, const QStringList &codes);
    void readRegions(fb::Transaction &transaction);
    void readMountains(fb::Transaction &transaction);
    void readDepartures(fb::Transaction &transaction) const;
};

// A carrier or grid code as the database compares it: without its trailing spaces.
QString CodeCompare(const QString &code);
