/*
 * Reads and writes a carrier's euro-pallet account directly from the orders table LIVRAISONS0.
 * Carrier lists and lookups come from the companies filed under 'Transporteurs'. Balances and
 * movement lists filter the carrier's orders by pickup date through the shared conditions
 * kMovementConditions. A return is either inserted as an order of its own or cancelled on its
 * order. Each function opens and commits its own DbOperation, so they can be called in any order;
 * EnregistrerRetour uses two, committing its lookup before the insert. The window, the print and
 * the command line all build their parameters through MouvementsParams, so for the same carrier
 * and dates they see the same rows.
 */
#include "operations/CompteEuropalettes.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "deliveries/TcdsLivraisonsBase.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "printing/TdmPrint.h"

namespace operations
{

namespace
{

// The carrier's orders with pallets, picked up in [sDate1, sDate2).
const QString kMovementConditions =
    QStringLiteral("( T_ID =:sIDTrans) and (S_DATE_ENLEVEMENT >=:sDate1) and (S_DATE_ENLEVEMENT <:sDate2) and "
                   "(C_EUROP_CHARG <>0 or C_EUROP_RENDU <>0)");

// Runs a select and returns its first column as text, one entry per row, in the order the SQL
// gives; the list is empty when no row matches.
QStringList names(fb::Database &db, const QString &sql)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(sql);
    query->execute();
    QStringList list;
    while (query->fetch())
        list << query->asString(0);
    op.commit();
    return list;
}

} // namespace

// The window's list, the command line and the print all read this text, so a change to its filter
// or order reaches all three; the upper bound sDate2 is exclusive, as in kMovementConditions.
const QString SqlMouvementsEuropalettes = QStringLiteral("Select * from LIVRAISONS0 where ") + kMovementConditions +
                                          QStringLiteral(" order by S_DATE_ENLEVEMENT desc, S_ID desc");

QStringList TransporteursEuropalettes(fb::Database &db)
{
    // FAVORI is compared in upper case, so 'oui', 'OUI' or 'principal' all qualify.
    return names(db,
                 QStringLiteral("select E.NOM from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                                "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and "
                                "E.NOM <> 'Enlèvement' and upper(E.FAVORI) in ('OUI', 'PRINCIPAL') order by E.NOM"));
}

QStringList TransporteursRetourEuropalettes(fb::Database &db)
{
    // The join on TRANSPORTEURS0 keeps only carriers with a settings row, and distinct lists a
    // carrier once even if several joined rows match; here FAVORI must equal 'oui' exactly.
    return names(db, QStringLiteral("select distinct E.NOM from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                                    "C.ID_ENTREPRISES = E.ID join TRANSPORTEURS0 T on T.ID_ENTREPRISES = E.ID where "
                                    "C.CATEGORIES = 'Transporteurs' and E.FAVORI = 'oui' and E.NOM <> 'Enlèvement' "
                                    "order by E.NOM"));
}

std::optional<int> IdTransporteur(fb::Database &db, const QString &nom)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    // Sorted by ID, so when several carriers share a name the one with the smallest identifier is
    // returned.
    auto query = op.prepare(QStringLiteral("select E.ID from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                                           "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and "
                                           "E.NOM = :sNom order by E.ID"));
    query->setString(QStringLiteral("sNom"), nom);
    query->execute();
    std::optional<int> id;
    if (query->fetch())
        id = query->asInteger(0);
    op.commit();
    return id;
}

std::optional<TransporteurCode> TransporteurDuCode(fb::Database &db, const QString &code)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral("select E.ID, E.NOM from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                                           "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and "
                                           "C.ID_COURANT = :sCode"));
    // The typed code is trimmed, so ' TR01 ' finds TR01; with no order given, two carriers on one
    // code yield whichever row the database returns first.
    query->setString(QStringLiteral("sCode"), code.trimmed());
    query->execute();
    std::optional<TransporteurCode> found;
    if (query->fetch())
        found = TransporteurCode{query->asInteger(0), query->asString(1)};
    op.commit();
    return found;
}

// The conditions compare S_DATE_ENLEVEMENT with sDate1 inclusively and with sDate2 exclusively;
// both values come from PeriodStart and PeriodEnd.
QVariantMap MouvementsParams(int idTransporteur, const QDate &du, const QDate &au)
{
    return {{QStringLiteral("sIDTrans"), idTransporteur},
            {QStringLiteral("sDate1"), PeriodStart(du)},
            {QStringLiteral("sDate2"), PeriodEnd(au)}};
}

