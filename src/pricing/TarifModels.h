#pragma once

#include "pricing/TCalculState.h"

#include <QString>
#include <QStringList>

// The thirteen tariff-model calculations, as functions of a grid row and the request. Each one writes the first
// part of the details text into `detail`, the base price into `prix`, and returns true when the consignment has
// a price (the engine then adds the common surcharges); false means no band covers it.
namespace pricing::tarifs {

bool CalcMethodeMess01(const TarifRow &row, TCalculState &s);
bool CalcMethodeMess02(const TarifRow &row, TCalculState &s);
bool CalcMethodeMess03(const TarifRow &row, TCalculState &s);
bool CalcMethodeMess04(const TarifRow &row, TCalculState &s);
bool CalcMethodePalettes(const TarifRow &row, TCalculState &s);
bool CalcMethodePlancher(const TarifRow &row, TCalculState &s);
bool CalcRegional(const TarifRow &row, TCalculState &s);
bool CalcMethodeCEE(const TarifRow &row, TCalculState &s);
bool CalcMethodeUPSDocs(const TarifRow &row, TCalculState &s);
bool CalcMethodeUPS(const TarifRow &row, TCalculState &s);
bool CalcMethodeUPSMonoColis(const TarifRow &row, TCalculState &s);
bool CalcMethodeUPSMultiColis(const TarifRow &row, TCalculState &s);
bool PetitsColis(const TarifRow &row, TCalculState &s);

using Calculation = bool (*)(const TarifRow &, TCalculState &);

// The calculation that the tariff model name selects for this request, or nullptr when none does (the name is
// compared exactly; "Methode Palettes" needs more than 1000 kg of capacity per pallet over the weight,
// "UPSMonoColis" one parcel, "UPSMultiColis" 2 to 20 parcels).
Calculation Dispatch(const QString &modele, const TCalculState &s);

// The minimum floor length for a weight ("2,5"), empty below 1 kg and above 25 000 kg.
QString PlancherMiniPour(double poids);

// The common surcharges, in their order: cash on delivery, increase, regional surcharge (when the delivery
// department is in the carrier's region list), stamp, fuel. Works on `prix` and `detail`.
void CalculCommun(const CarrierCharges &charges, bool dansRegion, TCalculState &s);


} // namespace pricing::tarifs
