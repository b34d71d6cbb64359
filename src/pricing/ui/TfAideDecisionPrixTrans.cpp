/*
 * Runs the decision-aid window. It shows two past-transport lists (the client's, and those to one
 * department within a weight range) above a grid of prices from the user's departure site by each
 * favourite carrier. The constructor builds the controls, looks up the departure site, then copies
 * the order values given in args and may start the listing. aFiltrePoidsEtDep loads the weight and
 * department list and then triggers aCalcPrix. aCalcPrix checks the inputs and fills
 * cdsPriceDetails through the program's engine, or through one the window creates. Pricing needs
 * site_, which only aInitSite sets.
 */
#include "pricing/ui/TfAideDecisionPrixTrans.h"

#include "platform/fb/Database.h"
#include "platform/Error.h"
#include "platform/dataware/DBText.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/TcdsHistoriqueTransports.h"
#include "pricing/TdmCalculTrans.h"
#include "pricing/ui/PriceFormParts.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <functional>

using platform::DataColumn;
using platform::DataNavigator;

// Registers the window's factory under session::windows::AideDecisionPrix. The args map passed
// when the window is opened reaches the constructor unchanged.
CADRELLE_WINDOW(aide_decision_prix, {.id = session::windows::AideDecisionPrix,
                                     .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                                         return new TfAideDecisionPrixTrans(context, args);
                                     }})

namespace {

// A date field with a calendar popup, shown as day/month/year. It is used for both ends of the
// period that the two lists cover.
QDateEdit *datePicker(const char *name, const QDate &date)
{
    auto *picker = new platform::DateEdit(date);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return picker;
}

DataColumn column(const char *field, const QString &title, int width)
{
    return DataColumn(QString::fromLatin1(field), title, width);
}

// A list grid that is read only and selects whole rows. The caller binds it to its record set.
platform::DataGrid *historyGrid(const char *name, const QList<DataColumn> &columns)
{
    auto *grid = new platform::DataGrid;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    return grid;
}

DataNavigator *browser(const char *name)
{
    auto *navigator = new DataNavigator;
    navigator->setObjectName(QString::fromLatin1(name));
    // Only the four moving buttons are shown, so the user can browse the lists but not edit them.
    navigator->setVisibleButtons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last});
    return navigator;
}

// Runs a load of a past-transport list: a failure shows "Requète non excutée :" and the error.
void runLoad(const std::function<void()> &load)
{
    try {
        load();
    } catch (const std::exception &e) {
        platform::ShowError(QStringLiteral("Requète non excutée :") + platform::errorText(e));
    }
}

} // namespace

TfAideDecisionPrixTrans::TfAideDecisionPrixTrans(const WorkContext &context, const QVariantMap &args,
                                                 QWidget *parent)
    : EditWindow(context, parent), cdsClient(store(new TcdsHistoriqueTransports(this), "cdsClient", PendingEdit::Cancel)),
      cdsPoidsDep(store(new TcdsHistoriqueTransports(this), "cdsPoidsDep", PendingEdit::Cancel)),
      cdsPriceDetails(named(new platform::RecordSet(this), "cdsPriceDetails"))
{
    setObjectName("TfAideDecisionPrixTrans");
    setWindowTitle(QStringLiteral("Aide à la décision pour les prix de transport"));
    addStore(cdsPriceDetails, PendingEdit::Cancel);
    // The result set is prepared here, before buildControls binds DBGridPrix to it.
    pricing::PreparerResultatPrix(*cdsPriceDetails);
    buildControls();
    resize(1000, 700);
    // The site is looked up before the args are applied, so pricing started below already has
    // site_.
    aInitSite->trigger();

    // Opened for an order: its values, then the two lists and the prices.
    const QString client = args.value(QStringLiteral("eNumClient")).toString();
    // Each order value present in args replaces its field's text. Values that are absent keep the
    // defaults, such as weight "0" and parcels "1".
    for (auto [edit, name] : {std::pair{eVille, "eVille"}, std::pair{eCode_Postal, "eCode_Postal"},
                              std::pair{ePoids, "ePoids"}, std::pair{eColis, "eColis"}})
        if (args.contains(QLatin1String(name)))
            edit->setText(args.value(QLatin1String(name)).toString());
    // the list is the client's past transports, to any of its sites: the caption names the one this order goes to
    const QString site = args.value(QStringLiteral("L_NOM")).toString().trimmed();
    if (!site.isEmpty()) {
        // Unbinding the label stops the current transport's L_NOM from replacing the delivery name
        // as the list moves. The label then shows this name for good.
        lNomClient->setDataSource(nullptr);
        lNomClient->setText(site);
    }
    if (!client.isEmpty())
        eNumClient->setText(client); // lists the client's transports from the third character on
    // Either a weight or a postal code is enough to load the second list and price. With neither,
    // the window waits for the user to press Calcul.
    if (args.contains(QStringLiteral("ePoids")) || args.contains(QStringLiteral("eCode_Postal")))
        aFiltrePoidsEtDep->trigger();
}

