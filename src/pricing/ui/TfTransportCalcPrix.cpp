/*
 * Computes transport prices to an arrival address for every departure site and favourite carrier,
 * and lists in a second grid each carrier left without a price and why. The postal code and
 * country refill the town list as they change. Calculer, or Enter in any field, validates the
 * input and then runs the pricing. The engine comes from the context when it offers one; otherwise
 * the window builds its own on first use.
 */
#include "pricing/ui/TfTransportCalcPrix.h"

#include "db/DataFunctions.h"
#include "platform/fb/Database.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"
#include "pricing/CalculPrixSites.h"
#include "pricing/TdmCalculTrans.h"
#include "pricing/ui/PriceFormParts.h"
#include "session/ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CADRELLE_WINDOW(calcul_prix, {.id = "calcul-prix",
                              .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                  // Registered without using its arguments; every field starts
                                  // from its default.
                                  return new TfTransportCalcPrix(context);
                              }})

TfTransportCalcPrix::TfTransportCalcPrix(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), cdsPriceDetails(named(new platform::RecordSet(this), "cdsPriceDetails")),
      cdsSansPrix(named(new platform::RecordSet(this), "cdsSansPrix"))
{
    setObjectName("TfTransportCalcPrix");
    setWindowTitle(QStringLiteral("Calcul prix de transport"));
    addStore(cdsPriceDetails, PendingEdit::Cancel);
    // cdsPriceDetails is prepared by PreparerResultatPrix before any grid is bound to it.
    pricing::PreparerResultatPrix(*cdsPriceDetails);
    addStore(cdsSansPrix, PendingEdit::Cancel);
    // Three text fields whose sizes of 50, 30 and 250 match the truncation in showWithoutPrice.
    cdsSansPrix->addField(QStringLiteral("Site"), platform::FieldType::String, 50);
    cdsSansPrix->addField(QStringLiteral("Transporteur"), platform::FieldType::String, 30);
    cdsSansPrix->addField(QStringLiteral("Raison"), platform::FieldType::String, 250);
    cdsSansPrix->open();
    buildControls();
    resize(1000, 620);
}

TfTransportCalcPrix::~TfTransportCalcPrix() = default;

TdmCalculTrans &TfTransportCalcPrix::engine()
{
    // The context's shared engine is preferred. Otherwise one is made on the first call, over the
    // context database, and kept for the window's lifetime.
    if (context().prices)
        return *context().prices;
    if (!ownEngine_)
        ownEngine_ = std::make_unique<TdmCalculTrans>(&context().db());
    return *ownEngine_;
}

