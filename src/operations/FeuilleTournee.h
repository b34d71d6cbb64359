#pragma once

#include "operations/Tournees.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace platform::report
{
class Report;
}

// A driver's tour sheet: A4 portrait, titled with the driver's nickname and the day, then one row per time with
// three framed cells side by side that grow with their text: what is picked up, the time, what is delivered.
namespace operations
{

// The layout, reading the rows from the source "tournee" (fields Ramasses, vDatetime, Livraisons).
void LayoutFeuilleTournee(platform::report::Report &report, const QString &titre);

// The sheet of these rows, with its own rows: two sheets made one after the other share nothing.
std::unique_ptr<platform::report::Report> FeuilleTournee(const QList<LigneFeuilleTournee> &lignes,
                                                         const QString &surnom, const QDate &jour);

} // namespace operations