TfAideDecisionPrixTrans::~TfAideDecisionPrixTrans() = default;

// Prefers the engine held by the context. Otherwise it creates one on the window's database on the
// first call and reuses it for the window's life.
TdmCalculTrans &TfAideDecisionPrixTrans::engine()
{
    if (context().prices)
        return *context().prices;
    if (!ownEngine_)
        ownEngine_ = std::make_unique<TdmCalculTrans>(&context().db());
    return *ownEngine_;
}

void TfAideDecisionPrixTrans::buildControls()
{
    using pricing::ui::field;
    // By default the period covers the twelve months up to today. It bounds both past-transport
    // lists.
    dtpDebut = datePicker("dtpDebut", QDate::currentDate().addMonths(-12));
    dtpFin = datePicker("dtpFin", QDate::currentDate());
    bCalcul = named(new QPushButton(QStringLiteral("Calcul")), "bCalcul");

    eNumClient = field(this, "eNumClient", QString());
    lListeExpeditions = named(new QLabel(QStringLiteral("Liste des expéditions envoyées chez")), "lListeExpeditions");
    lListeExpeditions->hide();
    lNomClient = bind(named(new platform::DBText, "lNomClient"), cdsClient);
    lNomClient->setDataField("L_NOM");
    QFont bold = lNomClient->font();
    bold.setBold(true);
    lNomClient->setFont(bold);
    DBNavigator1 = bind(browser("DBNavigator1"), cdsClient);
    DBGridClient = bind(historyGrid("DBGridClient",
                                    {column("S_DATE_CREATION", "Date", 145), column("L_CODE_POSTAL", "Dep.", 55),
                                     column("L_VILLE", "Ville", 130), column("C_POIDS", "poids", 55),
                                     column("T_NOM", "transporteur", 120), column("C_PORT_AVANCE", "P.Avance", 75),
                                     column("C_MONNAIE_PORT_AVANCE", ".", 22), column("C_PRIX_FACTURE", "C.Réel", 75),
                                     column("C_MONNAIE_FACTURE", ".", 22)}),
                        cdsClient);

    eCode_Postal = field(this, "eCode_Postal", QString());
    ePoids = field(this, "ePoids", QStringLiteral("0"));
    EditPourCent = field(this, "EditPourCent", QStringLiteral("1"));
    EditPourCent->setMinimumWidth(40);
    eColis = field(this, "eColis", QStringLiteral("1"));
    eMetrePlancher = field(this, "eMetrePlancher", QStringLiteral("1"));
    lPlancher = named(new QLabel(QStringLiteral("......")), "lPlancher");
    eVille = field(this, "eVille", QString());
    ePays = field(this, "ePays", QStringLiteral("France"));
    iPoidsError = pricing::ui::errorMark(this, "iPoidsError");
    iPlancherError = pricing::ui::errorMark(this, "iPlancherError");
    DBNavigator2 = bind(browser("DBNavigator2"), cdsPoidsDep);
    DBGridPoidsDep = bind(historyGrid("DBGridPoidsDep",
                                      {column("S_DATE_CREATION", "Date", 145), column("L_NOM", "Nom Client", 150),
                                       column("T_NOM", "transporteur", 120), column("C_POIDS", "Poids", 55),
                                       column("C_PORT_AVANCE", "P.Avance", 75), column("C_MONNAIE_PORT_AVANCE", ".", 22),
                                       column("C_PRIX_FACTURE", "C.Réel", 75), column("C_MONNAIE_FACTURE", ".", 22)}),
                          cdsPoidsDep);
    DBGridPrix = bind(pricing::ui::resultGrid(this, "DBGridPrix"), cdsPriceDetails);

    aInitSite = named(new QAction(this), "aInitSite");
    aFiltreClients = named(new QAction(this), "aFiltreClients");
    aFiltrePoidsEtDep = named(new QAction(QStringLiteral("Calcul"), this), "aFiltrePoidsEtDep");
    aCalcPrix = named(new QAction(this), "aCalcPrix");
    aFormatMonnaieFBC = named(new QAction(this), "aFormatMonnaieFBC");
    connect(aInitSite, &QAction::triggered, this, [this] { aInitSiteExecute(); });
    connect(aFiltreClients, &QAction::triggered, this, [this] { aFiltreClientsExecute(); });
    connect(aFiltrePoidsEtDep, &QAction::triggered, this, [this] { aFiltrePoidsEtDepExecute(); });
    connect(aCalcPrix, &QAction::triggered, this, [this] { aCalcPrixExecute(); });
    connect(aFormatMonnaieFBC, &QAction::triggered, this, [this] { aFormatMonnaieFBCExecute(); });
    connect(bCalcul, &QPushButton::clicked, aFiltrePoidsEtDep, &QAction::trigger);
    // Each edit reruns the client query once the text is longer than two characters. Shorter text
    // leaves the current list as it is.
    connect(eNumClient, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.size() > 2)
            aFiltreClients->trigger();
    });
    // Formats are applied now and again whenever the client list's current row changes.
    connect(cdsClient, &platform::RecordSet::currentChanged, aFormatMonnaieFBC, &QAction::trigger);
    aFormatMonnaieFBCExecute();
    // Return in any criterion field prices like the Calcul button, through aFiltrePoidsEtDep.
    for (QLineEdit *edit : {eCode_Postal, ePoids, EditPourCent, eColis, eMetrePlancher, eVille, ePays})
        connect(edit, &QLineEdit::returnPressed, aFiltrePoidsEtDep, &QAction::trigger);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("du")));
    period->addWidget(dtpDebut);
    period->addWidget(new QLabel(QStringLiteral("au")));
    period->addWidget(dtpFin);
    period->addStretch();
    period->addWidget(bCalcul);

    auto *clientPanel = new QGroupBox;
    auto *clientLayout = new QVBoxLayout(clientPanel);
    auto *clientHead = new QHBoxLayout;
    clientHead->addWidget(new QLabel(QStringLiteral("Compte Client")));
    clientHead->addWidget(eNumClient);
    clientHead->addWidget(lListeExpeditions);
    clientHead->addWidget(lNomClient, 1);
    clientHead->addWidget(DBNavigator1);
    clientLayout->addLayout(clientHead);
    clientLayout->addWidget(DBGridClient, 1);

    auto *criteriaPanel = new QGroupBox;
    auto *criteriaLayout = new QVBoxLayout(criteriaPanel);
    auto *criteria = new QGridLayout;
    auto label = [](const QString &text) { return new QLabel(text); };
    criteria->addWidget(label(QStringLiteral("Dep. :")), 0, 0);
    criteria->addWidget(eCode_Postal, 0, 1);
    criteria->addWidget(label(QStringLiteral("Poids :")), 0, 2);
    criteria->addLayout(pricing::ui::withMark(ePoids, iPoidsError), 0, 3);
    criteria->addWidget(label(QStringLiteral("+ ou - ")), 0, 4);
    auto *percent = new QHBoxLayout;
    percent->addWidget(EditPourCent);
    percent->addWidget(label(QStringLiteral("%")));
    criteria->addLayout(percent, 0, 5);
    criteria->addWidget(label(QStringLiteral("Palette(s)/colis :")), 0, 6);
    criteria->addWidget(eColis, 0, 7);
    criteria->addWidget(label(QStringLiteral("Ville :")), 1, 0);
    criteria->addWidget(eVille, 1, 1, 1, 3);
    criteria->addWidget(label(QStringLiteral("Pays :")), 1, 4);
    criteria->addWidget(ePays, 1, 5);
    criteria->addWidget(label(QStringLiteral("Mètres/plancher : ")), 1, 6);
    criteria->addLayout(pricing::ui::withMark(eMetrePlancher, iPlancherError), 1, 7);
    criteria->addWidget(label(QStringLiteral("Equivalence plancher :")), 1, 8);
    auto *equivalence = new QHBoxLayout;
    equivalence->addWidget(lPlancher);
    equivalence->addWidget(label(QStringLiteral("mètres")));
    criteria->addLayout(equivalence, 1, 9);
    criteria->addWidget(DBNavigator2, 0, 8, 1, 2, Qt::AlignRight);
    criteria->setColumnStretch(1, 1);
    criteriaLayout->addLayout(criteria);
    criteriaLayout->addWidget(DBGridPoidsDep, 1);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(clientPanel);
    splitter->addWidget(criteriaPanel);
    splitter->addWidget(DBGridPrix);
    // Panels cannot be collapsed, so the user can never drag a list or the price grid out of
    // sight.
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(splitter, 1);
}

