#pragma once

#include <QString>

namespace fb
{
class Statement;
class Transaction;
}

// The recently used goods natures of LIVRAISONS_NATURE, offered in the nature lists by rank of use.
// Both run in the given transaction; errors reach the caller.

// The list store's recording: a nature not yet known in any letter case is added with occurrence 0; the
// seven most recently recorded rows are kept.
void RecordNatureKeepSeven(fb::Transaction &transaction, const QString &nature);
// The editing store's recording: the occurrence of the nature (compared without letter case) is counted up
// and the nature written as typed; the ten most recently recorded rows are kept.
void RecordNatureRanked(fb::Transaction &transaction, const QString &nature);

// The editing store's recording and `statement` in one request: an EXECUTE BLOCK that ranks the nature as
// RecordNatureRanked does, then runs `statement`, each of whose markers ":s<COLUMN>" stands for a value of that
// column of `table`. Empty when the statement has no such marker or other markers.
QString NatureRankedBefore(const QString &statement, const QString &table);
// Binds the nature's own markers of such a block (or of RecordNatureRanked's), once the statement's are bound.
void BindNatureRanked(fb::Statement &statement, const QString &nature);
