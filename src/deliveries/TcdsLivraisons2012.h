#pragma once

#include "deliveries/TcdsLivraisonsBase.h"

#include <functional>

// The list store of transport orders: the site's orders by status group, carrier, client and period. Each
// filter empties the store and fills it from its own statement; every user value is a bound parameter.
// A post writes the row (UPDATE OR INSERT … MATCHING (S_ID)) without C_COLIS_PAL, S_REF_CLIENT and the
// invoice and partner columns, which stay as they are in the row; a delete removes the row.
// Calculated fields for the list windows: Client, Ramasses, Livraisons, Details.
class TcdsLivraisons2012 : public TcdsLivraisonsBase
{
    Q_OBJECT
public:
    explicit TcdsLivraisons2012(QObject *owner = nullptr);

    // Ready orders: "Prête", "Commandée" or "CdeTCP", newest first.
    void FiltresTtesLivPretes(int idSite);
    void FiltresUTLivPretes(int idSite, const QString &transporteur);
    // Ordered orders: "Commandée", "R_Cdée", "CdeTCP" (all carriers) or "Commandée", "R_Cdée" (one carrier).
    void FiltresTltsLivCommandee(int idSite);
    void FiltresUTLivCommandee(int idSite, const QString &transporteur);
    // Sent to the partner ("TCPok"), newest first.
    void FiltresTltsLivTransmises(int idSite);
    void FiltresUTLivTransmises(int idSite, const QString &transporteur);
    // Picked up: "Ramassée" or "R_Rssée".
    void FiltresTltsLivRamassee(int idSite);
    void FiltresUTLivRamassee(int idSite, const QString &transporteur);
    // Delivered ("Livrée", "R_Livrée") with a delivery date in the period; facture: "toutes", "oui" (invoiced)
    // or "non" (no invoice number).
    void FiltresTltsLivLivree(int idSite, const QString &facture, const QDate &debut, const QDate &fin);
    void FiltresUTLivLivree(int idSite, const QString &transporteur, const QDate &debut, const QDate &fin);
    // Complaints created in the period.
    void FiltresTltsLivReclamation(int idSite, const QDate &debut, const QDate &fin);
    void FiltresUTLivReclamation(int idSite, const QString &transporteur, const QDate &debut, const QDate &fin);
    // Every status, created in the period.
    void FiltresTltsLivToutes(int idSite, const QDate &debut, const QDate &fin);
    void FiltreUneLivraison(int sId);
    // A paying client's orders created in the period, all statuses or delivered only.
    void FiltresUnClient(int idClient, const QDate &debut, const QDate &fin);
    void FiltresUnClientLivre(int idClient, const QDate &debut, const QDate &fin);
    void FiltreLastTen();

    // After one order changed (saved or closed in its window), `filter` (which runs a filter above) runs again,
    // cheaply when it can: the filter's list of orders is read alone, a narrow row for all of them in one request, and
    // when it is the list the store holds, in the same order, only the changed order's row is read again and takes its
    // place. Otherwise (an order came, went or moved; the store is being edited, sorted or filtered) the filter loads
    // the store again whole.
    void RefreshOrder(qint64 sId, const std::function<void()> &filter);

protected:
    void loadOnOpen() override;
    void recordNature(fb::Transaction &transaction, const QString &nature) override;

private:
    // select <columns> from LIVRAISONS0 L where <conditions> <tail>, through the loader.
    void runFilter(const QString &conditions, const QString &tail, const QVariantMap &params);
    // RefreshOrder's cheap way; false when the store must load again whole.
    bool refreshInPlace(const QString &conditions, const QString &tail, const QVariantMap &params);
    QList<qint64> shownOrders() const;
    void computeFields();

    qint64 changedOrder_ = 0; // while RefreshOrder runs its filter
};
