#pragma once

#include <QHash>
#include <QString>

namespace fb {
class Statement;
}
namespace platform {
class RecordSet;
}
class DbOperation;

// Appends one record per row of an executed query, copying each column into the field of the same name (or of
// the name `renames` gives it). A join may repeat a column name: the first column of that name wins, so the
// identifier of the main table is never overwritten by the joined one. A text read with InlineTextColumns fills its
// field from whichever of its two columns holds it. Observers are told once, at the end.
void FillFromQuery(platform::RecordSet &set, fb::Statement &query, const QHash<QString, QString> &renames = {});

// Counts `uses` uses of a country in PAYS (one by default): the row's OCCURRENCE + uses with the current date, or a
// new row with uses. An empty name is counted like any other. Runs in the caller's transaction.
void CountCountry(DbOperation &op, const QString &country, int uses = 1);
