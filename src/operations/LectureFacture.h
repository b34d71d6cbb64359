#pragma once

#include "platform/money/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Electronic invoices received: a Factur-X (or other PDF carrying a Cross Industry Invoice) or a bare CII XML,
// read into plain values.
namespace operations
{

struct PartieLue {
    QString nom;
    QString identifiant; // BT-29 / BT-46 (a SIRET for scheme 0009)
    QString siren;       // legal registration (BT-30 / BT-47)
    QString tva;         // VAT identifier
    QString pays;        // ISO code
};

struct LigneLue {
    QString id; // its number on the invoice
    QString nom;
    QString description;
    QString quantite; // as written, with its decimals
    std::optional<platform::Currency> prix;
    platform::Currency montant;
    QString reference; // the order it names, when it names one
};

struct FactureLue {
    QString numero;
    QString typeCode; // 380 an invoice, 381 a credit note, …
    QDate date, echeance;
    QString conditions;        // payment terms
    QString monnaie;           // ISO code
    QString referenceAcheteur; // the order the whole invoice names (order reference, else buyer reference)
    PartieLue vendeur, acheteur;
    QList<LigneLue> lignes;
    platform::Currency totalLignes, charges, remises, totalHt, tva, totalTtc, aPayer;
};

// Reads a CII invoice. Raises platform::Error "… n'est pas une facture CII" when the XML is not one.
FactureLue LireFactureCii(const QByteArray &xml);

// Reads the file: a PDF's attached invoice XML (factur-x.xml first, else any attached CII invoice), or a bare XML.
// Raises platform::Error, saying it plainly, when the file cannot be read, a PDF carries no invoice, or an XML is
// not a CII invoice.
FactureLue LireFichierFacture(const QString &path);

// The invoice XML a PDF carries, or the bare XML of the file; raises platform::Error as LireFichierFacture.
QByteArray XmlFactureDuFichier(const QString &path);

// The order number a reference names: its last run of digits ("Ordre 1234", "n° 1234" → 1234); 0 when none.
qint64 NumeroOrdre(const QString &reference);

} // namespace operations
