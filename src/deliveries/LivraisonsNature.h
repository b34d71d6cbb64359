#pragma once

#include <QString>

namespace fb
{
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
