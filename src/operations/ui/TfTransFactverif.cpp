/*
 * Registers the "enregistrement-couts" window, where real transport costs are entered. It works on
 * three record sets. cdsLivraisons is editable and holds a carrier's delivered transports over a
 * period, with pallet return records filtered out. cdsPoidsEtDep and cdsParClient are read-only
 * histories of the last prices for the current transport's destination and weight, and for its
 * client. A carrier change reloads the list through aFiltreLivraisons, then formats the fields and
 * reloads both histories; moving in the list reruns those last steps unless a reload is under way
 * (filling_). ImporterFacture reads a carrier invoice and matches its lines to transports;
 * recordCosts writes the accepted costs and reloads the list.
 */
#include "operations/ui/TfTransFactverif.h"

#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "operations/DerniersPrix.h"
#include "operations/ImportFactureTransporteur.h"
#include "operations/ui/ImportFactureTransporteurDialog.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/GridMenu.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "pricing/TransporteursFavoris.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

CADRELLE_WINDOW(factverif, {.id = "enregistrement-couts",
                            .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                return new TfTransFactverif(context);
                            }})

namespace
{

// The headings of the histories while no transport is current.
const QString PoidsEtDepTitle = QStringLiteral("Derniers prix payés pour la même destination et le même poids");
// Both headings are restored whenever there is no current transport.
const QString ParClientTitle = QStringLiteral("Derniers prix payés par le même client");

using platform::DataColumn;

// An amount column and its currency column.
QList<DataColumn> money(const char *field, const char *title, const char *currency, bool editable)
{
    // The editable flag applies to the amount and to its currency, so both open or close together.
    DataColumn amount(QString::fromLatin1(field), QString::fromUtf8(title), 70);
    amount.readOnly = !editable;
    DataColumn sign(QString::fromLatin1(currency), QStringLiteral("."), 20);
    sign.readOnly = !editable;
    return {amount, sign};
}

QList<DataColumn> amounts(bool editable)
{
    // Six columns in this order: advanced carriage, real cost and quote, each followed by its
    // currency.
    return money("C_PORT_AVANCE", "P.Avancé", "C_MONNAIE_PORT_AVANCE", editable) +
           money("C_PRIX_FACTURE", "C.Réel", "C_MONNAIE_FACTURE", editable) +
           money("C_PRIX_CONVENU", "Devis", "C_MONNAIE_CONVENU", editable);
}

// Works on its copy and returns it with every column read-only.
QList<DataColumn> readOnly(QList<DataColumn> columns)
{
    for (DataColumn &c : columns)
        c.readOnly = true;
    return columns;
}

// The delivery grid's columns; with the carrier after the date for the client history.
QList<DataColumn> deliveryColumns(bool withCarrier, bool editable)
{
    // With the carrier, T_NOM becomes column 1 and several name widths shrink, for example R_NOM
    // from 125 to 100.
    QList<DataColumn> columns{{"S_DATE_CREATION", "Date", 78}};
    if (withCarrier)
        columns << DataColumn("T_NOM", "Transporteur", 105);
    columns += readOnly({{"R_NOM", "Ramasse Nom", withCarrier ? 100 : 125},
                         {"R_CODE_POSTAL", "Dep", 50},
                         {"L_NOM", "Livraison Nom", withCarrier ? 115 : 140},
                         {"L_CODE_POSTAL", "Dep", 50},
                         {"L_VILLE", "Ville", withCarrier ? 95 : 105},
                         {"L_PAYS", "Pays", 55},
                         {"C_POIDS", "Poids", 50}});
    // Date and carrier are locked too, so in the editable list only the six amount columns can be
    // changed.
    columns.first().readOnly = true;
    if (withCarrier)
        columns[1].readOnly = true;
    return columns + amounts(editable);
}

} // namespace

