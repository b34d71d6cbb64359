#pragma once

#include "operations/ImportFactureTransporteur.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Importer une facture transporteur": the real costs a carrier's invoice proposes, one row per transport with a
// box to accept it (all ticked), and the invoice lines that name no transport of the carrier.
class ImportFactureTransporteurDialog : public QDialog
{
    Q_OBJECT
public:
    ImportFactureTransporteurDialog(const operations::FactureLue &facture,
                                    const operations::RapprochementFacture &rapprochement, QWidget *parent = nullptr);

    // The proposals whose box is ticked.
    QList<operations::CoutPropose> acceptes() const;

private:
    operations::RapprochementFacture rapprochement_;

    // Controls: private; tests and other code find them by object name
    QLabel *lFacture;
    QTableWidget *tbCouts;
    QPlainTextEdit *mNonRapprochees;
    QPushButton *bEnregistrer;
    QPushButton *bAnnuler;
};

// The unmatched lines as text, one per line: "ligne 3 « Transport … » (120.00) : aucun numéro de transport …".
QString DescriptionNonRapprochees(const QList<operations::LigneNonRapprochee> &lignes);
