/*
 * Hosts the invoice editor. Four parts (header, tabs, totals and lines) are bound to the invoice
 * and its details, alongside a client picker and two import windows. The parts only raise
 * callbacks. connectParts routes each one to a method here, which hands the work to the
 * Facturation object, mostly inside runDataAction. That object shares the same record sets the
 * parts are bound to. The factory picks one of three starts: a delivery to invoice, an existing
 * invoice, or a new one. Moving the invoice cursor reloads the invoice's lines through
 * invoiceMoved.
 */
#include "operations/ui/TfFacturesEdition.h"

#include "operations/ExportFacture.h"
#include "operations/Facturation.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "operations/ui/InvoiceClientPicker.h"
#include "operations/ui/InvoiceHeader.h"
#include "operations/ui/InvoiceLines.h"
#include "operations/ui/InvoicePeriodWindow.h"
#include "operations/ui/InvoiceTabs.h"
#include "operations/ui/InvoiceTotals.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/report/Report.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesFacturation.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CADRELLE_WINDOW(facture, {.id = session::windows::Facture,
                          .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                              auto *window = new TfFacturesEdition(context);
                              // S_ID is checked first, so when both keys are given the window
                              // invoices the delivery and ignores ID.
                              if (args.contains(QStringLiteral("S_ID")))
                                  window->FactureUneLivraison(args.value(QStringLiteral("S_ID")).toLongLong());
                              else if (args.contains(QStringLiteral("ID")))
                                  window->OuvrirFacture(args.value(QStringLiteral("ID")).toLongLong());
                              else
                                  window->NouvelleFacture();
                              return window;
                          }})

TfFacturesEdition::TfFacturesEdition(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent),
      cdsFacturesEditions(store(new TcdsFactures(this), "cdsFacturesEditions", PendingEdit::Post)),
      cdsFactureDetails1(store(new TcdsFactureDetails(this), "cdsFactureDetails1", PendingEdit::Post)),
      CDSEntreprises20121(store(new TCDSEntreprises2012(this), "CDSEntreprises20121", PendingEdit::Cancel)),
      cdsEntreprisesFacturation1(
          store(new TcdsEntreprisesFacturation(this), "cdsEntreprisesFacturation1", PendingEdit::Post))
{
    setObjectName(QStringLiteral("TfFacturesEdition"));
    setWindowTitle(QStringLiteral("Edition d'une facture"));
    // ID_Fact_Client is a calculated string of at most 20 characters, built from F_ID and ID
    // whenever the set recalculates. ExporterFacturX builds the same number the same way for its
    // file name and message.
    cdsFacturesEditions->addCalculatedField(QStringLiteral("ID_Fact_Client"), platform::FieldType::String, 20);
    cdsFacturesEditions->onCalcFields = [](platform::RecordSet &set) {
        set.field(QStringLiteral("ID_Fact_Client"))
            .setAsString(operations::NumeroFactureClient(set.field(QStringLiteral("F_ID")).asString(),
                                                         set.field(QStringLiteral("ID")).asInt64()));
    };
    // Details are ordered by group first, then by position within the group.
    cdsFactureDetails1->setIndexFieldNames(QStringLiteral("ID_GROUPE_TRI;ID_TRI"));
    for (const char *money : {"PRIX_UNITAIRE", "PRIX_TOTAL"})
        cdsFactureDetails1->field(QLatin1String(money)).setDisplayFormat(QStringLiteral("0.00"));
    CDSEntreprises20121->SetOdAfterPostNil(true);

    // facturation_ works on the very sets the parts are bound to, so its changes show in the parts
    // and the parts' edits reach it. It is created before connectParts installs the callbacks that
    // use it.
    facturation_ = std::make_unique<operations::Facturation>(context.db(), *cdsFacturesEditions, *cdsFactureDetails1,
                                                             context.app().aID_Sites, context.app().aMonnaie);

    layOut();
    buildToolWindows();
    connectParts();
    resize(1120, 760);

    // The invoice and its details open empty. Nothing shows until the factory's start method loads
    // or creates an invoice.
    platform::runDataAction([this] {
        cdsFacturesEditions->openEmpty();
        cdsFactureDetails1->openEmpty();
        CDSEntreprises20121->open();
        CDSEntreprises20121->UpdateBase = false; // a client made in "Edition clients" is written
        cdsEntreprisesFacturation1->open();
    });
    // The signal is connected after the sets are opened, so opening the empty sets does not call
    // invoiceMoved.
    connect(cdsFacturesEditions, &platform::RecordSet::currentChanged, this, [this] { invoiceMoved(); });
}

TfFacturesEdition::~TfFacturesEdition() = default;

// A new invoice left without client or line is not kept.
void TfFacturesEdition::closeEvent(QCloseEvent *event)
{
    // Only an inserted invoice with no client is cancelled. The cancel runs before
    // EditWindow::closeEvent, so that insert is no longer pending when the base class handles the
    // stores.
    if (cdsFacturesEditions->state() == platform::RecordSet::State::Insert &&
        cdsFacturesEditions->field(QStringLiteral("C_ID_CLIENT")).isNull())
        cdsFacturesEditions->cancel();
    EditWindow::closeEvent(event);
}

