#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Database;
}
namespace platform {
class RecordSet;
}

// Shared data functions. Each runs its own statement in its own transaction on the given connection.

// Next value of the generator GEN_<table>_ID; errors reach the caller.
qint64 NextID(fb::Database &db, const QString &table);
// Company code of a category: first three letters of the name and a ten-digit counter ("Cli0000000042").
QString MakeCompanyCode(fb::Database &db, const QString &category);
// The code of a counter value (no zeros added beyond ten digits).
QString CompanyCodeOf(const QString &category, qint64 counter);
// Partner number of a delivery, 0 when null or absent.
qint64 GetPartnerID(fb::Database &db, qint64 deliveryId);
// Most used countries first; true when the list then holds at least one entry.
bool ListRecentCountries(fb::Database &db, QStringList &list);
// The country of a new company: the most used one, "France" when there is none or the list cannot be read.
QString DefaultCountry(fb::Database *db);
// Cities of a postal code in a country; true when at least one was found.
bool ListCities(fb::Database &db, const QString &postalCode, const QString &country, QStringList &list);
// Most used natures first; true when at least one was found.
bool ListRecentNatures(fb::Database &db, QStringList &list);
// A company parameter of SOCIETE; without a row "€" for "MONNAIE", empty text otherwise.
QString ReadCompanyParameter(fb::Database &db, const QString &name);
// Writes a company parameter; returns empty text on success, the error message otherwise (no message shown).
// The connection is set disconnected afterwards.
QString WriteCompanyParameter(fb::Database &db, const QString &name, const QString &value);
// Toggles the record set's order on a field: F__IdxA ascending, then F__IdxD descending; false when the field
// cannot be sorted (missing or a large object).
bool SortByColumn(platform::RecordSet &set, const QString &fieldName);
// Creates the table with its generator, unique index and identifier trigger when it does not exist.
// A failing statement shows "Création Imposible :" + message and the next one still runs.
void EnsureTable(fb::Database *db, const QString &table);
// Adds the column when the table lacks it; a failure shows "Création Imposible :" + message.
void EnsureColumn(fb::Database *db, const QString &table, const QString &column, const QString &type);
