/*
 * Builds the documents tab: a read-only grid of the company's documents with a navigator, and a
 * viewer over the same store. The viewer reads each document's label from DESIGNATION and its
 * content from DOCUMENT. load filters the store by company and titles the viewer with the
 * company's name. The title is set again whenever the documents store's current record changes.
 */
#include "reference/ui/CompanyDocumentsPage.h"

#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowBinder.h"
#include "reference/TcdsEntreprisesDocuments.h"
#include "reference/TfrOLEBD.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;

CompanyDocumentsPage::CompanyDocumentsPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                                           TcdsEntreprisesDocuments *documents)
    : CompanyPage("tsDocuments", company), documents_(documents)
{
    dbgDocuments = binder.named(new platform::DataGrid, "dbgDocuments");
    dbgDocuments->setColumns({DataColumn("DATE_ENR", "Date", 130), DataColumn("DESIGNATION", "Désignation", 220)});
    dbgDocuments->setReadOnly(true);
    binder.bind(dbgDocuments, documents);
    // The buttons are listed one by one, and Edit is not among them.
    DBnDocuments = binder.editBar(documents, "DBnDocuments",
                                  {DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last,
                                   DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Post,
                                   DataNavigator::Cancel, DataNavigator::Refresh});
    DBnDocuments->onRefresh = [this] { reload(); };
    frOLEBDEntreprise = binder.named(new TfrOLEBD, "frOLEBDEntreprise");
    frOLEBDEntreprise->ChampLibelle = QStringLiteral("DESIGNATION");
    frOLEBDEntreprise->ChampBlob = QStringLiteral("DOCUMENT");
    frOLEBDEntreprise->SetDatasetBlob(documents);
    // The title follows the documents store's current record, so it is refreshed on each move in
    // the grid as well as on load.
    connect(documents, &platform::RecordSet::currentChanged, this, &CompanyDocumentsPage::showCompanyName);

    auto *list = new QVBoxLayout;
    list->addWidget(DBnDocuments, 0, Qt::AlignLeft);
    list->addWidget(dbgDocuments, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addWidget(frOLEBDEntreprise, 1);
}

void CompanyDocumentsPage::load(qint64 companyId)
{
    documents_->FiltreByIDEntreprise(companyId);
    // The title is also set directly here, not only when the current document changes.
    showCompanyName();
}

// The viewer's title is the company's name.
void CompanyDocumentsPage::showCompanyName()
{
    // With no active company, or an empty company set, the previous title stays.
    if (company_->isActive() && !company_->isEmpty())
        frOLEBDEntreprise->Titre = company_->field(QStringLiteral("NOM")).asString();
}