// The header on top, the tabs beside the totals, the lines below.
void TfFacturesEdition::layOut()
{
    header_ = new InvoiceHeader(binder(), cdsFacturesEditions);
    tabs_ = new InvoiceTabs(binder(), cdsFacturesEditions);
    totals_ = new InvoiceTotals(binder(), cdsFacturesEditions);
    lines_ = new InvoiceLines(binder(), cdsFactureDetails1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    auto *middle = new QHBoxLayout;
    // The tabs and totals share the middle row in a 3 to 2 ratio, and the lines take all spare
    // height below.
    middle->addWidget(tabs_, 3);
    middle->addWidget(totals_, 2);
    layout->addLayout(middle);
    layout->addWidget(lines_, 1);
}

// The client's choice and the two imports, over the window and hidden until asked for.
void TfFacturesEdition::buildToolWindows()
{
    clients_ = new InvoiceClientPicker(this, binder(), context(), CDSEntreprises20121, cdsEntreprisesFacturation1);
    importStandard_ = new InvoicePeriodWindow(this, "fwImportStandard", QStringLiteral("Importer le détail transport"),
                                              "dtpDebutStandard", "dtpFinStandard");
    // The standard import has one start button. The listing import has two buttons that differ
    // only in the nonFactures flag they pass.
    connect(importStandard_->addButton("bCommencerImport", QStringLiteral("Commencer l'importation")),
            &QPushButton::clicked, this, [this] { CommencerImportClick(); });
    importStandard_->setGeometry(320, 300, 360, 110);
    importListing_ = new InvoicePeriodWindow(this, "fwImportJB", QStringLiteral("Importer le détail méthode JB"),
                                             "dtpDebutJB", "dtpFinJB");
    connect(importListing_->addButton("bImporterTout", QStringLiteral("Importer tout")), &QPushButton::clicked, this,
            [this] { ImporterJBClick(false); });
    connect(importListing_->addButton("bImporterNonFacture", QStringLiteral("Importer non facturé.")),
            &QPushButton::clicked, this, [this] { ImporterJBClick(true); });
    importListing_->setGeometry(340, 320, 380, 110);
}

// What each part asks of the invoice.
void TfFacturesEdition::connectParts()
{
    // Prefixer is called with true. The result of Valider is not used on this path.
    header_->onPrefixer = [this] { platform::runDataAction([this] { facturation_->Prefixer(true); }); };
    header_->onValider = [this] { platform::runDataAction([this] { facturation_->Valider(); }); };
    tabs_->onClient = [this] { ClientClick(); };
    tabs_->onAjouterEnTetes = [this] { AjouterEnTetesClick(); };
    totals_->onCalculer = [this] { CalculFactureClick(); };
    totals_->onImprimer = [this](operations::ImpressionFacture kind) { Imprimer(kind); };
    totals_->onExporter = [this] { ExporterFacturX(); };
    lines_->onImporter = [this](operations::ModeImport mode) {
        (mode == operations::ModeImport::Listing ? importListing_ : importStandard_)->Ouvrir();
    };
    lines_->onSupprimer = [this] { SupprimerDetailClick(); };
    clients_->onChoisi = [this](const QVariantMap &company, const QVariantMap &billing) {
        // Choosing a client with no invoice shown starts a new invoice first, so AppliquerClient
        // has a record to write to. An invoice already in edit is used as it is.
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing())
            facturation_->NouvelleFacture();
        facturation_->AppliquerClient(company, billing);
    };
}

// ---- the invoice ----------------------------------------------------------------------------------------

bool TfFacturesEdition::FactureUneLivraison(qint64 idLivraison)
{
    bool done = false;
    platform::runDataAction([&] {
        // The standard view of the lines is set before the delivery is loaded. A delivery that
        // cannot be found gives a warning and returns false to the caller.
        lines_->showListing(false);
        done = facturation_->FactureUneLivraison(idLivraison);
        if (!done)
            platform::ShowWarning(QStringLiteral("La livraison n° %1 est introuvable.").arg(idLivraison));
    });
    return done;
}

void TfFacturesEdition::NouvelleFacture()
{
    platform::runDataAction([this] {
        facturation_->NouvelleFacture();
        // The lines are loaded here because invoiceMoved skips an invoice that is in Insert state.
        facturation_->ChargerLignes();
    });
}

void TfFacturesEdition::OuvrirFacture(qint64 idFacture)
{
    platform::runDataAction([&] {
        cdsFacturesEditions->SelectFacture(idFacture);
        invoiceMoved();
    });
}