deliveries::OrderQuery MouvementsEuropalettes(int idTransporteur, const QDate &du, const QDate &au)
{
    return {SqlMouvementsEuropalettes, MouvementsParams(idTransporteur, du, au)};
}

SoldesEuropalettes CalculerSoldes(fb::Database &db, int idTransporteur, const QDate &du, const QDate &au)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    const QString sums = QStringLiteral("Select coalesce(sum(C_EUROP_CHARG), 0) as TotEuropCharge, "
                                        "coalesce(sum(C_EUROP_RENDU), 0) as TotEuropRendue from LIVRAISONS0 where ");
    // Both sums run in the same operation, and each binds only the parameters its SQL names, since
    // the opening-balance conditions use no sDate2.
    auto run = [&](const QString &conditions) {
        auto query = op.prepare(sums + conditions);
        const QVariantMap params = MouvementsParams(idTransporteur, du, au);
        for (auto it = params.begin(); it != params.end(); ++it)
            if (query->hasParam(it.key()))
                query->setParam(it.key(), it.value());
        query->execute();
        // An aggregate without group by always returns one row, and coalesce turns the sums over
        // no orders into 0.
        query->fetch();
        return std::pair<int, int>(int(query->asInt64(0)), int(query->asInt64(1)));
    };
    // Everything the carrier loaded or returned before the first day makes the opening balance.
    const auto before = run(QStringLiteral("( T_ID =:sIDTrans ) and S_DATE_ENLEVEMENT <:sDate1 and "
                                           "(C_EUROP_CHARG <>0 or C_EUROP_RENDU <>0)"));
    const auto during = run(kMovementConditions);
    op.commit();
    // Example: 120 loaded and 100 returned before the period, then 30 loaded and 25 returned
    // during it, give ancien 20, charges 30, rendues 25 and, through nouveau(), 25.
    return SoldesEuropalettes{before.first - before.second, during.first, during.second};
}

QList<MouvementEuropalettes> ListerMouvements(fb::Database &db, int idTransporteur, const QDate &du, const QDate &au)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(SqlMouvementsEuropalettes);
    const QVariantMap params = MouvementsParams(idTransporteur, du, au);
    // Every parameter is bound here, since the movement SQL uses all three.
    for (auto it = params.begin(); it != params.end(); ++it)
        query->setParam(it.key(), it.value());
    query->execute();
    QList<MouvementEuropalettes> list;
    while (query->fetch())
        list << MouvementEuropalettes{query->asInt64(QStringLiteral("S_ID")),
                                      query->asDateTime(QStringLiteral("S_DATE_ENLEVEMENT")),
                                      query->asDateTime(QStringLiteral("S_DATE_LIVRAISON")),
                                      query->asString(QStringLiteral("L_NOM")),
                                      query->asString(QStringLiteral("L_VILLE")),
                                      query->asInteger(QStringLiteral("C_EUROP_CHARG")),
                                      query->asInteger(QStringLiteral("C_EUROP_RENDU"))};
    op.commit();
    return list;
}

bool SupprimerRetour(fb::Database &db, qint64 sId, const QString &nature)
{
    DbOperation op(db, false);
    // a return record goes whole; a transport stays, only its returned pallets are cancelled
    auto statement = op.prepare(nature == NatureRetourEuropalettes
                                    ? QStringLiteral("delete from livraisons0 where S_ID=:sS_ID")
                                    : QStringLiteral("update Livraisons0 set C_EUROP_RENDU = 0 where S_ID =:sS_ID"));
    statement->setInt64(QStringLiteral("sS_ID"), sId);
    statement->execute();
    // The result is false when no order has that S_ID, so a mistyped number reports no change
    // rather than an error.
    const bool changed = statement->rowsAffected() > 0;
    op.commit();
    return changed;
}

int LireQuantite(const QString &text)
{
    bool ok = false;
    // The text is trimmed and then parsed: ' 12 ' gives 12 and '-3' gives -3, while '12.5', an
    // empty text or a number beyond int range raise the error.
    const int quantite = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::Error(QStringLiteral("La quantité doit être un nombre entier"));
    return quantite;
}

