/*
 * Registers and builds the "europalettes" window, which shows a carrier's pallet movements between
 * two dates in a read-only grid, under a panel of four balances. Changing the carrier goes through
 * carrierChanged, which updates the telephone and then calls Refresh. Changing either date calls
 * Refresh directly. Refresh reloads cdsLivraisons and recalculates soldes. ImprimerClick prints
 * from that same soldes value rather than recalculating, so printing relies on the last Refresh.
 * Returns are recorded in a separate window opened by RetourClick, and this window refreshes
 * whenever it is activated again.
 */
#include "operations/ui/TfTransEuropalettes.h"

#include "deliveries/TcdsLivraisons2013.h"
#include "operations/ui/TfTransEuropaletteRetour.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/GridMenu.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/Report.h"
#include "pricing/TransporteursFavoris.h"
#include "printing/TdmPrint.h"
#include "session/AppValues.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

CADRELLE_WINDOW(europalettes, {.id = "europalettes",
                               .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                   return new TfTransEuropalettes(context);
                               }})

TfTransEuropalettes::TfTransEuropalettes(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent),
      cdsLivraisons(store(new TcdsLivraisons2013(this), "cdsLivraisons", PendingEdit::Cancel))
{
    setObjectName(QStringLiteral("TfTransEuropalettes"));
    setWindowTitle(QStringLiteral("Europalettes par Transporteur"));
    buildControls();
    resize(960, 600);

    // Opening: today's movements of the first carrier.
    platform::runDataAction([this, &context] {
        // buildControls has already connected currentTextChanged, so without the blocker each
        // added name would trigger a reload.
        const QSignalBlocker block(cbTransporteurs);
        cbTransporteurs->addItems(operations::TransporteursEuropalettes(context.db()));
        cbTransporteurs->setMaxVisibleItems(qBound(1, cbTransporteurs->count(), 10));
    });
    // One explicit load after the silent fill; with no carriers it shows an empty list and default
    // balances.
    carrierChanged();
    // Back to the window (a return recorded meanwhile): read again.
    platform::WhenActivatedAgain(this, [this] { Refresh(); });
}

// Defined here, where TdmPrint is a complete type, as std::unique_ptr<TdmPrint> needs for its
// destruction.
TfTransEuropalettes::~TfTransEuropalettes() = default;

