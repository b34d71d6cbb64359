/*
 * Extends the operations fixture with the seller and client rows an invoice needs, plus helpers
 * that read invoices back. The constructor writes site 1's company, address and billing row,
 * including the prefix, and gives client 5 a billing row with SIREN, VAT number and payment terms.
 * Tests then add delivered orders through delivered, and read FACTURES, FACTURE_DETAILS and the
 * order's invoice mark with the small query helpers.
 */
#pragma once

#include "../OperationsFixture.h"

#include "operations/TcdsFactures.h"
#include "operations/ui/TfFacturesEdition.h"
#include "platform/desktop/Desktop.h"

#include <QLocale>
#include <QTest>

// The operations fixture with what an invoice needs: site 1 as the seller (address 1, billing data with the
// prefix given, "LYO" by default), the client 5 "Alpha Transports" (Cli0000000005) with its billing address,
// and delivered orders of that client added by the tests.
struct InvoiceFixture : OperationsFixture {
    // The prefix defaults to LYO. Passing an empty prefix stores null in F_PREFIXE.
    explicit InvoiceFixture(const QString &prefix = QStringLiteral("LYO"))
    {
        QLocale::setDefault(platform::frenchLocale()); // as the program does at start
        insert("ENTREPRISES_ADRESSES", {{"ID", 1}, {"ID_ENTREPRISES", 1}, {"NOM", "Cadrelle Lyon"}});
        base.exec("update ENTREPRISES set RUE_1 = '12 rue du Dauphiné', CODE_POSTAL = '69800', VILLE = "
                  "'Saint-Priest', PAYS = 'France', TELEPHONE = '04 72 23 45 10', TELECOPIE = '04 72 23 45 99', SIRET "
                  "= '81234567800011', APE = '4941A', PIED_FACTURE = "
                  "'Cadrelle Transport SAS au capital de 250 000 €.' where ID = 1");
        // Seller billing row 1 belongs to company 1, with SIREN, RCS, VAT number and the invoice
        // prefix.
        insert("ENTREPRISES_FACTURATION", {{"ID", 1},
                                           {"ID_ENTREPRISE", 1},
                                           {"F_SIREN", "812345678"},
                                           {"F_RCS", "RCS Lyon 812 345 678"},
                                           {"F_TVA_INTRACOMMUNAUTAIRE", "FR45812345678"},
                                           {"F_PREFIXE", prefix.isEmpty() ? QVariant() : QVariant(prefix)}});
        base.exec("update ENTREPRISES set RUE_1 = '14 rue Carnot', CODE_POSTAL = '74000', VILLE = 'Annecy', "
                  "PAYS = 'France', SIRET = '43141592600010' where ID = 5");
        // Client 5's billing name and address differ from its company row, and F_ECHEANCE gives it
        // payment terms.
        insert("ENTREPRISES_FACTURATION", {{"ID", 2},
                                           {"ID_ENTREPRISE", 5},
                                           {"F_NOM", "Alpha Transports Compta"},
                                           {"F_RUE_1", "BP 12"},
                                           {"F_CODE_POSTAL", "74001"},
                                           {"F_VILLE", "Annecy Cedex"},
                                           {"F_PAYS", "France"},
                                           {"F_SIREN", "431415926"},
                                           {"F_TVA_INTRACOMMUNAUTAIRE", "FR12431415926"},
                                           {"F_ECHEANCE", "Virement à 30 jours fin de mois"}});
        // The setup rows are written, then the connection is closed before the tests begin.
        base.db().disconnect();
        values.aMonnaie = QStringLiteral("€");
    }
    // Restores the system locale so the French default does not carry over into later tests.
    ~InvoiceFixture() { QLocale::setDefault(QLocale::system()); }

    // A transport of client 5 created, picked up and delivered on `when`, for `price`.
    void delivered(int sId, double price, const QDateTime &when, QVariantMap more = {})
    {
        // Defaults for a transport of client 5: delivery one day after pickup, and a reference and
        // CMR number built from sId.
        const QVariantMap defaults{{"P_ID", 5},
                                   {"P_ID_COURANT", "Cli0000000005"},
                                   {"C_PORT_AVANCE", price},
                                   {"C_PORT_AVANCE_DETAIL", "Messagerie"},
                                   {"S_DATE_CREATION", when},
                                   {"S_DATE_ENLEVEMENT", when},
                                   {"S_DATE_LIVRAISON", when.addDays(1)},
                                   {"S_REF_CLIENT", QString("CMD-%1").arg(sId)},
                                   {"R_NOM", "Fromagerie Perrin"},
                                   {"R_CODE_POSTAL", "74000"},
                                   {"R_VILLE", "Annecy"},
                                   {"R_PAYS", "France"},
                                   {"L_NOM", "Épicerie Martin"},
                                   {"L_CODE_POSTAL", "69003"},
                                   {"L_VILLE", "Lyon"},
                                   {"L_PAYS", "France"},
                                   {"C_NOMBRE_COLIS", 3},
                                   {"C_COLIS_PAL", "palettes"},
                                   {"C_POIDS", 420},
                                   {"C_NATURE", "Fromages"},
                                   {"T_NUMERO_RECEPICE", QString("CMR%1").arg(sId)}};
        // Keys the caller passed in more win, and only missing keys take a default, so
        // {{"S_REF_CLIENT", "PANNE-701"}} keeps that reference.
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            if (!more.contains(it.key()))
                more.insert(it.key(), it.value());
        order(sId, 10, more);
    }

    // The column text is pasted into the SQL, so an expression such as a cast works too.
    QVariant invoiceValue(qint64 id, const QString &column)
    {
        return scalar(QString("select %1 from FACTURES where ID = %2").arg(column).arg(id));
    }
    int lineCount(qint64 id)
    {
        return scalar(QString("select count(*) from FACTURE_DETAILS where ID_FACTURE = %1").arg(id)).toInt();
    }
    // S_FACTURE_NUM of an order is null until it is invoiced and holds the invoice ID afterwards.
    QVariant mark(int sId) { return scalar(QString("select S_FACTURE_NUM from LIVRAISONS0 where S_ID = %1").arg(sId)); }
};

// The invoice shown by a window.
inline qint64 currentInvoice(TfFacturesEdition &w)
{
    // The ID field of the window's invoice record set, which is 0 or less while no invoice is
    // saved.
    return w.cdsFacturesEditions->field(QStringLiteral("ID")).asInt64();
}
