/*
 * Writes to LIVRAISONS0 for the carriers' list: it sets an order's status together with its pickup
 * date, and it duplicates an order under a new number. Duplicating reads the source row once and
 * prepares two writes from it. The first is a plain insert of the copied and fresh columns; the
 * second is an update-or-insert of the currencies on the new S_ID. Both run only after the source
 * is closed and are committed together. Both functions commit their own DbOperation, and errors
 * reach the caller.
 */
#include "deliveries/LivraisonsTransporteurs.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "deliveries/TcdsLivraisonsBase.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/FieldType.h"

#include <QStringList>

namespace livraisons {

namespace {

bool isNoDate(const fb::Statement &row, const QString &column)
{
    // A date counts as absent when it is null, invalid or equal to platform::ZeroDate.
    return row.isNull(column) || !row.asDateTime(column).isValid() || row.asDate(column) == platform::ZeroDate;
}

// The columns a duplicate takes from its source as they are.
const char *const kCopied[] = {
    "R_ID",           "R_ID_COURANT",     "R_TYPE",          "R_NOM",           "R_RUE_1",
    "R_RUE_2",        "R_CODE_POSTAL",    "R_VILLE",         "R_PAYS",          "R_TELEPHONE",
    "R_TELECOPIE",    "R_EMAIL",          "R_HORAIRES",      "R_INFOS_1",       "R_INFOS_2",
    "L_ID",           "L_ID_COURANT",     "L_TYPE",          "L_NOM",           "L_RUE_1",
    "L_RUE_2",        "L_CODE_POSTAL",    "L_VILLE",         "L_PAYS",          "L_TELEPHONE",
    "L_TELECOPIE",    "L_EMAIL",          "L_HORAIRES",      "L_INFOS_1",       "L_INFOS_2",
    "C_NOMBRE_COLIS", "C_POIDS",          "C_LINEAIRE",      "C_DIMENSION",     "C_NATURE",
    "C_PRIX_CONVENU", "C_PRIX_CONVENU_DETAIL", "C_PRIX_FACTURE", "C_PORT_AVANCE", "C_PORT_AVANCE_DETAIL",
    "C_PRIX_LOCAL",   "C_VALEUR",         "C_REMBOURSEMENT", "C_EUROP_CHARG",   "C_EUROP_RENDU",
    "C_COMMENTAIRE",  "T_ID",             "T_NOM",           "T_ID_AFFRETE",    "T_NOM_AFFRETE",
    "T_NUMERO_RECEPICE", "T_TELECOPIE",   "T_TYPE",          "T_NATURE",        "S_ID_LOCAL",
    "S_ID_COMPTE",    "S_ID_COMPTE_TYPE", "S_ID_SITE",       "S_ID_PREPARATEUR", "S_NOM_PREPARATEUR",
    "S_ID_EMETTEUR",  "S_CA",             "P_TYPE",          "P_ID",            "P_ID_COURANT",
};

// The columns the duplicate gets afresh.
const char *const kSet[] = {"S_ID",           "C_PAYEUR", "C_DATE_PRET", "C_DATE_LIVRAISON", "C_COLIS_PAL",
                            "S_NOM_EMETTEUR", "S_DATE_CREATION", "S_SUIVI", "S_ID_ETAPE", "S_ETAPE",
                            "S_REF_CLIENT"};

// The currencies, written after the row in the same transaction.
const char *const kCurrencies[] = {"C_MONNAIE_CONVENU", "C_MONNAIE_FACTURE", "C_MONNAIE_VALEUR",
                                   "C_MONNAIE_PORT_AVANCE", "C_MONNAIE_LOCALE", "C_MONNAIE_REMBOURSEMENT",
                                   "S_MONNAIE_CA"};

// "INSERT INTO LIVRAISONS0 (A, B) VALUES (:sA, :sB)", or the UPDATE OR INSERT … MATCHING(S_ID) of the same.
QString write(const QStringList &columns, bool insertOnly)
{
    QStringList params;
    for (const QString &column : columns)
        params << QStringLiteral(":s") + column;
    // The MATCHING(S_ID) form needs S_ID among the columns, which is why the currency list starts
    // with it.
    const QString head = insertOnly ? QStringLiteral("INSERT INTO LIVRAISONS0 (")
                                    : QStringLiteral("UPDATE OR INSERT INTO LIVRAISONS0 (");
    return head + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           params.join(QStringLiteral(", ")) + QStringLiteral(")") +
           (insertOnly ? QString() : QStringLiteral(" MATCHING(S_ID)"));
}

// Binds `param` from the source's column, amounts exactly.
void copyValue(fb::Statement &to, const QString &param, const fb::Statement &from, const QString &column)
{
    const int index = from.columnIndex(column);
    // A null source gives a null parameter. Numeric columns go through decimals, and every other
    // type is bound through the generic value.
    if (from.isNull(index))
        to.setNull(param);
    else if (from.column(index).type == fb::ColumnType::Numeric)
        to.setDecimal(param, from.asDecimal(index));
    else
        to.setParam(param, from.value(index));
}

} // namespace

void EcrireSuivi(fb::Database &db, qint64 sId, const QString &status, const QDateTime &now)
{
    DbOperation op(db, false);
    // the pickup date as the row holds it now, with its time of day
    QDateTime pickup;
    {
        auto row = op.prepare(QStringLiteral("select S_DATE_ENLEVEMENT from LIVRAISONS0 where S_ID = :sID"));
        row->setInt64(QStringLiteral("sID"), sId);
        row->execute();
        // The pickup date is read inside the same operation as the update that follows.
        if (row->fetch() && !isNoDate(*row, QStringLiteral("S_DATE_ENLEVEMENT")))
            pickup = row->asDateTime(QStringLiteral("S_DATE_ENLEVEMENT"));
        row->close();
    }
    // Only "Ramassee" fills a missing pickup date with `now`. Other statuses keep the date the row
    // had, time of day included, and write null back when there was none.
    if (status == TcdsLivraisonsBase::Ramassee && !pickup.isValid())
        pickup = now;
    auto update = op.prepare(QStringLiteral("UPDATE LIVRAISONS0 set S_SUIVI = :sSUIVI, S_DATE_ENLEVEMENT = "
                                            ":sS_DATE_ENLEVEMENT where S_ID= :sID "));
    update->setInt64(QStringLiteral("sID"), sId);
    update->setString(QStringLiteral("sSUIVI"), status);
    if (pickup.isValid())
        update->setDateTime(QStringLiteral("sS_DATE_ENLEVEMENT"), pickup);
    else
        update->setNull(QStringLiteral("sS_DATE_ENLEVEMENT"));
    update->execute();
    op.commit();
}

qint64 DupliquerLivraison(fb::Database &db, qint64 sourceId, const QString &login, const QDateTime &now)
{
    // The new number is taken from NextID before the operation opens.
    const qint64 newId = NextID(db, QStringLiteral("LIVRAISONS"));
    DbOperation op(db, false);
    auto source = op.prepare(QStringLiteral("select * from livraisons0 where S_ID =:vS_ID "));
    source->setInt64(QStringLiteral("vS_ID"), sourceId);
    source->execute();
    // A missing source throws with its number before anything is bound or written.
    if (!source->fetch())
        throw platform::Error(QStringLiteral("La livraison n° %1 n'existe plus.").arg(sourceId));

    QStringList columns;
    for (const char *column : kCopied)
        columns << QString::fromLatin1(column);
    for (const char *column : kSet)
        columns << QString::fromLatin1(column);
    // a plain insert: a number the generator hands out twice (a generator behind the table after a restore)
    // is refused instead of writing over the order that holds it
    auto copy = op.prepare(write(columns, true));
    for (const char *column : kCopied)
        copyValue(*copy, QStringLiteral("s") + column, *source, QString::fromLatin1(column));
    // The payer column is copied from the source's P_ID.
    copyValue(*copy, QStringLiteral("sC_PAYEUR"), *source, QStringLiteral("P_ID"));
    copy->setInt64(QStringLiteral("sS_ID"), newId);
    copy->setString(QStringLiteral("sC_DATE_PRET"), QString());
    copy->setString(QStringLiteral("sC_DATE_LIVRAISON"), QString());
    // Whatever the source had, the duplicate's C_COLIS_PAL is "palettes".
    copy->setString(QStringLiteral("sC_COLIS_PAL"), QStringLiteral("palettes"));
    copy->setString(QStringLiteral("sS_NOM_EMETTEUR"), login.left(20));
    copy->setDateTime(QStringLiteral("sS_DATE_CREATION"), now);
    copy->setString(QStringLiteral("sS_SUIVI"), TcdsLivraisonsBase::Prete);
    copy->setInteger(QStringLiteral("sS_ID_ETAPE"), 0);
    copy->setString(QStringLiteral("sS_ETAPE"), QString());
    copy->setString(QStringLiteral("sS_REF_CLIENT"), QString());

    // The currencies row is keyed by the new number; MATCHING(S_ID) updates the row the insert
    // creates.
    QStringList currencyColumns{QStringLiteral("S_ID")};
    for (const char *column : kCurrencies)
        currencyColumns << QString::fromLatin1(column);
    auto currencies = op.prepare(write(currencyColumns, false));
    currencies->setInt64(QStringLiteral("sS_ID"), newId);
    for (const char *column : kCurrencies)
        copyValue(*currencies, QStringLiteral("s") + column, *source, QString::fromLatin1(column));
    // A non-null agreed currency is bound again through RepairEuro, replacing the copy bound just
    // above.
    if (!source->isNull(QStringLiteral("C_MONNAIE_CONVENU")))
        currencies->setString(QStringLiteral("sC_MONNAIE_CONVENU"),
                              RepairEuro(source->asString(QStringLiteral("C_MONNAIE_CONVENU"))));
    // The source is closed before either write runs.
    source->close();

    // The insert runs first so that the currency write finds the new row, and both are committed
    // together.
    copy->execute();
    currencies->execute();
    op.commit();
    return newId;
}

} // namespace livraisons
