/*
 * Runs queued rows of one statement. execute sizes blocks from the markers' byte sizes and hands
 * each block to runBlock. runBlock builds an EXECUTE BLOCK in which each row's statement has its
 * own WHEN ANY handler that returns the row's index. The rows a block returns, and the rows that
 * cannot go in a block, then go one at a time through runAlone, so each refusal carries its own
 * error.
 */
#include "platform/fb/RowBatch.h"

#include "platform/fb/Error.h"
#include "platform/fb/SqlParams.h"
#include "platform/fb/Transaction.h"

#include <optional>

namespace fb
{

RowBatch::RowBatch(Transaction &transaction, const QString &sql)
    : transaction_(transaction), statement_(transaction, sql)
{
}

void RowBatch::addRow()
{
    rows_.push_back(statement_.markerValues());
}

void RowBatch::execute(const std::function<void(int, const Error &)> &failed)
{
    // Only used when there is no callback. It keeps the first refusal, which is raised after every
    // row has run.
    std::optional<Error> first;
    const auto report = [&](int row, const Error &e) {
        if (failed)
            failed(row, e);
        else if (!first)
            first = e;
    };
    const int markers = statement_.markerCount();
    bool declarable = true;
    // Starts at 64 bytes of room per row on top of the markers' sizes.
    int rowBytes = 64;
    for (int m = 0; m < markers; ++m) {
        declarable = declarable && !statement_.markerType(m).isEmpty();
        rowBytes += statement_.markerBytes(m);
    }
    // For example, markers totalling 136 bytes give rowBytes 200 and 300 rows per block. A
    // 100-byte row would allow 600, which is capped at 500. A row larger than MaxBlockBytes still
    // gets 1.
    const int perBlock = std::max(1, std::min(MaxBlockBytes / rowBytes, 500));
    std::vector<int> refused;
    for (int at = 0; at < size();) {
        const int count = std::min(perBlock, size() - at);
        // A single row, or markers whose type cannot be declared, run alone without a block.
        if (declarable && count > 1)
            runBlock(at, count, refused);
        else
            for (int r = at; r < at + count; ++r)
                refused.push_back(r);
        at += count;
    }
    // Refused rows run again in row order after every block has run.
    for (int row : refused)
        runAlone(row, report);
    // The queue is cleared before the first refusal is raised, so a failed execute still forgets
    // its rows.
    rows_.clear();
    if (first)
        throw *first;
}

void RowBatch::runBlock(int first, int count, std::vector<int> &refused)
{
    const int markers = statement_.markerCount();
    QStringList inputs;
    QString body;
    for (int r = 0; r < count; ++r) {
        for (int m = 0; m < markers; ++m)
            inputs << QStringLiteral("P%1_%2 %3 = ?").arg(r).arg(m).arg(statement_.markerType(m));
        const QString one =
            replaceMarkers(statement_.serverSql(), [r](int m) { return QStringLiteral(":P%1_%2").arg(r).arg(m); });
        body += QStringLiteral("  BEGIN\n    %1;\n    WHEN ANY DO BEGIN FAILED = %2; SUSPEND; END\n  END\n")
                    .arg(one)
                    .arg(r);
    }
    QString sql = QStringLiteral("EXECUTE BLOCK ");
    if (!inputs.isEmpty())
        sql += QStringLiteral("(") + inputs.join(QStringLiteral(", ")) + QStringLiteral(") ");
    sql += QStringLiteral("RETURNS (FAILED INTEGER) AS\nBEGIN\n") + body + QStringLiteral("END");
    Statement block(transaction_, sql);
    for (int r = 0; r < count; ++r)
        for (int m = 0; m < markers; ++m)
            block.setParam(r * markers + m, rows_[std::size_t(first + r)].value(m));
    block.execute();
    while (block.fetch())
        refused.push_back(first + block.asInteger(0));
}

void RowBatch::runAlone(int row, const std::function<void(int, const Error &)> &failed)
{
    statement_.setMarkerValues(rows_[std::size_t(row)]);
    try {
        statement_.execute();
    } catch (const Error &e) {
        failed(row, e);
    }
}

} // namespace fb