void TfAideDecisionPrixTrans::aInitSiteExecute()
{
    // site_ is cleared first, so a lookup that is skipped or fails leaves no old site behind.
    // Without a database the window has no site, and aCalcPrix then refuses to price.
    site_.reset();
    if (!context().database)
        return;
    platform::runDataAction([this] { site_ = pricing::SiteDepartAdresse(context().db(), context().app().aID_Sites); });
}

void TfAideDecisionPrixTrans::aFiltreClientsExecute()
{
    runLoad([this] {
        // The account number is trimmed before the load. The list moves to its last row, and the
        // caption shows only after a load that did not throw.
        cdsClient->ChargerClient(eNumClient->text().trimmed(), dtpDebut->date(), dtpFin->date());
        cdsClient->last();
        lListeExpeditions->show();
    });
}

void TfAideDecisionPrixTrans::aFiltrePoidsEtDepExecute()
{
    bool ok = false;
    // The weight must parse as a whole number. For example, "12.5" or an empty field stops here
    // with the mark shown, nothing loaded and nothing priced.
    const int poids = ePoids->text().trimmed().toInt(&ok);
    if (!ok) {
        iPoidsError->show();
        platform::ShowMessage(QStringLiteral("Le poids doit être un nombre entier de kilogrammes : « %1 »")
                                  .arg(ePoids->text().trimmed()));
        return;
    }
    // A bad percentage shows only a message. No mark exists for this field.
    const int pourCent = EditPourCent->text().trimmed().toInt(&ok);
    if (!ok) {
        platform::ShowMessage(QStringLiteral("Le pourcentage doit être un nombre entier : « %1 »")
                                  .arg(EditPourCent->text().trimmed()));
        return;
    }
    const auto [poidsMin, poidsMax] = TcdsHistoriqueTransports::BornesPoids(poids, pourCent);
    runLoad([&] {
        // Only the first two characters of the postal code select the department. For example,
        // "69003" lists transports to "69" whose weight lies between poidsMin and poidsMax.
        cdsPoidsDep->ChargerPoidsEtDep(eCode_Postal->text().trimmed().left(2), poidsMin, poidsMax, dtpDebut->date(),
                                       dtpFin->date());
        cdsPoidsDep->last();
    });
    aCalcPrix->trigger();
}

