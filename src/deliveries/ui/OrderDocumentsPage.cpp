/*
 * Builds the order's documents page from three controls that share one record set. A grid lists
 * each attached document by its description, and a navigator inserts, deletes, posts or cancels
 * rows. A viewer shows the stored document of the row the grid is on. Because all three work on
 * the same rows, moving in the grid changes what the viewer shows and what the navigator edits.
 */
#include "deliveries/ui/OrderDocumentsPage.h"

#include "platform/dataware/WindowParts.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/recordset/RecordSet.h"
#include "reference/TfrOLEBD.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OrderDocumentsPage::OrderDocumentsPage(const platform::WindowBinder &binder, platform::RecordSet *documents)
{
    dbgDocuments = platform::named(new platform::DataGrid, "dbgDocuments");
    dbgDocuments->setColumns({{"DESCRIPTIONS", QStringLiteral("Document"), 260}});
    binder.bind(dbgDocuments, documents);
    dbnDocuments = platform::named(new platform::DataNavigator, "dbnDocuments");
    dbnDocuments->setVisibleButtons({platform::DataNavigator::Insert, platform::DataNavigator::Delete,
                                     platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    binder.bind(dbnDocuments, documents);
    frDocuments = platform::named(new TfrOLEBD, "frDocuments");
    // The viewer is given DOCUMENTS for the content and DESCRIPTIONS for its label, the same
    // column the grid lists, so both name a row alike.
    frDocuments->ChampBlob = QStringLiteral("DOCUMENTS");
    frDocuments->ChampLibelle = QStringLiteral("DESCRIPTIONS");
    frDocuments->Titre = QStringLiteral("Documents de la livraison");
    frDocuments->SetDatasetBlob(documents);
    auto *left = new QVBoxLayout;
    // The navigator keeps its natural width at the left, and the grid below it takes the rest of
    // the column's height with stretch 1.
    left->addWidget(dbnDocuments, 0, Qt::AlignLeft);
    left->addWidget(dbgDocuments, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    // With stretch 1 beside the left column, the viewer takes the extra width of the page.
    layout->addWidget(frDocuments, 1);
}
