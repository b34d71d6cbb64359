#pragma once

#include "deliveries/OrderQuery.h"

#include <QDate>
#include <QString>

namespace operations
{

// The prices paid before, shown beside the transport whose cost is being recorded: the orders of the last two
// years (created on or after `jour` less 24 months), oldest first.

// To the same postal code with the same weight.
deliveries::OrderQuery DerniersPrixDestinationEtPoids(const QString &codePostal, int poids, const QDate &jour);
// For the same client (its company code).
deliveries::OrderQuery DerniersPrixClient(const QString &client, const QDate &jour);

} // namespace operations
