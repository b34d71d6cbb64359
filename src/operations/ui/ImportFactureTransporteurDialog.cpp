/*
 * Shows a carrier invoice's proposed real costs so the user can choose which to record. The
 * constructor lays out a summary label, a seven-column table with one row per proposal and a tick
 * box in column 0, and a read-only list of the invoice lines that matched no transport. The dialog
 * keeps its own copy of the matching result, and acceptes() maps each ticked row back to the
 * proposal at the same index. Both buttons only close the dialog, accepting or rejecting it;
 * reading the ticks is left to acceptes().
 */
#include "operations/ui/ImportFactureTransporteurDialog.h"

#include "operations/CodesIso.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Every amount in the dialog goes through this one formatting, so they all read alike: the invoice
// total, the current and billed costs, and the unmatched lines' amounts.
QString money(const platform::Currency &amount)
{
    return amount.toString(2, QLatin1Char(','));
}

// A display-only cell: the flags leave out Qt::ItemIsEditable, so the text can be selected but not
// changed. `right` aligns numbers such as the transport id and the costs to the right.
QTableWidgetItem *cell(const QString &text, bool right = false)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

QString DescriptionNonRapprochees(const QList<operations::LigneNonRapprochee> &lignes)
{
    // Builds one line of text per unmatched line and joins them with newlines, so an empty list
    // gives an empty string; the constructor hides the text box in that case.
    QStringList text;
    for (const operations::LigneNonRapprochee &l : lignes)
        text << QStringLiteral("ligne %1 « %2 » (%3) : %4").arg(l.ligne, l.nom, money(l.montant), l.raison);
    return text.join(QLatin1Char('\n'));
}

ImportFactureTransporteurDialog::ImportFactureTransporteurDialog(const operations::FactureLue &facture,
                                                                 const operations::RapprochementFacture &rapprochement,
                                                                 QWidget *parent)
    : QDialog(parent), rapprochement_(rapprochement)
{
    setObjectName(QStringLiteral("ImportFactureTransporteurDialog"));
    setWindowTitle(QStringLiteral("Importer une facture transporteur"));
    // The first arg() fills %1 to %3 with the number, date and carrier, the next fills %4 with the
    // line count, and the last fills %5 with the total and its currency sign; 12 lines give "… :
    // 12 lignes, …".
    lFacture = new QLabel(
        QStringLiteral("Facture %1 du %2 de %3 : %4 lignes, %5 HT. Cochez les coûts réels à "
                       "enregistrer.")
            .arg(facture.numero, facture.date.toString(QStringLiteral("dd/MM/yyyy")), rapprochement.transporteur)
            .arg(facture.lignes.size())
            .arg(money(facture.totalHt) + QLatin1Char(' ') + operations::SigneMonnaie(facture.monnaie)));
    lFacture->setObjectName(QStringLiteral("lFacture"));
    lFacture->setWordWrap(true);

    // The table gets exactly one row per proposal, filled in proposition order. acceptes() relies
    // on row i still being proposition i, and nothing here sorts or removes rows.
    tbCouts = new QTableWidget(int(rapprochement.propositions.size()), 7);
    tbCouts->setObjectName(QStringLiteral("tbCouts"));
    tbCouts->setHorizontalHeaderLabels({QStringLiteral("Enregistrer"), QStringLiteral("Transport"),
                                        QStringLiteral("Date"), QStringLiteral("Livraison"), QStringLiteral("Lignes"),
                                        QStringLiteral("C.Réel actuel"), QStringLiteral("C.Réel facturé")});
    tbCouts->verticalHeader()->hide();
    tbCouts->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < rapprochement.propositions.size(); ++row) {
        const operations::CoutPropose &p = rapprochement.propositions[row];
        auto *accept = new QTableWidgetItem;
        // The tick column is checkable but not selectable and starts ticked, so accepting without
        // touching anything keeps every proposal.
        accept->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        accept->setCheckState(Qt::Checked);
        tbCouts->setItem(row, 0, accept);
        tbCouts->setItem(row, 1, cell(QString::number(p.sId), true));
        tbCouts->setItem(row, 2, cell(p.date.toString(QStringLiteral("dd/MM/yyyy"))));
        tbCouts->setItem(row, 3, cell(p.livraison));
        tbCouts->setItem(row, 4, cell(p.lignes.join(QStringLiteral(", "))));
        tbCouts->setItem(row, 5,
                         cell(p.coutActuel ? money(*p.coutActuel) + QLatin1Char(' ') + p.monnaie : QString(), true));
        tbCouts->setItem(row, 6, cell(money(p.montant) + QLatin1Char(' ') + p.monnaie, true));
    }
    // Every column first takes its content's width; then only the delivery column stretches to
    // fill what remains.
    tbCouts->resizeColumnsToContents();
    tbCouts->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    mNonRapprochees = new QPlainTextEdit(DescriptionNonRapprochees(rapprochement.nonRapprochees));
    mNonRapprochees->setObjectName(QStringLiteral("mNonRapprochees"));
    mNonRapprochees->setReadOnly(true);
    mNonRapprochees->setMaximumHeight(90);
    // When there are no unmatched lines, the title says every line matched and the text box below
    // it is hidden.
    auto *unmatchedTitle = new QLabel(rapprochement.nonRapprochees.isEmpty()
                                          ? QStringLiteral("Toutes les lignes sont rapprochées d'un transport.")
                                          : QStringLiteral("Lignes non rapprochées :"));
    mNonRapprochees->setVisible(!rapprochement.nonRapprochees.isEmpty());

    bEnregistrer = new QPushButton(QStringLiteral("Enregistrer les coûts cochés"));
    bEnregistrer->setObjectName(QStringLiteral("bEnregistrer"));
    bEnregistrer->setDefault(true);
    bAnnuler = new QPushButton(QStringLiteral("Annuler"));
    bAnnuler->setObjectName(QStringLiteral("bAnnuler"));
    connect(bEnregistrer, &QPushButton::clicked, this, &QDialog::accept);
    connect(bAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bEnregistrer);
    buttons->addWidget(bAnnuler);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lFacture);
    layout->addWidget(tbCouts, 1);
    layout->addWidget(unmatchedTitle);
    layout->addWidget(mNonRapprochees);
    layout->addLayout(buttons);
    resize(820, 420);
}

// Walks the rows in order and copies the proposal at the same index from the dialog's own copy.
// The result therefore keeps table order and is empty when nothing is ticked. It reads the tick
// boxes, so it still works after the dialog has closed while the object lives.
QList<operations::CoutPropose> ImportFactureTransporteurDialog::acceptes() const
{
    QList<operations::CoutPropose> list;
    for (int row = 0; row < tbCouts->rowCount(); ++row)
        if (tbCouts->item(row, 0)->checkState() == Qt::Checked)
            list << rapprochement_.propositions[row];
    return list;
}
