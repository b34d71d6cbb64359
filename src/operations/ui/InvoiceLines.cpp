/*
 * Shows the invoice's detail lines in one of two grids stacked over the same line record set, and
 * keeps the record set's order in step with the grid shown. The three actions are built first
 * because both grids put them in their context menus and tools() gives each one a button.
 * Importing switches to the matching layout before handing the mode to onImporter; deleting goes
 * straight to onSupprimer.
 */
#include "operations/ui/InvoiceLines.h"

#include "operations/TcdsFactureDetails.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/GridMenu.h"
#include "platform/dataware/WindowParts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::named;

InvoiceLines::InvoiceLines(const platform::WindowBinder &binder, TcdsFactureDetails *lines) : lines_(lines)
{
    buildActions();
    // The invoice grid is added to the stack first, so it is the one shown at start, matching
    // listing_ being false.
    DBGridDetails = grid(binder, "DBGridDetails",
                         {{"ID_GROUPE_TRI", "Groupe", 55},
                          {"ID_TRI", "Tri", 35},
                          {"QUANTITE", "Quantité", 60},
                          {"REFERENCE", "Détails", 520},
                          {"PRIX_UNITAIRE", "Prix Unitaire", 95},
                          {"PRIX_TOTAL", "Prix", 95}},
                         QStringLiteral("facture.xlsx"));
    DBGridJB = grid(binder, "DBGridJB",
                    {{"JB_DATE", "Date", 80},
                     {"JB_CMR", "CMR", 100},
                     {"JB_RAMASSE", "Enlevé chez", 180},
                     {"REFERENCE", "Description", 360},
                     {"JB_LIVRAISON", "Livré chez", 180},
                     {"PRIX_TOTAL", "Prix", 90}},
                    QStringLiteral("listing.xlsx"));
    swLignes = named(new QStackedWidget, "swLignes");
    swLignes->addWidget(DBGridDetails);
    swLignes->addWidget(DBGridJB);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools());
    layout->addWidget(swLignes, 1);
}

void InvoiceLines::buildActions()
{
    aImporterDetails = named(new QAction(QStringLiteral("Importer détails transport"), this), "aImporterDetails");
    aImporterDetailsJB =
        named(new QAction(QStringLiteral("Importer détails transport méthode JB"), this), "aImporterDetailsJB");
    aSupprimerDetail = named(new QAction(QStringLiteral("Supprimer le détail"), this), "aSupprimerDetail");
    connect(aImporterDetails, &QAction::triggered, this, [this] { importer(operations::ModeImport::Standard); });
    connect(aImporterDetailsJB, &QAction::triggered, this, [this] { importer(operations::ModeImport::Listing); });
    connect(aSupprimerDetail, &QAction::triggered, this, [this] {
        if (onSupprimer)
            onSupprimer();
    });
}

// A grid over the lines, its context menu holding the tools and the export to `file`.
platform::DataGrid *InvoiceLines::grid(const platform::WindowBinder &binder, const char *name,
                                       const QList<platform::DataColumn> &columns, const QString &file)
{
    auto *g = named(new platform::DataGrid, name);
    g->setColumns(columns);
    binder.bind(g, lines_);
    // Both grids share the same three action objects, so a tool runs the same code whether it is
    // triggered from either grid's menu or from its button.
    QMenu *menu = platform::GridContextMenu(g);
    menu->addActions({aImporterDetails, aImporterDetailsJB});
    menu->addSeparator();
    menu->addAction(aSupprimerDetail);
    // Each layout exports to its own file: facture.xlsx for the invoice grid, listing.xlsx for the
    // listing.
    platform::AddExcelExport(g, file);
    return g;
}

// A button per tool ("bImporterDetails" for "aImporterDetails"), then the switch between the layouts.
QHBoxLayout *InvoiceLines::tools()
{
    auto *row = new QHBoxLayout;
    for (QAction *action : {aImporterDetails, aImporterDetailsJB, aSupprimerDetail}) {
        auto *button = new QToolButton;
        // The name drops the action's first letter; "aSupprimerDetail" gives "bSupprimerDetail".
        button->setObjectName(QStringLiteral("b") + action->objectName().mid(1));
        button->setDefaultAction(action);
        row->addWidget(button);
    }
    row->addStretch();
    auto *bAffichage = named(new QPushButton(QStringLiteral("Affichage standard ou methode JB")), "bAffichage");
    // This switch toggles the layout without importing anything.
    connect(bAffichage, &QPushButton::clicked, this, [this] { showListing(!listing_); });
    row->addWidget(bAffichage);
    return row;
}

void InvoiceLines::importer(operations::ModeImport mode)
{
    // Standard shows the invoice grid and Listing the listing grid. The switch comes before
    // onImporter, so the new lines appear in that layout.
    showListing(mode == operations::ModeImport::Listing);
    if (onImporter)
        onImporter(mode);
}

void InvoiceLines::showListing(bool listing)
{
    listing_ = listing;
    swLignes->setCurrentWidget(listing ? DBGridJB : DBGridDetails);
    // The listing sorts by date, then group; the invoice sorts by group, then sort number.
    lines_->setIndexFieldNames(listing ? QStringLiteral("JB_DATE;ID_GROUPE_TRI")
                                       : QStringLiteral("ID_GROUPE_TRI;ID_TRI"));
}