void TfAideDecisionPrixTrans::aCalcPrixExecute()
{
    // Controls are detached while rows are added. Reattach's destructor re-enables them and moves
    // to the first row on every exit, including the early returns and an exception.
    cdsPriceDetails->disableControls();
    cdsPriceDetails->emptyDataSet();
    iPoidsError->hide();
    iPlancherError->hide();
    // The count is reset, so a refused entry or a missing site reports zero requests.
    nbRequetes = 0;
    struct Reattach {
        platform::RecordSet *set;
        ~Reattach()
        {
            set->enableControls();
            set->first();
        }
    } reattach{cdsPriceDetails};

    pricing::SaisiePrix saisie;
    saisie.codePostal = eCode_Postal->text();
    saisie.ville = eVille->text();
    saisie.pays = ePays->text();
    saisie.poids = ePoids->text();
    saisie.colis = eColis->text();
    saisie.plancher = eMetrePlancher->text();
    // This window has no field for this value, so it is always sent as "0".
    saisie.remboursement = QStringLiteral("0");
    const pricing::ControleSaisie controle = pricing::LireSaisiePrix(saisie, pricing::LimiteAideDecision());
    if (controle.refus) {
        // Only the field the check names gets its mark. Both marks were hidden above, so a mark
        // from an earlier run does not stay.
        if (controle.refus->champ == pricing::SaisieRefusee::Poids)
            iPoidsError->show();
        if (controle.refus->champ == pricing::SaisieRefusee::Plancher)
            iPlancherError->show();
        platform::ShowMessage(controle.refus->message);
        return;
    }
    // The floor-length field is rewritten with the text the check returns.
    eMetrePlancher->setText(controle.demande.plancherSaisi);
    // The site is checked after the entry, so entry errors are reported even when no site is
    // known.
    if (!site_) {
        platform::ShowMessage(QStringLiteral("Aucun site de départ : le site de l'utilisateur n'est pas un site "
                                             "connu, les prix ne peuvent pas être calculés"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::runDataAction([&] {
        QString plancherMini;
        TdmCalculTrans &prices = engine();
        // Prices the one departure site against the favourite carriers read for each run. The
        // number of requests goes to nbRequetes, and the minimum floor length goes to
        // plancherMini.
        nbRequetes = pricing::PrixParSiteEtTransporteur(prices, {*site_},
                                                        pricing::ListeTransporteursFavoris(context().db()),
                                                        controle.demande, *cdsPriceDetails, &plancherMini);
        // When no minimum floor length comes back, the label returns to its "......" placeholder.
        lPlancher->setText(plancherMini.isEmpty() ? QStringLiteral("......") : plancherMini);
        // The engine's queries are closed after the run. This matters because the engine may be
        // shared through the context.
        prices.aFermerQuery();
    });
    QApplication::restoreOverrideCursor();
}

// The amounts of the past-transport lists with two decimals.
void TfAideDecisionPrixTrans::aFormatMonnaieFBCExecute()
{
    // The same four amount fields are formatted in both lists. This runs at build time and on each
    // current-row change of cdsClient.
    for (TcdsHistoriqueTransports *list : {cdsClient, cdsPoidsDep})
        for (const char *name : {"C_PORT_AVANCE", "C_PRIX_FACTURE", "C_PRIX_CONVENU", "S_CA"})
            list->field(QString::fromLatin1(name)).setDisplayFormat(QStringLiteral("#.00"));
}
