/*
 * Builds the selection of one client's deliveries from the store's chosen columns, and hands it to
 * the store with its three bound values.
 */
#include "deliveries/ClientDeliveries.h"

#include "deliveries/TCDSEnlevement.h"
#include "deliveries/TcdsLivraisons2013.h"

void LoadClientDeliveries(TcdsLivraisons2013 &store, const QString &code, const QDate &debut, const QDate &fin)
{
    // Every selected column gets the alias "L.", and D_ID and D_SURNOM are always appended. With
    // S_ID and S_SUIVI selected, the result is "select L.S_ID, L.S_SUIVI, L.D_ID, L.D_SURNOM from
    // livraisons0 L …".
    QStringList columns;
    for (const QString &name : store.table().selectedColumns())
        columns << QStringLiteral("L.") + name;
    columns << QStringLiteral("L.D_ID") << QStringLiteral("L.D_SURNOM");
    const QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(" from livraisons0 L where L_ID_COURANT =:sL_ID_COURANT and S_DATE_CREATION "
                                       ">=:sdateDebut and S_DATE_CREATION<= :sDateFin");
    // Both bounds are inclusive: from midnight at the start of `debut` to TCDSEntreprises' day end
    // of `fin`.
    store.SelectOrders({sql,
                        {{QStringLiteral("sL_ID_COURANT"), code},
                         {QStringLiteral("sdateDebut"), debut.startOfDay()},
                         {QStringLiteral("sDateFin"), TCDSEnlevement::DayEnd(fin)}}});
}
