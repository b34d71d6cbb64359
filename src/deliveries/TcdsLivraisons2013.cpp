/*
 * Edits transport orders. The store starts empty and fills from whatever a caller selects, or from
 * a single order loaded by OpenLivraison. Before a write, checkBeforeWrite refuses invoiced orders
 * and orders with no site by showing a warning and throwing Abort. bindOrder adds the
 * invoice-number and currency parameters to the base binding. After the order's write,
 * afterOrderWrite runs alsoWrite in the same transaction.
 */
#include "deliveries/TcdsLivraisons2013.h"

#include "db/DbOperation.h"
#include "deliveries/LivraisonsNature.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/recordset/Abort.h"


TcdsLivraisons2013::TcdsLivraisons2013(QObject *owner) : TcdsLivraisonsBase(Columns::Edit, owner)
{
    // An empty store until a caller loads orders.
    fsqlSelect.clear();
}

void TcdsLivraisons2013::loadOnOpen()
{
    loadSelect(
        sqlSelect(), [this](fb::Statement &statement) { bindSelectParams(statement); },
        QStringLiteral("Impossible de récupérer les données, erreur: "));
}

void TcdsLivraisons2013::SelectOrders(const deliveries::OrderQuery &query) { SelectData(query.sql, query.params); }

void TcdsLivraisons2013::OpenLivraison(qint64 sId)
{
    // the lists' columns: the internal comment and the payer come with the row rather than by requests of their own
    SetsqlSelect(OrderSelect(QStringLiteral("L.S_ID = :sS_ID")), deliveries::OrderById(sId).params);
    // An open store reloads with the new select; a closed one is opened.
    if (isActive())
        loadOnOpen();
    else
        open();
}

void TcdsLivraisons2013::getData(fb::Statement &query)
{
    ensureActive();
    if (!fUIBDatabase) {
        fillFrom(query, nullptr);
        return;
    }
    // When a database is present, fillFrom is given a transaction for its lookups; without one it
    // gets nullptr.
    fb::Transaction lookup(*fUIBDatabase);
    fillFrom(query, &lookup);
}

void TcdsLivraisons2013::SelectData(const QString &sql, const QVariantMap &params)
{
    loadSelect(
        sql,
        [&params](fb::Statement &statement) {
            for (auto it = params.begin(); it != params.end(); ++it)
                statement.setParam(it.key(), it.value());
        },
        QStringLiteral("Erreur :"));
}

void TcdsLivraisons2013::setNature(const QString &nature)
{
    if (!fUIBDatabase)
        return;
    DbOperation op(*fUIBDatabase, fUIBdbConnected);
    RecordNatureRanked(op.transaction(), nature);
    op.commit();
}

void TcdsLivraisons2013::recordNature(fb::Transaction &transaction, const QString &nature)
{
    RecordNatureRanked(transaction, nature);
}

// The nature is ranked by the order's own write: one request instead of two.
QString TcdsLivraisons2013::writeTextWithNature() const
{
    return NatureRankedBefore(updateText(), QStringLiteral("LIVRAISONS0"));
}

void TcdsLivraisons2013::checkBeforeWrite()
{
    if (field("S_FACTURE_NUM").asInteger() > 0) {
        platform::ShowWarning(QStringLiteral("Impossible de modifier une livraison facturée"));
        throw platform::Abort();
    }
    if (field("S_ID_SITE").asInteger() < 1) {
        platform::ShowWarning(QStringLiteral(
            "Impossible d'enregistrer une livraison pour un utilisateur n'ayant pas de dépot renseigné"));
        throw platform::Abort();
    }
}

void TcdsLivraisons2013::bindOrder(fb::Statement &statement)
{
    TcdsLivraisonsBase::bindOrder(statement);
    const platform::Field &invoice = field("S_FACTURE_NUM");
    // A null or negative invoice number is written as NULL; any other value keeps the base class's
    // binding.
    if (invoice.isNull() || invoice.asInteger() < 0)
        statement.setNull(QStringLiteral("sS_FACTURE_NUM"));
    // the currency columns go as texts with the row (an empty one included), the agreed price's sign repaired
    statement.setString(QStringLiteral("sC_MONNAIE_CONVENU"), RepairEuro(field("C_MONNAIE_CONVENU").asString()));
}

void TcdsLivraisons2013::afterOrderWrite(fb::Transaction &transaction)
{
    // An unset alsoWrite adds nothing to the write.
    if (alsoWrite)
        alsoWrite(transaction);
}