// The editable list is registered with PendingEdit::Post and the read-only histories with
// PendingEdit::Cancel.
TfTransFactverif::TfTransFactverif(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent),
      cdsLivraisons(store(new TcdsLivraisons2012(this), "cdsLivraisons", PendingEdit::Post)),
      cdsPoidsEtDep(store(new TcdsLivraisons2013(this), "cdsPoidsEtDep", PendingEdit::Cancel)),
      cdsParClient(store(new TcdsLivraisons2013(this), "cdsParClient", PendingEdit::Cancel))
{
    setObjectName(QStringLiteral("TfTransFactverif"));
    setWindowTitle(QStringLiteral("Enregistrement de prix"));
    // All three lists report load failures with the same prefix.
    for (TcdsLivraisonsBase *list :
         {static_cast<TcdsLivraisonsBase *>(cdsLivraisons), static_cast<TcdsLivraisonsBase *>(cdsPoidsEtDep),
          static_cast<TcdsLivraisonsBase *>(cdsParClient)})
        list->SetLoadFailurePrefix(QStringLiteral("Requète non exécutée :")); // the lists' loads, in its words
    // a pallet return recorded without a transport is a delivered order too, but it has no cost to record
    cdsLivraisons->setFilter(QStringLiteral("C_NATURE <> 'Europalettes_'"));
    // The filter has no effect until it is switched on.
    cdsLivraisons->setFiltered(true);
    // the histories are read-only
    cdsPoidsEtDep->SetUpdateBase(false);
    cdsParClient->SetUpdateBase(false);
    buildControls();
    resize(1180, 720);

    platform::runDataAction([this, &context] {
        // Stops currentTextChanged from reloading once for each name added; carrierChanged runs
        // once afterwards.
        const QSignalBlocker block(cbTransporteurs);
        for (const pricing::TransporteurFavori &carrier : pricing::ListeTransporteursFavoris(context.db()))
            cbTransporteurs->addItem(carrier.NOM);
        // With no carriers the index is -1 and the placeholder "Transporteurs" shows.
        cbTransporteurs->setCurrentIndex(cbTransporteurs->count() > 0 ? 0 : -1);
    });
    carrierChanged();
}