void TfTransEuropalettes::buildControls()
{
    cbTransporteurs = named(new QComboBox, "cbTransporteurs");
    cbTransporteurs->setMinimumWidth(240);
    const QDate today = QDate::currentDate();
    auto picker = [](const char *name, const QDate &date) {
        auto *edit = named(new platform::DateEdit(date), name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return edit;
    };
    // the month to date: the movements the carrier's next statement holds
    dtpDebut = picker("dtpDebut", QDate(today.year(), today.month(), 1));
    dtpFin = picker("dtpFin", today);
    lTelephone = named(new QLabel, "lTelephone");
    lTelephone->setMinimumWidth(120);

    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setColumns({{"S_ID", "Lot", 70},
                         {"S_DATE_ENLEVEMENT", "Date enlèvement", 120},
                         {"S_DATE_LIVRAISON", "Date livraison", 120},
                         {"L_NOM", "Nom", 300},
                         {"L_VILLE", "Ville", 185},
                         {"C_EUROP_CHARG", "Chargées", 80},
                         {"C_EUROP_RENDU", "Rendues", 80}});
    bind(DBGrid1, cdsLivraisons);
    QMenu *menu = platform::GridContextMenu(DBGrid1);
    // Named so that other code and tests can find the action by object name.
    menu->addAction(QStringLiteral("Supprimer le retour"), this, [this] { SupprimerRetourClick(); })
        ->setObjectName(QStringLiteral("aSupprimerRetour"));
    platform::AddExcelExport(DBGrid1, QStringLiteral("europalettes.xlsx"));

    // Only the moving buttons, since the grid is read-only.
    DBNavigator1 = editBar(cdsLivraisons, "DBNavigator1",
                           {platform::DataNavigator::First, platform::DataNavigator::Prior,
                            platform::DataNavigator::Next, platform::DataNavigator::Last});
    bImprimer = named(new QPushButton(QStringLiteral("Imprimer")), "bImprimer");
    bImprimer->setToolTip(QStringLiteral("Imprimer"));
    bRetour = named(new QPushButton(QStringLiteral("Retour europalettes")), "bRetour");

    pSoldes = named(new QFrame, "pSoldes");
    pSoldes->setFrameShape(QFrame::StyledPanel);
    auto *figures = new QGridLayout(pSoldes);
    // Each call puts a caption in row 0 and a bold, 1.4 times larger value label in row 1 of the
    // given column, and returns the value label.
    auto figure = [&](const char *name, const QString &caption, int column) {
        auto *value = named(new QLabel(QStringLiteral("0")), name);
        QFont font = value->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.4);
        value->setFont(font);
        value->setAlignment(Qt::AlignCenter);
        auto *label = new QLabel(caption);
        label->setAlignment(Qt::AlignCenter);
        figures->addWidget(label, 0, column);
        figures->addWidget(value, 1, column);
        return value;
    };
    lHoldSold = figure("lHoldSold", QStringLiteral("Ancien Solde"), 0);
    lnbCharge = figure("lnbCharge", QStringLiteral("Europalette(s) Chargée(s)"), 1);
    lnbRendu = figure("lnbRendu", QStringLiteral("Europalette(s) Rendue(s)"), 2);
    lNewSold = figure("lNewSold", QStringLiteral("Nouveau Solde"), 3);
    // Stays hidden until Refresh shows it.
    pSoldes->hide();

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Transporteur :")));
    filters->addWidget(cbTransporteurs);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Téléphone :")));
    filters->addWidget(lTelephone);
    filters->addStretch();
    filters->addWidget(new QLabel(QStringLiteral("Du")));
    filters->addWidget(dtpDebut);
    filters->addWidget(new QLabel(QStringLiteral("au")));
    filters->addWidget(dtpFin);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator1);
    buttons->addStretch();
    buttons->addWidget(bRetour);
    buttons->addWidget(bImprimer);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(pSoldes);
    layout->addLayout(buttons);

    connect(cbTransporteurs, &QComboBox::currentTextChanged, this, [this] { carrierChanged(); });
    connect(dtpDebut, &QDateEdit::dateChanged, this, [this] { Refresh(); });
    connect(dtpFin, &QDateEdit::dateChanged, this, [this] { Refresh(); });
    connect(bImprimer, &QPushButton::clicked, this, [this] { ImprimerClick(); });
    connect(bRetour, &QPushButton::clicked, this, [this] { RetourClick(); });
}

// Uses the print module handed in the context when there is one. Otherwise it creates one on first
// use and keeps it for the window's life, so later prints reuse it.
TdmPrint &TfTransEuropalettes::printModule()
{
    if (context().print)
        return *context().print;
    if (!ownPrint_)
        ownPrint_ = std::make_unique<TdmPrint>(context().database, nullptr);
    return *ownPrint_;
}

// An empty carrier gives no id without querying the database.
std::optional<int> TfTransEuropalettes::carrierId()
{
    if (cbTransporteurs->currentText().isEmpty())
        return std::nullopt;
    return operations::IdTransporteur(context().db(), cbTransporteurs->currentText());
}

void TfTransEuropalettes::carrierChanged()
{
    platform::runDataAction([this] {
        lTelephone->setText(pricing::TelephoneTransporteur(context().db(), cbTransporteurs->currentText()));
    });
    Refresh();
}

