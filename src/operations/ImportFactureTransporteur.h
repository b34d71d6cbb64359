#pragma once

#include "operations/LectureFacture.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fb
{
class Database;
}

// A carrier's electronic invoice read into the real costs of the transports it bills ("Importer une facture
// transporteur" of the cost recording window).
namespace operations
{

// The real cost proposed for one transport: the sum of the invoice lines that name it.
struct CoutPropose {
    qint64 sId = 0;
    QStringList lignes; // the invoice lines, by their number
    QDate date;         // the transport's creation date
    QString livraison;  // where it went: name - town
    std::optional<platform::Currency> coutActuel;
    platform::Currency montant;
    QString monnaie; // the sign the program stores ("€")
};

// An invoice line that names no transport of the carrier, and why.
struct LigneNonRapprochee {
    QString ligne;
    QString nom;
    platform::Currency montant;
    QString raison;
};

struct RapprochementFacture {
    qint64 idTransporteur = 0;
    QString transporteur;
    QList<CoutPropose> propositions; // in the order of their first line
    QList<LigneNonRapprochee> nonRapprochees;
};

// Finds the carrier that sent the invoice (by its SIREN, from its legal registration, its SIRET or its French VAT
// number, or by its VAT number) and, for each line, the transport of that carrier named by the line's reference or,
// without one, by the invoice's buyer reference. Raises platform::Error when no carrier (or more than one) has the
// seller's numbers, or for a credit note.
RapprochementFacture RapprocherFactureTransporteur(fb::Database &db, const FactureLue &facture);

// Writes the accepted costs (C_PRIX_FACTURE and its currency) in one transaction; returns how many transports.
int EnregistrerCoutsReels(fb::Database &db, const QList<CoutPropose> &acceptes);

} // namespace operations
