/*
 * Records a used goods nature in LIVRAISONS_NATURE in two ways. RecordNatureKeepSeven runs
 * separate statements through small helpers. RecordNatureRanked runs one EXECUTE BLOCK built by
 * rankedBlock. NatureRankedBefore builds the same block with a caller's statement appended,
 * turning that statement's ":s" markers into block inputs. Its caller binds those markers, then
 * calls BindNatureRanked for sNature and sDate_Ent. Everything runs in the caller's transaction
 * and commits nothing.
 */
#include "deliveries/LivraisonsNature.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDateTime>
#include <QRegularExpression>

namespace
{

// Natures are compared through Upper, so "Palettes" and "PALETTES" count as the same nature.
const char *const kCount = "select count(NATURE) from LIVRAISONS_NATURE where Upper(NATURE)=Upper(:sNature)";
const char *const kOccurrence = "select occurrence  from LIVRAISONS_NATURE where Upper(NATURE)=Upper(:sNature)";
// MATCHING (NATURE) compares the value as given, without Upper.
const char *const kWrite = "update or insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE, DATE_ENR) values "
                           "(:sNature, :sOccurrence, :sDate_Ent)matching (NATURE) ";

int firstInteger(fb::Transaction &transaction, const char *sql, const QString &nature)
{
    fb::Statement statement(transaction, sql);
    statement.setString("sNature", nature);
    statement.execute();
    // No row gives 0.
    const int value = statement.fetch() ? statement.asInteger(0) : 0;
    statement.close();
    return value;
}

void write(fb::Transaction &transaction, const QString &nature, int occurrence)
{
    fb::Statement statement(transaction, kWrite);
    statement.setString("sNature", nature);
    statement.setInteger("sOccurrence", occurrence);
    statement.setDateTime("sDate_Ent", QDateTime::currentDateTime());
    statement.execute();
}

void keepMostRecent(fb::Transaction &transaction, int kept)
{
    // Every row beyond the `kept` newest by DATE_ENR is deleted: with seven kept and ten rows, the
    // three oldest go.
    transaction.executeImmediate(QStringLiteral("delete FROM livraisons_nature where  ( ID in (select  skip %1 ID "
                                                "from livraisons_nature order by DATE_ENR desc))")
                                     .arg(kept));
}

} // namespace

void RecordNatureKeepSeven(fb::Transaction &transaction, const QString &nature)
{
    // A count of 0, or of more than one, writes the nature with occurrence 0. A count of exactly
    // one writes nothing, and only the trimming runs.
    if (firstInteger(transaction, kCount, nature) != 1)
        write(transaction, nature, 0);
    keepMostRecent(transaction, 7);
}

namespace
{

// The ranking's declarations and statements, for an EXECUTE BLOCK whose input NATURE_USED and RECORDED are bound to
// ":sNature" and ":sDate_Ent".
const char *const kRankedHeader = "NATURE_USED type of column LIVRAISONS_NATURE.NATURE = :sNature, "
                                  "RECORDED type of column LIVRAISONS_NATURE.DATE_ENR = :sDate_Ent";
// USES starts at 1. Only when exactly one row matches does it become that row's occurrence plus
// one, with a null occurrence counted as 0, so 4 becomes 5. The row is then written and the table
// trimmed to its ten newest.
const char *const kRankedBody =
    "  if ((select count(NATURE) from LIVRAISONS_NATURE where Upper(NATURE) = Upper(:NATURE_USED)) = 1) then\n"
    "    select coalesce(OCCURRENCE, 0) + 1 from LIVRAISONS_NATURE where Upper(NATURE) = Upper(:NATURE_USED) "
    "into :USES;\n"
    "  update or insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE, DATE_ENR) values (:NATURE_USED, :USES, "
    ":RECORDED) matching (NATURE);\n"
    "  delete from LIVRAISONS_NATURE where ID in (select skip 10 ID from LIVRAISONS_NATURE order by DATE_ENR "
    "desc);\n";

QString rankedBlock(const QString &moreInput, const QString &then)
{
    // %1 is the two nature inputs, %2 the caller's extra inputs, %3 the ranking, and %4 the
    // caller's statement, which runs after the ranking and before "end".
    return QStringLiteral("execute block (%1%2) as\ndeclare variable USES integer = 1;\nbegin\n%3%4end")
        .arg(QLatin1String(kRankedHeader), moreInput, QLatin1String(kRankedBody), then);
}

} // namespace

// The ranking in one request: the use counted up (from 1 when the nature is new or known more than once), the ten
// most recently recorded kept.
void RecordNatureRanked(fb::Transaction &transaction, const QString &nature)
{
    // With no extra input and no statement, the block only ranks the nature.
    fb::Statement statement(transaction, rankedBlock(QString(), QString()));
    BindNatureRanked(statement, nature);
    statement.execute();
}

QString NatureRankedBefore(const QString &statement, const QString &table)
{
    // A positional "?" or any quote makes the result empty, so the caller gets no block.
    if (statement.contains(QLatin1Char('?')) || statement.contains(QLatin1Char('\'')))
        return QString();
    // each marker ":sCOLUMN" becomes an input of the block under a short name (V1, V2...): the longer the names, the
    // longer the block's description, which may then take a request of its own
    static const QRegularExpression marker(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    QStringList input;
    QStringList columns;
    QString body;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &m : marker.globalMatch(statement)) {
        const QString name = m.captured(1);
        // One marker that does not start with "s", or that is only ":s", refuses the whole
        // statement.
        if (!name.startsWith(QLatin1Char('s')) || name.size() < 2)
            return QString();
        const QString column = name.mid(1);
        // A column used twice reuses its input, so ":sA … :sA" becomes ":V1 … :V1".
        qsizetype index = columns.indexOf(column);
        if (index < 0) {
            index = columns.size();
            columns << column;
            input << QStringLiteral("V%1 type of column %2.%3 = :%4").arg(index + 1).arg(table, column, name);
        }
        // For "update T set A = :sA where S_ID = :sS_ID", the body becomes "update T set A = :V1
        // where S_ID = :V2", and the inputs become "V1 type of column T.A = :sA" and "V2 type of
        // column T.S_ID = :sS_ID".
        body += statement.mid(from, m.capturedStart() - from) + QStringLiteral(":V%1").arg(index + 1);
        from = m.capturedEnd();
    }
    // A statement without any marker gives no block.
    if (input.isEmpty())
        return QString();
    body += statement.mid(from);
    // The leading ", " places the caller's inputs after the header's two nature inputs.
    return rankedBlock(QStringLiteral(", ") + input.join(QStringLiteral(", ")),
                       QStringLiteral("  ") + body.trimmed() + QStringLiteral(";\n"));
}

void BindNatureRanked(fb::Statement &statement, const QString &nature)
{
    statement.setString("sNature", nature);
    // The recorded date is the time of binding, not of execution.
    statement.setDateTime("sDate_Ent", QDateTime::currentDateTime());
}
