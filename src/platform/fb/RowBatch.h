#pragma once

#include "platform/fb/Statement.h"

#include <QVariantList>

#include <functional>
#include <vector>

namespace fb
{

class Error;
class Transaction;

// One insert, update or delete run for many rows in few requests: the rows' parameters go to the server as those of
// an EXECUTE BLOCK that runs the statement once per row, as many rows in one block as its message holds. Each row
// runs on its own in the block (what it changes is undone when it fails, the others go on), and a refused row is run
// again alone afterwards, so that its own error is the one reported.
//
//     fb::RowBatch marks(transaction, "update LIVRAISONS0 set S_FACTURE_NUM = :sNum where S_ID = :sID");
//     for (qint64 id : ids) {
//         marks.row().setInt64("sNum", invoice);
//         marks.row().setInt64("sID", id);
//         marks.addRow();
//     }
//     marks.execute([](int row, const fb::Error &e) { log(e.message()); });
class RowBatch
{
public:
    RowBatch(Transaction &transaction, const QString &sql);

    // The statement whose parameters make the next row (bound by name as on any statement).
    Statement &row() { return statement_; }
    // Queues the parameters bound now as one row; they stay bound for the next row.
    void addRow();
    int size() const { return int(rows_.size()); }

    // Runs every queued row, then forgets them. A row the database refuses is handed with its error to `failed`; with
    // no `failed` the first refusal is raised once the other rows ran. Rows whose parameters a block cannot declare
    // run one by one.
    void execute(const std::function<void(int row, const Error &error)> &failed = {});

    // The largest input message of one block, in bytes (the engine takes up to 64 KiB).
    static constexpr int MaxBlockBytes = 60000;

private:
    void runBlock(int first, int count, std::vector<int> &refused);
    void runAlone(int row, const std::function<void(int, const Error &)> &failed);

    Transaction &transaction_;
    Statement statement_;
    std::vector<QVariantList> rows_; // the value of each marker, per row
};

} // namespace fb
