#include "deliveries/PremiereEtape.h"

#include "db/DbOperation.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"

#include <QDateTime>

namespace livraisons {

namespace {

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
    static const QStringList names = party(QStringLiteral("R_")) + party(QStringLiteral("L_"));
    return names;
}

// One value as the two tables are compared: texts without their trailing blanks, null as empty, dates to the
// second.
QString comparable(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', 3);
    return value.toString().trimmed();
}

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
    static const QStringList names =
        addressColumns() + QStringList{QStringLiteral("S_DATE_ENLEVEMENT"), QStringLiteral("S_DATE_LIVRAISON"),
                                       QStringLiteral("C_DATE_PRET"),       QStringLiteral("C_DATE_LIVRAISON"),
                                       QStringLiteral("C_NOMBRE_COLIS"),    QStringLiteral("C_COLIS_PAL"),
                                       QStringLiteral("C_POIDS"),           QStringLiteral("C_LINEAIRE"),
                                       QStringLiteral("C_DIMENSION"),       QStringLiteral("C_NATURE"),
                                       QStringLiteral("C_COMMENTAIRE")};
    return names;
}

PremiereEtape LirePremiereEtape(fb::Database &db, qint64 sId)
{
    PremiereEtape etape;
    if (sId <= 0)
        return etape;
    const QString columns = ColonnesSuivies().join(QStringLiteral(", "));
    DbOperation op(db, false);
    auto order = op.prepare(QStringLiteral("select %1 from LIVRAISONS0 where S_ID = :sID").arg(columns));
    order->setInt64(QStringLiteral("sID"), sId);
    order->execute();
    if (!order->fetch()) {
        op.commit();
        return etape;
    }
    for (const QString &name : ColonnesSuivies())
        etape.commande.insert(name, order->value(name));
    auto stage = op.prepare(
        QStringLiteral("select first 1 ID, %1 from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = :sID order by ID")
            .arg(columns));
    stage->setInt64(QStringLiteral("sID"), sId);
    stage->execute();
    if (stage->fetch()) {
        etape.id = stage->asInt64(QStringLiteral("ID"));
        for (const QString &name : ColonnesSuivies())
            if (comparable(stage->value(name)) != comparable(etape.commande.value(name))) {
                etape.aJour = false;
                break;
            }
    }
    op.commit();
    return etape;
}

bool AdressesChangees(const PremiereEtape &avant, const platform::RecordSet &order)
{
    for (const QString &name : addressColumns())
        if (comparable(avant.commande.value(name)) != comparable(orderValue(order, name)))
            return true;
    return false;
}

void MettreAJourPremiereEtape(fb::Database &db, qint64 id, const platform::RecordSet &order)
{
    QStringList assignments;
    for (const QString &name : ColonnesSuivies())
        assignments << name + QStringLiteral(" = :") + name;
    DbOperation op(db, false);
    auto update = op.prepare(
        QStringLiteral("update LIVRAISONS_ETAPES set %1 where ID = :sID").arg(assignments.join(QStringLiteral(", "))));
    update->setInt64(QStringLiteral("sID"), id);
    for (const QString &name : ColonnesSuivies())
        update->setParam(name, orderValue(order, name));
    update->execute();
    op.commit();
}

} // namespace livraisons
