#pragma once

#include "deliveries/TcdsLivraisonsBase.h"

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

protected:
    void loadOnOpen() override;
    void recordNature(fb::Transaction &transaction, const QString &nature) override;

private:
    // select <columns> from LIVRAISONS0 L where <conditions> <tail>, through the loader.
    void runFilter(const QString &conditions, const QString &tail, const QVariantMap &params);
    void computeFields();
};