void TfTransEuropalettes::Refresh()
{
    // The grid is detached while loading and reattached at the end, then set on the first row.
    cdsLivraisons->disableControls();
    platform::runDataAction([this] {
        const std::optional<int> id = carrierId();
        const QDate du = dtpDebut->date(), au = dtpFin->date();
        // With no carrier there is no query: the set is opened empty.
        if (id)
            cdsLivraisons->SelectOrders(operations::MouvementsEuropalettes(*id, du, au));
        else
            cdsLivraisons->openEmpty();
        // The loaded fields hold dates; only the day is shown.
        for (const char *date : {"S_DATE_ENLEVEMENT", "S_DATE_LIVRAISON"})
            if (platform::Field *field = cdsLivraisons->findField(QString::fromLatin1(date)))
                field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Recalculated on every refresh and kept in soldes for the statement; with no carrier it
        // is reset to a default value.
        soldes = id ? operations::CalculerSoldes(context().db(), *id, du, au) : operations::SoldesEuropalettes{};
        lHoldSold->setText(QString::number(soldes.ancien));
        lnbCharge->setText(QString::number(soldes.charges));
        lnbRendu->setText(QString::number(soldes.rendues));
        lNewSold->setText(QString::number(soldes.nouveau()));
        // The first refresh that gets here makes the panel visible.
        pSoldes->show();
    });
    cdsLivraisons->enableControls();
    cdsLivraisons->first();
    // The database pointer can be absent, hence the check; the connection is released after each
    // refresh.
    if (context().database)
        context().database->setConnected(false);
}

// Two kinds of row can be handled. A row whose nature is operations::NatureRetourEuropalettes is
// itself a return record. Any other row is a transport, where only its returned pallets are
// cancelled. Example: transport lot 1234 with C_EUROP_RENDU 3 asks "Annuler les 3 europalette(s)
// rendue(s) du lot 1234 ?".
void TfTransEuropalettes::SupprimerRetourClick()
{
    if (!cdsLivraisons->isActive() || cdsLivraisons->isEmpty())
        return;
    const qint64 sId = cdsLivraisons->field(QStringLiteral("S_ID")).asInt64();
    const QString nature = cdsLivraisons->field(QStringLiteral("C_NATURE")).asString();
    const int rendues = cdsLivraisons->field(QStringLiteral("C_EUROP_RENDU")).asInteger();
    const bool record = nature == operations::NatureRetourEuropalettes;
    // A transport with no returned pallets has nothing to cancel.
    if (!record && rendues == 0) {
        platform::ShowMessage(QStringLiteral("Aucune europalette rendue sur le lot %1.").arg(sId));
        return;
    }
    const QString question =
        record ? QStringLiteral("Supprimer le retour de %1 europalette(s) du lot %2 ?").arg(rendues).arg(sId)
               : QStringLiteral("Annuler les %1 europalette(s) rendue(s) du lot %2 ? Le transport est conservé.")
                     .arg(rendues)
                     .arg(sId);
    if (!platform::Confirm(question))
        return;
    // The nature is passed so that SupprimerRetour can tell the two kinds of row apart.
    platform::runDataAction([&] { operations::SupprimerRetour(context().db(), sId, nature); });
    // Reloads the grid and the balances so the change shows at once.
    Refresh();
}

void TfTransEuropalettes::ImprimerClick()
{
    // Taken outside the try so that CloseAll at the end runs after both success and failure.
    TdmPrint &print = printModule();
    try {
        const std::optional<int> id = carrierId();
        if (!id)
            throw platform::Error(QStringLiteral("Choisissez un transporteur."));
        // Passes soldes from the last Refresh. Since any date or carrier change refreshes first,
        // these balances match the dates printed.
        operations::PreparerReleveEuropalettes(print, *id, dtpDebut->date(), dtpFin->date(), soldes,
                                               context().app().aLogin);
        auto report = print.BuildReport(PrintDocument::Europalettes);
        session::navigation().showReport(*report, this);
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur ") + platform::errorText(e));
    }
    print.CloseAll();
}

void TfTransEuropalettes::RetourClick()
{
    // Opened through the registry by its id; this window sees the new return when it is activated
    // again.
    session::navigation().openWindow(TfTransEuropaletteRetour::WindowId);
}