void TfTransportCalcPrix::buildControls()
{
    using pricing::ui::field;
    eCode_Postal = field(this, "eCode_Postal", QString());
    ePays = field(this, "ePays", QStringLiteral("France"));
    cbVilles = named(new QComboBox, "cbVilles");
    cbVilles->setEditable(true);
    cbVilles->setInsertPolicy(QComboBox::NoInsert);
    cbVilles->setMinimumWidth(220);
    JvVEPoids = field(this, "JvVEPoids", QStringLiteral("1"));
    JvvaleRemboursement = field(this, "JvvaleRemboursement", QStringLiteral("0"));
    JvVeColis = field(this, "JvVeColis", QStringLiteral("1"));
    JvVePlancher = field(this, "JvVePlancher", QStringLiteral("1"));
    lPlancher = named(new QLabel(QStringLiteral("......")), "lPlancher");
    iPoidsError = pricing::ui::errorMark(this, "iPoidsError");
    iPlancherError = pricing::ui::errorMark(this, "iPlancherError");
    lNbPrix = named(new QLabel, "lNbPrix");
    bCalcul = named(new QPushButton(QStringLiteral("Calculer")), "bCalcul");
    bCalcul->setDefault(true);

    aCalcPrix = named(new QAction(QStringLiteral("Calculer"), this), "aCalcPrix");
    acbFullCity = named(new QAction(this), "acbFullCity");
    aClose = named(new QAction(QStringLiteral("Fermer"), this), "aClose");
    // Escape closes the window while focus is anywhere inside it.
    aClose->setShortcut(QKeySequence(Qt::Key_Escape));
    aClose->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(aClose);
    connect(aCalcPrix, &QAction::triggered, this, [this] { aCalcPrixExecute(); });
    connect(acbFullCity, &QAction::triggered, this, [this] { acbFullCityExecute(); });
    connect(aClose, &QAction::triggered, this, &QWidget::close);
    // The button only triggers the action, so clicking and pressing Enter share one path.
    connect(bCalcul, &QPushButton::clicked, aCalcPrix, &QAction::trigger);
    // textChanged also fires on programmatic changes, so any change of code or country refills the
    // towns.
    connect(eCode_Postal, &QLineEdit::textChanged, acbFullCity, &QAction::trigger);
    connect(ePays, &QLineEdit::textChanged, acbFullCity, &QAction::trigger);
    // Enter in any field calculates
    for (QLineEdit *edit : {eCode_Postal, ePays, JvVEPoids, JvvaleRemboursement, JvVeColis, JvVePlancher,
                            cbVilles->lineEdit()})
        connect(edit, &QLineEdit::returnPressed, aCalcPrix, &QAction::trigger);

    DBGrid1 = pricing::ui::resultGrid(this, "DBGrid1");
    bind(DBGrid1, cdsPriceDetails);
    // the carriers the engine could not price are listed too, each with its reason
    lSansPrix = named(new QLabel(QStringLiteral("Sans prix :")), "lSansPrix");
    DBGridSansPrix = named(new platform::DataGrid, "DBGridSansPrix");
    DBGridSansPrix->setColumns({{"Site", QStringLiteral("Site"), 150},
                                {"Transporteur", QStringLiteral("Transporteur"), 170},
                                {"Raison", QStringLiteral("Raison"), 420}});
    DBGridSansPrix->setReadOnly(true);
    DBGridSansPrix->setRowSelect(true);
    DBGridSansPrix->horizontalHeader()->setStretchLastSection(true);
    bind(DBGridSansPrix, cdsSansPrix);
    // Both stay hidden until a calculation reports carriers without a price.
    lSansPrix->hide();
    DBGridSansPrix->hide();

    auto *arrival = new QGroupBox(QStringLiteral("Adresses d'arrivée :"));
    auto *form = new QGridLayout(arrival);
    auto label = [](const QString &text) { return new QLabel(text); };
    form->addWidget(label(QStringLiteral("Code Postal :")), 0, 0);
    form->addWidget(eCode_Postal, 0, 1);
    form->addWidget(label(QStringLiteral("Pays :")), 0, 2);
    form->addWidget(ePays, 0, 3);
    form->addWidget(label(QStringLiteral("Ville :")), 0, 4);
    form->addWidget(cbVilles, 0, 5, 1, 3);
    form->addWidget(label(QStringLiteral("Poids :")), 1, 0);
    form->addLayout(pricing::ui::withMark(JvVEPoids, iPoidsError), 1, 1);
    form->addWidget(label(QStringLiteral("Palette(s)/colis :")), 1, 2);
    form->addWidget(JvVeColis, 1, 3);
    form->addWidget(label(QStringLiteral("Remboursement :")), 1, 4);
    form->addWidget(JvvaleRemboursement, 1, 5);
    form->addWidget(label(QStringLiteral("Mètres/plancher : ")), 2, 0);
    form->addLayout(pricing::ui::withMark(JvVePlancher, iPlancherError), 2, 1);
    form->addWidget(label(QStringLiteral("Equivalence plancher :")), 2, 2);
    auto *equivalence = new QHBoxLayout;
    equivalence->addWidget(lPlancher);
    equivalence->addWidget(label(QStringLiteral("mètres")));
    equivalence->addStretch();
    form->addLayout(equivalence, 2, 3);
    form->setColumnStretch(5, 1);

    auto *actions = new QHBoxLayout;
    actions->addWidget(lNbPrix);
    actions->addStretch();
    actions->addWidget(bCalcul);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(arrival);
    layout->addLayout(actions);
    layout->addWidget(DBGrid1, 2);
    layout->addWidget(lSansPrix);
    layout->addWidget(DBGridSansPrix, 1);
}