// Moving to another invoice shows its lines.
void TfFacturesEdition::invoiceMoved()
{
    // While a new invoice is being inserted, its lines are not reloaded from the database.
    if (cdsFacturesEditions->state() == platform::RecordSet::State::Insert)
        return;
    try {
        facturation_->ChargerLignes();
    } catch (const std::exception &e) {
        // Errors are shown here instead of thrown, because the call comes from the set's
        // currentChanged signal.
        platform::ShowWarning(platform::errorText(e));
    }
}

void TfFacturesEdition::AjouterEnTetesClick()
{
    platform::runDataAction([this] {
        // This follows the same rule as clients_->onChoisi: with no invoice shown, one is started
        // to receive the headers.
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing())
            facturation_->NouvelleFacture();
        platform::ShowMessage(facturation_->AjouterNosEnTetes() ? QStringLiteral("En-têtes validés")
                                                                : QStringLiteral("En-têtes non validés "));
    });
}

void TfFacturesEdition::CalculFactureClick()
{
    platform::runDataAction([this] { facturation_->Recalculer(); });
}

void TfFacturesEdition::SupprimerDetailClick()
{
    platform::runDataAction([this] {
        // An IdFacture() of 0 means there is no saved invoice, so there is no detail to delete.
        if (facturation_->IdFacture() == 0)
            return;
        facturation_->SupprimerDetail();
    });
}

void TfFacturesEdition::CommencerImportClick()
{
    platform::runDataAction([this] {
        lines_->showListing(false);
        // The standard import always passes false for nonFactures, while the listing import lets
        // its two buttons choose.
        const int taken = facturation_->Importer(operations::ModeImport::Standard, importStandard_->debut(),
                                                 importStandard_->fin(), false);
        importStandard_->Hide();
        if (taken == 0)
            platform::ShowMessage(QStringLiteral("Aucune livraison à facturer pour ce client sur cette période."));
    });
}

void TfFacturesEdition::ImporterJBClick(bool nonFactures)
{
    platform::runDataAction([&] {
        lines_->showListing(true);
        const int taken = facturation_->Importer(operations::ModeImport::Listing, importListing_->debut(),
                                                 importListing_->fin(), nonFactures);
        importListing_->Hide();
        // Both import windows are hidden, whichever one was open.
        importStandard_->Hide();
        if (taken == 0)
            platform::ShowMessage(QStringLiteral("Aucune livraison à facturer pour ce client sur cette période."));
    });
}

void TfFacturesEdition::AffichageClick()
{
    // Switches the lines between the listing view and the standard view.
    lines_->showListing(!lines_->listing());
}

void TfFacturesEdition::Imprimer(operations::ImpressionFacture kind)
{
    try {
        // An empty set that is not in edit means there is no invoice at all. A new invoice that is
        // still being inserted can print.
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing()) {
            platform::ShowMessage(QStringLiteral("Aucune facture à imprimer."));
            return;
        }
        // The invoice must pass Valider before printing. When it fails, nothing is printed.
        if (!facturation_->Valider())
            return;
        platform::report::Report report;
        QImage logo;
        if (kind == operations::ImpressionFacture::AvecLogo)
            logo = operations::LogoDuSite(context().db(), context().app().aID_Sites);
        operations::PreparerImpressionFacture(report, *cdsFacturesEditions, *cdsFactureDetails1, kind, logo,
                                              operations::CompteBancaireSociete(context().db()));
        session::navigation().showReport(report, this);
    } catch (const std::exception &e) {
        if (kind != operations::ImpressionFacture::Listing)
            platform::ShowWarning(platform::errorText(e));
    }
}

void TfFacturesEdition::ExporterFacturX()
{
    try {
        if (cdsFacturesEditions->isEmpty() && !cdsFacturesEditions->isEditing()) {
            platform::ShowMessage(QStringLiteral("Aucune facture à exporter."));
            return;
        }
        // A detail line still in edit is posted first so that the export reads it. A failed
        // validation or post stops the export without a further message.
        if (!facturation_->Valider() || (cdsFactureDetails1->isEditing() && !cdsFactureDetails1->post()))
            return;
        const QString numero = operations::NumeroFactureClient(
            cdsFacturesEditions->field(QStringLiteral("F_ID")).asString(), facturation_->IdFacture());
        const QString path = platform::chooseFileToSave(QStringLiteral("Exporter la facture électronique (Factur-X)"),
                                                        QStringLiteral("Documents PDF (*.pdf)"),
                                                        QStringLiteral("Facture %1.pdf").arg(numero));
        // An empty path means the save dialog was cancelled, so nothing is written.
        if (path.isEmpty())
            return;
        operations::ExporterFactureElectronique(context().db(), *cdsFacturesEditions, *cdsFactureDetails1, path);
        platform::ShowMessage(QStringLiteral("La facture électronique %1 est écrite dans « %2 ».").arg(numero, path));
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
    }
}

// ---- the client ----------------------------------------------------------------------------------------

void TfFacturesEdition::ClientClick()
{
    clients_->Ouvrir();
}

void TfFacturesEdition::AjouterALaFactureClick()
{
    clients_->Ajouter();
}
