#pragma once

#include "deliveries/OrderQuery.h"
#include "deliveries/TcdsLivraisonsBase.h"

#include <QVariantMap>

#include <functional>

// The store that loads one order, or a selected set of orders, whole and saves it whole: the list store's
// record plus the client reference and the invoice columns. It refuses to save an invoiced order or an order
// without site, writes the currency columns with the row in the same transaction, and ranks the natures.
class TcdsLivraisons2013 : public TcdsLivraisonsBase
{
    Q_OBJECT
public:
    explicit TcdsLivraisons2013(QObject *owner = nullptr);

    // More rows written with the order, in its transaction, once its row is written (the window's first stage);
    // what it raises cancels the order's write.
    std::function<void(fb::Transaction &)> alsoWrite;

    // Fills the store from an executed select over the columns of LIVRAISONS0 (the caller's transaction;
    // the paying client is looked up on the store's database). Errors show "Erreur :" + text.
    void getData(fb::Statement &query);
    // Runs a named order query in a transaction of the store's database, loads it with write-back off, then
    // restores write-back.
    void SelectOrders(const deliveries::OrderQuery &query);
    // Opens the store on one order, by its number; a refresh reloads it.
    void OpenLivraison(qint64 sId);
    // Records a goods nature: its use counted up, the ten most recently recorded kept. Errors reach the caller.
    void setNature(const QString &nature);

    void SetUpdateBase(bool updateBase) { UpdateBase = updateBase; }
    const QString &Monnaie() const { return fMonnaie; }
    void SetMonnaie(const QString &monnaie) { fMonnaie = monnaie; }

protected:
    void SelectData(const QString &sql, const QVariantMap &params = {});
    void loadOnOpen() override;
    void checkBeforeWrite() override;
    void recordNature(fb::Transaction &transaction, const QString &nature) override;
    QString writeTextWithNature() const override;
    void bindOrder(fb::Statement &statement) override;
    void afterOrderWrite(fb::Transaction &transaction) override;

private:
    QString fMonnaie = QStringLiteral("€");
};