// The towns of a French postal code of five characters; for any other the list stays empty.
void TfTransportCalcPrix::acbFullCityExecute()
{
    const QString cp = eCode_Postal->text().trimmed();
    // The list and the typed town are cleared first, so a town from the previous code never stays
    // selected.
    cbVilles->clear();
    cbVilles->setEditText(QString());
    // For example, "7500" returns with an empty list, while "75001" with "France" lists its towns;
    // the check is for at least five characters.
    if (cp.size() < 5 || ePays->text().trimmed() != QLatin1String("France"))
        return;
    platform::runDataAction([&] {
        QStringList towns;
        ListCities(context().db(), cp, QStringLiteral("France"), towns);
        towns.removeDuplicates();
        cbVilles->addItems(towns);
    });
}

void TfTransportCalcPrix::aCalcPrixExecute()
{
    // The grid is detached while the results are emptied and refilled. Reattach re-enables it and
    // goes to the first row on every exit, including the refusal return below.
    cdsPriceDetails->disableControls();
    cdsPriceDetails->emptyDataSet();
    cdsSansPrix->emptyDataSet();
    lSansPrix->hide();
    DBGridSansPrix->hide();
    iPoidsError->hide();
    iPlancherError->hide();
    lNbPrix->clear();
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
    saisie.ville = cbVilles->currentText();
    saisie.pays = ePays->text();
    saisie.poids = JvVEPoids->text();
    saisie.colis = JvVeColis->text();
    saisie.plancher = JvVePlancher->text();
    saisie.remboursement = JvvaleRemboursement->text();
    // Validates the typed values against the calculator's limit; a refusal marks the faulty field,
    // shows the message and leaves the results empty.
    const pricing::ControleSaisie controle = pricing::LireSaisiePrix(saisie, pricing::LimiteCalculateur());
    if (controle.refus) {
        if (controle.refus->champ == pricing::SaisieRefusee::Poids)
            iPoidsError->show();
        if (controle.refus->champ == pricing::SaisieRefusee::Plancher)
            iPlancherError->show();
        platform::ShowMessage(controle.refus->message);
        return;
    }
    // Writes back the floor value as it was read, so the field shows what was priced.
    JvVePlancher->setText(controle.demande.plancherSaisi);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::runDataAction([&] {
        fb::Database &db = context().db();
        QString plancherMini;
        QList<pricing::SansPrix> sansPrix;
        // nbRequetes keeps the count that PrixParSiteEtTransporteur returns; the results land in
        // cdsPriceDetails and the unpriced carriers in sansPrix.
        nbRequetes = pricing::PrixParSiteEtTransporteur(engine(), pricing::ListeSitesDepart(db),
                                                        pricing::ListeTransporteursFavoris(db), controle.demande,
                                                        *cdsPriceDetails, &plancherMini, &sansPrix);
        // "......" stands in when no minimum floor equivalence is returned.
        lPlancher->setText(plancherMini.isEmpty() ? QStringLiteral("......") : plancherMini);
        showWithoutPrice(sansPrix);
    });
    QApplication::restoreOverrideCursor();
    const int found = cdsPriceDetails->recordCount();
    // For example, 0 gives "Aucun prix trouvé", 1 gives "1 prix trouvé" and 3 gives "3 prix
    // trouvés".
    lNbPrix->setText(found == 0   ? QStringLiteral("Aucun prix trouvé")
                     : found == 1 ? QStringLiteral("1 prix trouvé")
                                  : QStringLiteral("%1 prix trouvés").arg(found));
}

// Each unpriced entry is truncated to its field size and appended. The label shows the count, for
// example "Sans prix (2) :". The label and grid are shown only when the list is not empty.
void TfTransportCalcPrix::showWithoutPrice(const QList<pricing::SansPrix> &sansPrix)
{
    for (const pricing::SansPrix &missing : sansPrix) {
        cdsSansPrix->append();
        cdsSansPrix->field(QStringLiteral("Site")).setAsString(missing.site.left(50));
        cdsSansPrix->field(QStringLiteral("Transporteur")).setAsString(missing.transporteur.left(30));
        cdsSansPrix->field(QStringLiteral("Raison")).setAsString(missing.raison.left(250));
        cdsSansPrix->post();
    }
    cdsSansPrix->first();
    lSansPrix->setText(QStringLiteral("Sans prix (%1) :").arg(sansPrix.size()));
    lSansPrix->setVisible(!sansPrix.isEmpty());
    DBGridSansPrix->setVisible(!sansPrix.isEmpty());
}
