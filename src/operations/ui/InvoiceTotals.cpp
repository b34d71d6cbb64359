/*
 * Builds the invoice's totals panel: a grid of seven amount lines bound to the invoice's fields,
 * then a row holding "Calcul Facture" and "Imprimer". The buttons and menu entries do no work
 * themselves. Each one calls the onCalculer, onImprimer or onExporter callback that the window
 * sets, and does nothing while that callback is empty.
 */
#include "operations/ui/InvoiceTotals.h"

#include "operations/TcdsFactures.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/WindowParts.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include <tuple>

using platform::named;

InvoiceTotals::InvoiceTotals(const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    setObjectName(QStringLiteral("pTotaux"));
    auto *grid = new QGridLayout(this);
    // addAmounts fills rows 0 to 6 and returns 7. The buttons therefore sit on row 7, and the
    // stretch on row 8 keeps every line packed at the top. The stretch on column 3 does the same
    // sideways.
    int row = addAmounts(grid, binder, invoices);
    grid->addLayout(buttons(), row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
}

// One line per amount: its caption, its box and its unit; returns the next free row.
int InvoiceTotals::addAmounts(QGridLayout *grid, const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    // The last argument decides what the user may type: the surcharge rate, the tax rate and the
    // currency are editable, while every amount the invoice computes is read-only.
    auto edit = [&](const char *name, const char *field, bool readOnly) {
        auto *e = binder.bindField(named(new platform::DBEdit, name), invoices, field);
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
        return e;
    };
    auto *surcharge = edit("dbeMAJC", "F_MAJC", false);
    surcharge->setToolTip(QStringLiteral("Surcharge Carburation"));
    auto *total = edit("dbePrixTTC", "F_PRIX_TTC", true);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    auto *currency = edit("dbeMonnaie", "F_MONNAIE", false);
    currency->setAlignment(Qt::AlignLeft);
    currency->setMaximumWidth(50);
    // Each entry holds a caption, a box and a unit. An empty unit string puts nothing in column 2,
    // so only the two rates show "%".
    const std::tuple<const char *, QWidget *, const char *> lines[] = {
        {"Prix total hors taxes :", edit("dbePrixHT", "F_PRIX_HT", true), ""},
        {"MAJC  :", surcharge, "%"},
        {"Montant MAJC :", edit("dbePMAJC", "F_PMAJC", true), ""},
        {"TVA  :", edit("dbeTVA", "F_TVA", false), "%"},
        {"Montant TVA :", edit("dbePTVA", "F_PTVA", true), ""},
        {"Prix TTC :", total, ""},
        {"Monnaie de la facture :", currency, ""}};
    int row = 0;
    for (const auto &[text, box, unit] : lines) {
        grid->addWidget(platform::caption(QString::fromUtf8(text)), row, 0);
        grid->addWidget(box, row, 1);
        if (*unit)
            grid->addWidget(platform::caption(QString::fromUtf8(unit)), row, 2);
        ++row;
    }
    return row;
}

QAction *InvoiceTotals::printAction(const char *name, const QString &text, operations::ImpressionFacture kind)
{
    auto *action = named(new QAction(text, this), name);
    // kind is captured by value, so each of the three print entries calls onImprimer with its own
    // kind of print.
    connect(action, &QAction::triggered, this, [this, kind] {
        if (onImprimer)
            onImprimer(kind);
    });
    return action;
}

QHBoxLayout *InvoiceTotals::buttons()
{
    auto *bCalculFacture = named(new QPushButton(QStringLiteral("Calcul Facture")), "bCalculFacture");
    connect(bCalculFacture, &QPushButton::clicked, this, [this] {
        if (onCalculer)
            onCalculer();
    });
    auto *bImprimer = named(new QPushButton(QStringLiteral("Imprimer")), "bImprimer");
    auto *aExporterFacturX =
        named(new QAction(QStringLiteral("Exporter la facture électronique (Factur-X)"), this), "aExporterFacturX");
    connect(aExporterFacturX, &QAction::triggered, this, [this] {
        if (onExporter)
            onExporter();
    });
    // The menu is a child of the button, so it is deleted with it. setMenu makes a press on
    // "Imprimer" open this menu, which lists the three prints, a separator and then the export.
    auto *printMenu = named(new QMenu(bImprimer), "pmImprimer");
    printMenu->addActions({printAction("aImprimerFacture", QStringLiteral("Imprimer Facture standard"),
                                       operations::ImpressionFacture::Standard),
                           printAction("aImprimerFactureLogo", QStringLiteral("Imprimer Facture standard avec logo"),
                                       operations::ImpressionFacture::AvecLogo),
                           printAction("aImprimerListing", QStringLiteral("Imprimer listing façon JB"),
                                       operations::ImpressionFacture::Listing)});
    printMenu->addSeparator();
    printMenu->addAction(aExporterFacturX);
    bImprimer->setMenu(printMenu);
    auto *row = new QHBoxLayout;
    row->addWidget(bCalculFacture);
    row->addWidget(bImprimer);
    row->addStretch();
    return row;
}
