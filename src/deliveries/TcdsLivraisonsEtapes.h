#pragma once

#include "db/TQueryStore.h"

#include <QVariantMap>

class TcdsLivraisons2013;
namespace fb {
class Transaction;
}

// The stages of the transport orders (LIVRAISONS_ETAPES): one leg each, with its own pickup and delivery
// parties, dates, carrier, driver and vehicle. Besides the table's columns the record carries, for showing and
// printing only, the paying client's name and address, the driver's details and the vehicle's details.
class TcdsLivraisonsEtapes : public TQueryStore
{
    Q_OBJECT
public:
    explicit TcdsLivraisonsEtapes(QObject *owner = nullptr);

    // Adds a stage made from the current order of an editing store: a new identifier, the order's number, and
    // every column of the same name copied (the dates only when set). Errors reach the caller.
    void UpdateDatas(TcdsLivraisons2013 &order);

    // Writes a stage made from the current order of an editing store as UpdateDatas makes it, in a transaction of
    // the caller's (the order's own write), its number taken from the generator by the insert itself; the store
    // keeps what it showed. Errors reach the caller.
    void InsertFrom(fb::Transaction &transaction, TcdsLivraisons2013 &order);

    // The stages of one order, newest first; one stage by its identifier.
    void SelectEtapesLivraison(qint64 sIdLivraison);
    void SelectEtape(qint64 id);
    // Fills the driver's and the vehicle's details of the current stage from CHAUFFEURS and VEHICULES.
    void CompleterChauffeurVehicule();

    // Whether an order has a stage.
    static bool HasEtape(fb::Database &db, qint64 sIdLivraison);
    // The stage statements with a parameter: the stages of one order (:sID), one stage (:sID).
    static const QString SqlEtapesLivraison;
    static const QString SqlEtape;

private:
    // The current record takes the columns of the same name of the order (the dates only when set).
    void copyFrom(const TcdsLivraisons2013 &order);
};