qint64 EnregistrerRetour(fb::Database &db, const QString &transporteur, int quantite, const QDateTime &jour, int idSite)
{
    int idTrans = 0;
    QString nom;
    {
        // The carrier is looked up in its own read operation, which is committed before the number
        // is taken and the insert runs.
        DbOperation op(db, false, fb::ReadCommittedRead);
        // Only carriers with a TRANSPORTEURS0 row are found, and the stored name, not the typed
        // one, goes into T_NOM.
        auto query = op.prepare(QStringLiteral(
            "select E.ID, E.NOM from ENTREPRISES E join ENTREPRISES_CATEGORIES C on E.ID=C.ID_ENTREPRISES join "
            "TRANSPORTEURS0 T on E.ID=T.ID_ENTREPRISES where   CATEGORIES='Transporteurs' and E.NOM=:sNom order by "
            "NOM"));
        query->setString(QStringLiteral("sNom"), transporteur);
        query->execute();
        if (!query->fetch())
            throw platform::Error(QStringLiteral("Transporteur inconnu : ") + transporteur);
        idTrans = query->asInteger(0);
        nom = query->asString(1);
        op.commit();
    }
    // NextID gives the order number, which is returned so the new return can be cited or later
    // cancelled with SupprimerRetour.
    const qint64 sId = NextID(db, QStringLiteral("LIVRAISONS"));
    DbOperation op(db, false);
    auto insert = op.prepare(QStringLiteral(
        "insert into LIVRAISONS0 (S_ID,S_ID_SITE, L_Type, C_NATURE,C_EUROP_RENDU,T_ID,T_NOM, S_DATE_CREATION,"
        "S_DATE_ENLEVEMENT,S_DATE_LIVRAISON, S_SUIVI)values (:sS_ID, :sS_ID_SITE, :sL_Type, :sC_NATURE, "
        ":sC_EUROP_RENDU, :sT_ID, :sT_NOM, :sS_DATE_CREATION,:sS_DATE_ENLEVEMENT,:sS_DATE_LIVRAISON, :sS_SUIVI)"));
    insert->setInt64(QStringLiteral("sS_ID"), sId);
    insert->setInteger(QStringLiteral("sS_ID_SITE"), idSite);
    insert->setString(QStringLiteral("sL_Type"), QStringLiteral("TRANSPORTEURS"));
    insert->setString(QStringLiteral("sC_NATURE"), NatureRetourEuropalettes);
    // Only the returned count is set; with quantite 0 the row exists, but the movement conditions
    // need a non-zero count, so it appears in no list or balance.
    insert->setInteger(QStringLiteral("sC_EUROP_RENDU"), quantite);
    insert->setInteger(QStringLiteral("sT_ID"), idTrans);
    insert->setString(QStringLiteral("sT_NOM"), nom);
    insert->setDateTime(QStringLiteral("sS_DATE_CREATION"), QDateTime::currentDateTime());
    // Pickup and delivery are both the return day, and the pickup date is what places the return
    // in a period's balances.
    insert->setDateTime(QStringLiteral("sS_DATE_ENLEVEMENT"), jour);
    insert->setDateTime(QStringLiteral("sS_DATE_LIVRAISON"), jour);
    // The return is recorded as already delivered, with L_Type 'TRANSPORTEURS', since no transport
    // follows it.
    insert->setString(QStringLiteral("sS_SUIVI"), TcdsLivraisonsBase::Livree);
    insert->execute();
    op.commit();
    return sId;
}

void PreparerReleveEuropalettes(TdmPrint &print, int idTransporteur, const QDate &du, const QDate &au,
                                const SoldesEuropalettes &soldes, const QString &login)
{
    // The carrier's company row is selected first, then the balances go in as report variables;
    // P_NEW_SOLD comes from nouveau(), so it equals ancien + charges - rendues of the soldes
    // passed in.
    print.SelectTransporteurId(idTransporteur);
    print.SetVariables({{QStringLiteral("TITRE"), QStringLiteral("Compte Europalettes")},
                        {QStringLiteral("P_HOLD_SOLD"), soldes.ancien},
                        {QStringLiteral("P_EUROP_CHARGEES"), soldes.charges},
                        {QStringLiteral("P_EUROP_RENDUES"), soldes.rendues},
                        {QStringLiteral("P_NEW_SOLD"), soldes.nouveau()},
                        {QStringLiteral("L_EMETTEUR"), login},
                        {QStringLiteral("L_DATE_JOUR"), QDate::currentDate()}});
    // This uses the same SQL and parameters as the window and the command line, so the statement
    // lists the rows CalculerSoldes sums for the period.
    print.SelectPalettes(SqlMouvementsEuropalettes, MouvementsParams(idTransporteur, du, au));
}

} // namespace operations
