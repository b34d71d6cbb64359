#pragma once

#include "platform/money/Currency.h"

#include <QString>
#include <array>
#include <optional>

namespace pricing {

using platform::Currency;

// The 52 price columns of a tariff grid row, in table order: PA … PZ, PAA … PAZ.
constexpr int TarifColumnCount = 52;

// Index of a price column from its name ("PA" → 0, "PZ" → 25, "PAA" → 26, "PAZ" → 51); -1 for any other name.
constexpr int TarifColumn(const char *name)
{
    if (name[0] != 'P' || name[1] < 'A' || name[1] > 'Z')
        return -1;
    if (name[2] == '\0')
        return name[1] - 'A';
    if (name[1] == 'A' && name[2] >= 'A' && name[2] <= 'Z' && name[3] == '\0')
        return 26 + (name[2] - 'A');
    return -1;
}

// Name of a price column from its index (0 → "PA", 26 → "PAA").
QString TarifColumnName(int index);

// The grid row a model prices from: the delivery department and the price columns (an empty column reads as 0).
struct TarifRow {
    QString L_DEPARTEMENT;
    std::array<Currency, TarifColumnCount> P{};

    Currency col(int index) const { return P.at(static_cast<std::size_t>(index)); }
    Currency col(const char *name) const { return col(TarifColumn(name)); }
    void set(const char *name, Currency value) { P.at(static_cast<std::size_t>(TarifColumn(name))) = value; }
};

// The carrier's surcharges as the common step reads them (null columns read as zero, except the fraction).
struct CarrierCharges {
    std::optional<Currency> T_C_REMBOURSEMENT_FRACTION;
    Currency T_C_REMBOURSEMENT_VARIABLE;
    Currency T_C_REMBOURSEMENT_FIXE;
    Currency T_AUGMENTATION;
    Currency T_TIMBRE;
    Currency T_MAJO_CARBURANT;
    Currency T_REGION_PARISIENNE;
};

// A price request and the working fields of a calculation. The engine module exposes them as its own public
// fields; the tariff models read and change them (weight breaks move `Poids`, the floor minimum moves `Plancher`).
struct TCalculState {
    // Request, set by the caller before every call.
    int ID_Sites = 0;
    QString ID_tranporteurs;
    QString R_Code_Postal;
    QString R_Ville;
    QString R_Pays;
    QString L_Code_Postal;
    QString L_Ville;
    QString L_Pays;
    int colis = 0;
    double Poids = 0;
    double Plancher = 0;
    QString PlancherMini;
    Currency Remboursement;

    // Working fields.
    Currency prix;
    QString detail;
    Currency pp1, pp2, pp3, pp4, pp5, pp6, pp10, pp15, pp20, ppTop;

    // Back to an empty request: every field zero or empty.
    void clearRequest() { *this = TCalculState(); }
};

} // namespace pricing