void TfTransFactverif::buildControls()
{
    cbTransporteurs = named(new QComboBox, "cbTransporteurs");
    cbTransporteurs->setPlaceholderText(QStringLiteral("Transporteurs"));
    cbTransporteurs->setMinimumWidth(240);
    lTelephone = named(new QLabel, "lTelephone");
    lTelephone->setMinimumWidth(120);
    // the month to date: the transports whose bills arrive now
    const QDate today = QDate::currentDate();
    auto picker = [&](const char *name, const QDate &day) {
        auto *edit = named(new platform::DateEdit(day), name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return edit;
    };
    dtpDebut = picker("dtpDebut", QDate(today.year(), today.month(), 1));
    dtpFin = picker("dtpFin", today);

    // Each command is a named QAction. The code runs it with trigger(), and buttons or menus share
    // the same path.
    auto action = [this](const char *name, const QString &text, std::function<void()> run) {
        auto *a = named(new QAction(text, this), name);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    aFiltreLivraisons =
        action("aFiltreLivraisons", QStringLiteral("Livraisons"), [this] { aFiltreLivraisonsExecute(); });
    aFiltrePoidsEtDep =
        action("aFiltrePoidsEtDep", QStringLiteral("Poids et département"), [this] { aFiltrePoidsEtDepExecute(); });
    aFiltreParClients =
        action("aFiltreParClients", QStringLiteral("Par client"), [this] { aFiltreParClientsExecute(); });
    aFormatMonnaie = action("aFormatMonnaie", QStringLiteral("Format monétaire"), [this] { aFormatMonnaieExecute(); });
    // Each details action is bound to its own grid's record set.
    aShowDetailLivraison =
        action("aShowDetailLivraison", QStringLiteral("détails"), [this] { ShowDetail(*cdsLivraisons); });
    aShowDetailsPoidsEtDep =
        action("aShowDetailsPoidsEtDep", QStringLiteral("Détails"), [this] { ShowDetail(*cdsPoidsEtDep); });
    aShowDetailParClient =
        action("aShowDetailParClient", QStringLiteral("Détails"), [this] { ShowDetail(*cdsParClient); });
    aImporterFacture =
        action("aImporterFacture", QStringLiteral("Importer une facture transporteur"), [this] { ImporterFacture(); });
    bImporterFacture = named(new QPushButton(aImporterFacture->text()), "bImporterFacture");
    bImporterFacture->setToolTip(QStringLiteral("Lit la facture électronique d'un transporteur (PDF Factur-X ou XML) "
                                                "et propose ses montants comme coûts réels des transports"));
    // The button only triggers the action, so the import has a single entry point.
    connect(bImporterFacture, &QPushButton::clicked, aImporterFacture, &QAction::trigger);

    // Builds a named grid bound to its record set, with the details action and an Excel export in
    // its context menu.
    auto grid = [this](const char *name, platform::RecordSet *store, const QList<DataColumn> &columns, QAction *details,
                       const QString &file) {
        auto *g = named(new platform::DataGrid, name);
        g->setColumns(columns);
        bind(g, store);
        platform::GridContextMenu(g)->addAction(details);
        platform::AddExcelExport(g, file);
        return g;
    };
    DBGrid1 = grid("DBGrid1", cdsLivraisons, deliveryColumns(false, true), aShowDetailLivraison,
                   QStringLiteral("livraisons.xlsx"));
    // Every column of the destination history is read-only, amounts included.
    QList<DataColumn> destination = readOnly({{"S_DATE_CREATION", "Date", 78},
                                              {"T_NOM", "Transporteur", 115},
                                              {"R_NOM", "Ramasse Nom", 125},
                                              {"R_CODE_POSTAL", "Dep", 50},
                                              {"L_VILLE", "Ville", 105},
                                              {"L_NOM", "Nom", 140},
                                              {"L_PAYS", "Pays", 55}}) +
                                    amounts(false);
    DBGridPoidsEtDep = grid("DBGridPoidsEtDep", cdsPoidsEtDep, destination, aShowDetailsPoidsEtDep,
                            QStringLiteral("prix_destination.xlsx"));
    DBGridPoidsEtDep->setReadOnly(true);
    DBGridParClient = grid("DBGridParClient", cdsParClient, deliveryColumns(true, false), aShowDetailParClient,
                           QStringLiteral("prix_client.xlsx"));
    DBGridParClient->setReadOnly(true);

    // Only the transport list gets Edit, Post and Cancel, where the real costs are typed.
    DBNavigator1 = editBar(cdsLivraisons, "DBNavigator1",
                           {platform::DataNavigator::First, platform::DataNavigator::Prior,
                            platform::DataNavigator::Next, platform::DataNavigator::Last, platform::DataNavigator::Edit,
                            platform::DataNavigator::Post, platform::DataNavigator::Cancel});

    lLivraisons = named(new QLabel(QStringLiteral("Transports livrés du transporteur sur la période")), "lLivraisons");
    // These start with the generic headings; the filters replace them with the current transport's
    // figures.
    lPoidsEtDep = named(new QLabel(PoidsEtDepTitle), "lPoidsEtDep");
    lParClient = named(new QLabel(ParClientTitle), "lParClient");
    for (QLabel *heading : {lLivraisons, lPoidsEtDep, lParClient}) {
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
    }

    auto *filters = new QHBoxLayout;
    filters->addWidget(cbTransporteurs);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Téléphone :")));
    filters->addWidget(lTelephone);
    filters->addStretch();
    filters->addWidget(new QLabel(QStringLiteral("du")));
    filters->addWidget(dtpDebut);
    filters->addWidget(new QLabel(QStringLiteral("au")));
    filters->addWidget(dtpFin);
    filters->addSpacing(12);
    filters->addWidget(DBNavigator1);
    filters->addSpacing(12);
    filters->addWidget(bImporterFacture);

    auto section = [](QLabel *heading, QWidget *body) {
        auto *box = new QWidget;
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(0, 4, 0, 0);
        if (heading)
            v->addWidget(heading);
        v->addWidget(body, 1);
        return box;
    };
    // The vertical space is split 3:2:2, giving the transport list the largest share.
    auto *split = named(new QSplitter(Qt::Vertical), "splitter");
    split->addWidget(section(lLivraisons, DBGrid1));
    split->addWidget(section(lPoidsEtDep, DBGridPoidsEtDep));
    split->addWidget(section(lParClient, DBGridParClient));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);

    connect(cbTransporteurs, &QComboBox::currentTextChanged, this, [this] { carrierChanged(); });
    // A date change reloads only when a carrier is chosen; a carrier change always reloads, which
    // empties the list when no carrier is chosen.
    for (QDateEdit *date : {dtpDebut, dtpFin})
        connect(date, &QDateEdit::dateChanged, this, [this] {
            if (!cbTransporteurs->currentText().isEmpty())
                aFiltreLivraisons->trigger();
        });
    // Moving in the client history renames its heading after the selected row's client.
    connect(cdsParClient, &platform::RecordSet::currentChanged, this, [this] { showClientHeading(); });
    // filling_ is set during a reload, so row changes made by the load itself do not rerun the
    // histories for each row.
    connect(cdsLivraisons, &platform::RecordSet::currentChanged, this, [this] {
        if (!filling_)
            currentTransportChanged();
    });
}

void TfTransFactverif::carrierChanged()
{
    platform::runDataAction([this] {
        lTelephone->setText(pricing::TelephoneTransporteur(context().db(), cbTransporteurs->currentText()));
    });
    aFiltreLivraisons->trigger();
}

bool TfTransFactverif::hasCurrent() const
{
    // True only when the list is open and has at least one row.
    return cdsLivraisons->isActive() && !cdsLivraisons->isEmpty();
}

void TfTransFactverif::aFiltreLivraisonsExecute()
{
    // Set before the load and cleared after enableControls. The histories then run once below,
    // after the load.
    filling_ = true;
    cdsLivraisons->disableControls();
    // The error is kept rather than shown at once, so controls are re-enabled and filling_ is
    // cleared even when the load fails.
    QString failure;
    try {
        if (cbTransporteurs->currentText().isEmpty()) {
            // An empty carrier only empties a set that is already open.
            if (cdsLivraisons->isActive())
                cdsLivraisons->emptyDataSet();
        } else {
            cdsLivraisons->FiltresUTLivLivree(context().app().aID_Sites, cbTransporteurs->currentText(),
                                              dtpDebut->date(), dtpFin->date());
            cdsLivraisons->first();
        }
    } catch (const std::exception &e) {
        failure = platform::errorText(e);
    }
    cdsLivraisons->enableControls();
    filling_ = false;
    if (!failure.isEmpty()) {
        // Returns before the histories, which then keep their previous contents.
        platform::ShowError(QStringLiteral("TfTransFactverif.aFiltreLivraisonsExecute erreur: ") + failure);
        return;
    }
    // Formatting needs a loaded row; the histories run even without one, so they close and reset
    // their headings.
    if (hasCurrent())
        aFormatMonnaie->trigger();
    aFiltrePoidsEtDep->trigger();
    aFiltreParClients->trigger();
}

void TfTransFactverif::currentTransportChanged()
{
    aFormatMonnaie->trigger();
    aFiltrePoidsEtDep->trigger();
    aFiltreParClients->trigger();
}

void TfTransFactverif::aFiltrePoidsEtDepExecute()
{
    // No current transport: the history closes and its heading returns to the generic text.
    if (!hasCurrent()) {
        cdsPoidsEtDep->close();
        lPoidsEtDep->setText(PoidsEtDepTitle);
        return;
    }
    const QString cp = cdsLivraisons->field(QStringLiteral("L_CODE_POSTAL")).asString();
    const int poids = cdsLivraisons->field(QStringLiteral("C_POIDS")).asInteger();
    // Example: postcode 69003 and weight 250 give "Derniers prix payés pour le 69003 par 250 Kg".
    lPoidsEtDep->setText(QStringLiteral("Derniers prix payés pour le ") + cp + QStringLiteral(" par ") +
                         QString::number(poids) + QStringLiteral(" Kg"));
    platform::runDataAction([&] {
        cdsPoidsEtDep->SelectOrders(operations::DerniersPrixDestinationEtPoids(cp, poids, QDate::currentDate()));
        // Lands on the last row of the loaded history.
        cdsPoidsEtDep->last();
    });
}

void TfTransFactverif::aFiltreParClientsExecute()
{
    if (!hasCurrent()) {
        cdsParClient->close();
        lParClient->setText(ParClientTitle);
        return;
    }
    // a delivery to a site or a supplier has no client history: the previous one stays
    if (cdsLivraisons->field(QStringLiteral("L_TYPE"))
            .asString()
            .compare(QLatin1String("CLIENTS"), Qt::CaseInsensitive) != 0)
        return;
    platform::runDataAction([&] {
        cdsParClient->SelectOrders(operations::DerniersPrixClient(
            cdsLivraisons->field(QStringLiteral("L_ID_COURANT")).asString(), QDate::currentDate()));
        cdsParClient->last();
    });
    // Sets the heading from the row last() landed on.
    showClientHeading();
}

void TfTransFactverif::showClientHeading()
{
    // An empty or closed history leaves the heading as it was.
    if (cdsParClient->isActive() && !cdsParClient->isEmpty())
        lParClient->setText(QStringLiteral("Derniers Prix payés par ") +
                            cdsParClient->field(QStringLiteral("L_NOM")).asString());
}

// Every list shows only the day of S_DATE_CREATION. The "#.00" amount format applies to the two
// histories only, and fields a set lacks are skipped.
void TfTransFactverif::aFormatMonnaieExecute()
{
    // the day is enough in these lists
    for (platform::RecordSet *set :
         {static_cast<platform::RecordSet *>(cdsLivraisons), static_cast<platform::RecordSet *>(cdsPoidsEtDep),
          static_cast<platform::RecordSet *>(cdsParClient)})
        if (platform::Field *created = set->findField(QStringLiteral("S_DATE_CREATION")))
            created->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    for (platform::RecordSet *set :
         {static_cast<platform::RecordSet *>(cdsPoidsEtDep), static_cast<platform::RecordSet *>(cdsParClient)})
        for (const char *name : {"C_PORT_AVANCE", "C_PRIX_FACTURE", "C_PRIX_CONVENU", "S_CA"})
            if (platform::Field *field = set->findField(QString::fromLatin1(name)))
                field->setDisplayFormat(QStringLiteral("#.00"));
}

void TfTransFactverif::ShowDetail(platform::RecordSet &list)
{
    // Reports an empty or closed list instead of opening nothing.
    if (!list.isActive() || list.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Aucun enregistrement à montrer"));
        return;
    }
    // When the list cannot return to browse mode, the order is not opened.
    if (!list.checkBrowseMode())
        return;
    // Opens the current row's order by its S_ID, with "Logistique" passed as given.
    session::navigation().openOrder(list.field(QStringLiteral("S_ID")).asInt64(), QStringLiteral("Logistique"));
}

void TfTransFactverif::ImporterFacture()
{
    // A pending edit in the list must be settled before costs are imported.
    if (!cdsLivraisons->checkBrowseMode())
        return;
    const QString path =
        platform::chooseFileToOpen(QStringLiteral("Importer une facture transporteur"),
                                   QStringLiteral("Factures électroniques (*.pdf *.xml);;Tous les fichiers (*)"));
    // An empty path means the file choice was cancelled; nothing happens.
    if (path.isEmpty())
        return;
    try {
        const operations::FactureLue facture = operations::LireFichierFacture(path);
        const operations::RapprochementFacture matched =
            operations::RapprocherFactureTransporteur(context().db(), facture);
        // With no matched line, the unmatched lines are reported and no dialog opens.
        if (matched.propositions.isEmpty()) {
            platform::ShowWarning(QStringLiteral("Aucune ligne de la facture %1 ne désigne un transport de %2 :\n")
                                      .arg(facture.numero, matched.transporteur) +
                                  DescriptionNonRapprochees(matched.nonRapprochees));
            return;
        }
        // window-modal without blocking: the accepted costs are written when the user confirms
        auto *dialog = new ImportFactureTransporteurDialog(facture, matched, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // matched is copied into the lambda because the local copy ends when this method returns,
        // before the user confirms.
        connect(dialog, &QDialog::accepted, this,
                [this, dialog, matched] { recordCosts(dialog->acceptes(), matched); });
        dialog->open();
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
    }
}

void TfTransFactverif::recordCosts(const QList<operations::CoutPropose> &costs,
                                   const operations::RapprochementFacture &matched)
{
    int written = 0;
    try {
        // The return value counts the costs written; it is shown in the final message.
        written = operations::EnregistrerCoutsReels(context().db(), costs);
    } catch (const std::exception &e) {
        // Nothing is reloaded when writing fails.
        platform::ShowWarning(QStringLiteral("Les coûts réels n'ont pas été enregistrés : ") + platform::errorText(e));
        return;
    }
    // the list shows the carrier's transports from the oldest one billed on
    QDate first = dtpDebut->date();
    for (const operations::CoutPropose &cost : costs)
        if (cost.date.isValid() && cost.date < first)
            first = cost.date;
    {
        // Both signals are blocked, so setting the carrier and the date does not reload twice;
        // carrierChanged below reloads once.
        const QSignalBlocker carrier(cbTransporteurs);
        const QSignalBlocker from(dtpDebut);
        // An invoice carrier missing from the list leaves the chosen carrier in place.
        if (const int index = cbTransporteurs->findText(matched.transporteur); index >= 0)
            cbTransporteurs->setCurrentIndex(index);
        dtpDebut->setDate(first);
    }
    carrierChanged();
    QString message = QStringLiteral("%1 coût(s) réel(s) enregistré(s).").arg(written);
    // Unmatched invoice lines are added to the message so they can be entered by hand.
    if (!matched.nonRapprochees.isEmpty())
        message += QStringLiteral("\nLignes non rapprochées :\n") + DescriptionNonRapprochees(matched.nonRapprochees);
    platform::ShowMessage(message);
}
