/*
 * Reads, compares and writes the columns an order shares with its first stage. Before a save, one
 * select joins the stored order, its lowest-numbered stage and the note of its computed price. The
 * stage counts as up to date when every followed column matches the order's once both are
 * normalised by `comparable`. AdressesChangees compares the order being saved with the stored
 * addresses. MettreAJourPremiereEtape copies the followed columns from the order into the stage,
 * either in an operation of its own or in the caller's transaction.
 */
#include "deliveries/PremiereEtape.h"

#include "db/DbOperation.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/RecordSet.h"

#include <QDateTime>

namespace livraisons {

namespace {

// Gives the fifteen column names of one party, each prefixed; party("R_") starts with R_TYPE and
// ends with R_INFOS_2.
QStringList party(const QString &prefix)
{
    QStringList names;
    for (const char *name : {"TYPE", "ID", "ID_COURANT", "NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS",
                             "TELEPHONE", "TELECOPIE", "EMAIL", "HORAIRES", "INFOS_1", "INFOS_2"})
        names << prefix + QString::fromLatin1(name);
    return names;
}

const QStringList &addressColumns()
{
    // Pickup (R_) then delivery (L_), thirty names, built once; a function-local static is
    // initialised once even when several threads reach it.
    static const QStringList names = party(QStringLiteral("R_")) + party(QStringLiteral("L_"));
    return names;
}

// One value as the two tables are compared: texts without their trailing blanks, null as empty, dates to the
// second.
QString comparable(const QVariant &value)
{
    // A null or invalid value gives an empty text, so a null column matches a blank one.
    if (value.isNull() || !value.isValid())
        return QString();
    // Dates are formatted to the second, so milliseconds that differ between the two tables do not
    // count as a change.
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Doubles are rounded to three decimals: 12.3456 and 12.3459 both give 12.346 and compare
    // equal.
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', 3);
    // Any other value compares as text trimmed at both ends, so an integer 5 matches the text "5".
    return value.toString().trimmed();
}

// Gives the order's field as the kinds of value `comparable` handles, so the order being saved
// compares and binds like a row read from the database. A null field becomes an invalid QVariant.
QVariant orderValue(const platform::RecordSet &order, const QString &name)
{
    const platform::Field &f = order.field(name);
    if (f.isNull())
        return QVariant();
    if (f.type() == platform::FieldType::DateTime)
        return f.asDateTime();
    if (f.type() == platform::FieldType::Float)
        return f.asFloat();
    if (f.type() == platform::FieldType::Integer)
        return f.asInt64();
    return f.asString();
}

} // namespace

const QStringList &ColonnesSuivies()
{
    // The thirty address columns, then four dates and seven goods columns: 41 names. This list
    // sets the order of the select columns and of the update assignments alike.
    static const QStringList names =
        addressColumns() + QStringList{QStringLiteral("S_DATE_ENLEVEMENT"), QStringLiteral("S_DATE_LIVRAISON"),
                                       QStringLiteral("C_DATE_PRET"),       QStringLiteral("C_DATE_LIVRAISON"),
                                       QStringLiteral("C_NOMBRE_COLIS"),    QStringLiteral("C_COLIS_PAL"),
                                       QStringLiteral("C_POIDS"),           QStringLiteral("C_LINEAIRE"),
                                       QStringLiteral("C_DIMENSION"),       QStringLiteral("C_NATURE"),
                                       QStringLiteral("C_COMMENTAIRE")};
    return names;
}

namespace {

// The order's followed columns, those of its first stage (prefixed "E_"), the stage's number and the note of the
// computed price, on one row.
QString sqlAvantEnregistrement()
{
    // Each followed column is selected twice, as L.C_POIDS and as E.C_POIDS aliased E_C_POIDS, so
    // both tables can be read by name from one row.
    QStringList columns;
    for (const QString &name : ColonnesSuivies())
        columns << QStringLiteral("L.") + name << QStringLiteral("E.%1 as E_%1").arg(name);
    // The first stage is the one with the smallest ID for the order. Both joins are left joins, so
    // an order with no stage or no price note still yields its row.
    return QStringLiteral("select %1, E.ID as E_ID, P.PRIX_CONVENU as PRIX_CALCULE, P.BASE from LIVRAISONS0 L "
                          "left join LIVRAISONS_ETAPES E on E.ID = (select first 1 F.ID from LIVRAISONS_ETAPES F "
                          "where F.S_ID_LIVRAISONS = L.S_ID order by F.ID) "
                          "left join LIVRAISONS_PRIX_CALCULES P on P.ID = L.S_ID where L.S_ID = :sID")
        .arg(columns.join(QStringLiteral(", ")));
}

void readAvantEnregistrement(fb::Database &db, qint64 sId, AvantEnregistrement &avant)
{
    // Resetting first means a missing row leaves `trouvee` false and keeps nothing from an earlier
    // try. AvecPrixCalcules runs this function a second time when the first run fails on an
    // unknown name.
    avant = {};
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto row = op.prepare(sqlAvantEnregistrement());
    row->setInt64(QStringLiteral("sID"), sId);
    row->execute();
    if (row->fetch()) {
        avant.trouvee = true;
        PremiereEtape &etape = avant.etape;
        for (const QString &name : ColonnesSuivies())
            etape.commande.insert(name, row->value(name));
        // Without a stage, E_ID is null, so `id` stays 0 and `aJour` stays true.
        if (!row->isNull(QStringLiteral("E_ID"))) {
            etape.id = row->asInt64(QStringLiteral("E_ID"));
            for (const QString &name : ColonnesSuivies())
                if (comparable(row->value(QStringLiteral("E_") + name)) != comparable(etape.commande.value(name))) {
                    etape.aJour = false;
                    break;
                }
        }
        // PRIX_CALCULE and BASE come from the same row, through the left join on the computed
        // prices.
        avant.note = LireNotePrix(*row);
    }
    op.commit();
}

} // namespace

AvantEnregistrement LireAvantEnregistrement(fb::Database &db, qint64 sId)
{
    AvantEnregistrement avant;
    // A number of zero or less returns the empty result without any request to the database.
    if (sId <= 0)
        return avant;
    // The select joins LIVRAISONS_PRIX_CALCULES, which a database may lack, so it runs through
    // AvecPrixCalcules.
    AvecPrixCalcules(db, [&] { readAvantEnregistrement(db, sId, avant); });
    return avant;
}

bool AdressesChangees(const PremiereEtape &avant, const platform::RecordSet &order)
{
    // Only the thirty address columns are compared here, not the dates or the goods, using the
    // same normalisation as `aJour`.
    for (const QString &name : addressColumns())
        if (comparable(avant.commande.value(name)) != comparable(orderValue(order, name)))
            return true;
    return false;
}

void MettreAJourPremiereEtape(fb::Database &db, qint64 id, const platform::RecordSet &order)
{
    DbOperation op(db, false);
    // The same write, in a transaction committed as soon as the update is done.
    MettreAJourPremiereEtape(op.transaction(), id, order);
    op.commit();
}

void MettreAJourPremiereEtape(fb::Transaction &transaction, qint64 id, const platform::RecordSet &order)
{
    QStringList assignments;
    // The assignments and the parameters come from the same list, so every :NAME in the statement
    // gets a value bound below.
    for (const QString &name : ColonnesSuivies())
        assignments << name + QStringLiteral(" = :") + name;
    fb::Statement update(transaction, QStringLiteral("update LIVRAISONS_ETAPES set %1 where ID = :sID")
                                          .arg(assignments.join(QStringLiteral(", "))));
    update.setInt64(QStringLiteral("sID"), id);
    for (const QString &name : ColonnesSuivies())
        update.setParam(name, orderValue(order, name));
    update.execute();
}

} // namespace livraisons
