#include "deliveries/LivraisonsNature.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDateTime>

namespace
{

const char *const kCount = "select count(NATURE) from LIVRAISONS_NATURE where Upper(NATURE)=Upper(:sNature)";
const char *const kOccurrence = "select occurrence  from LIVRAISONS_NATURE where Upper(NATURE)=Upper(:sNature)";
const char *const kWrite = "update or insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE, DATE_ENR) values "
                           "(:sNature, :sOccurrence, :sDate_Ent)matching (NATURE) ";

int firstInteger(fb::Transaction &transaction, const char *sql, const QString &nature)
{
    fb::Statement statement(transaction, sql);
    statement.setString("sNature", nature);
    statement.execute();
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
    transaction.executeImmediate(QStringLiteral("delete FROM livraisons_nature where  ( ID in (select  skip %1 ID "
                                                "from livraisons_nature order by DATE_ENR desc))")
                                     .arg(kept));
}

} // namespace

void RecordNatureKeepSeven(fb::Transaction &transaction, const QString &nature)
{
    if (firstInteger(transaction, kCount, nature) != 1)
        write(transaction, nature, 0);
    keepMostRecent(transaction, 7);
}

// The ranking in one request: the use counted up (from 1 when the nature is new or known more than once), the ten
// most recently recorded kept.
void RecordNatureRanked(fb::Transaction &transaction, const QString &nature)
{
    fb::Statement statement(
        transaction,
        "execute block (NATURE_USED type of column LIVRAISONS_NATURE.NATURE = :sNature, "
        "RECORDED type of column LIVRAISONS_NATURE.DATE_ENR = :sDate_Ent) as\n"
        "declare variable USES integer = 1;\n"
        "begin\n"
        "  if ((select count(NATURE) from LIVRAISONS_NATURE where Upper(NATURE) = Upper(:NATURE_USED)) = 1) then\n"
        "    select coalesce(OCCURRENCE, 0) + 1 from LIVRAISONS_NATURE where Upper(NATURE) = Upper(:NATURE_USED) "
        "into :USES;\n"
        "  update or insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE, DATE_ENR) values (:NATURE_USED, :USES, "
        ":RECORDED) matching (NATURE);\n"
        "  delete from LIVRAISONS_NATURE where ID in (select skip 10 ID from LIVRAISONS_NATURE order by DATE_ENR "
        "desc);\n"
        "end");
    statement.setString("sNature", nature);
    statement.setDateTime("sDate_Ent", QDateTime::currentDateTime());
    statement.execute();
}
