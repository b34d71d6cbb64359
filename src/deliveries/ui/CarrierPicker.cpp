/*
 * Lets the order and stage windows pick a carrier from a read-only list of carrier companies. The
 * constructor opens that list and builds a search box above a grid bound to it. Typing restarts a
 * single-shot 500 ms timer, so Rechercher runs only once typing pauses. Rechercher empties the
 * list below three characters and otherwise filters it by account or name. CopierDans then copies
 * the grid's current carrier into a target record, and clicks on the grid come out as the widget's
 * own two signals.
 */
#include "deliveries/ui/CarrierPicker.h"

#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "reference/TCDSEntreprises.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

CarrierPicker::CarrierPicker(fb::Database *db, QWidget *parent) : QWidget(parent)
{
    CDSTransporteur = new TCDSEntreprises(this);
    CDSTransporteur->setObjectName(QStringLiteral("CDSTransporteur"));
    CDSTransporteur->SetUIBDatabase(db);
    // The account type is set before open(), so the list that opens is of carriers.
    CDSTransporteur->TypeCompte = QStringLiteral("Transporteurs");
    CDSTransporteur->UpdateBase = false; // the list is only read
    CDSTransporteur->open();

    eNomTransportRecherche = new QLineEdit;
    eNomTransportRecherche->setObjectName(QStringLiteral("eNomTransportRecherche"));
    eNomTransportRecherche->setPlaceholderText(QStringLiteral("Nom ou code du transporteur"));
    eNomTransportRecherche->setClearButtonEnabled(true);
    tTransporteur = new QTimer(this);
    tTransporteur->setObjectName(QStringLiteral("tTransporteur"));
    tTransporteur->setSingleShot(true);
    tTransporteur->setInterval(500);
    dbgTransporteurs = new platform::DataGrid;
    dbgTransporteurs->setObjectName(QStringLiteral("dbgTransporteurs"));
    dbgTransporteurs->setReadOnly(true);
    dbgTransporteurs->setRowSelect(true);
    dbgTransporteurs->setToolTip(QStringLiteral("Choisir le transporteur dans la liste"));
    dbgTransporteurs->setColumns({{"ID_COURANT", QStringLiteral("Compte"), 110},
                                  {"NOM", QStringLiteral("Nom"), 200},
                                  {"CODE_POSTAL", QStringLiteral("Code Postal"), 80},
                                  {"VILLE", QStringLiteral("Ville"), 150},
                                  {"TELECOPIE", QStringLiteral("Télécopie"), 110}});
    dbgTransporteurs->setDataSource(CDSTransporteur);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(eNomTransportRecherche);
    layout->addWidget(dbgTransporteurs, 1);

    // textEdited fires only for the user's own edits. Each key restarts the single-shot timer, so
    // typing "Trans" quickly gives one search, 500 ms after the "s".
    connect(eNomTransportRecherche, &QLineEdit::textEdited, tTransporteur, qOverload<>(&QTimer::start));
    connect(tTransporteur, &QTimer::timeout, this, [this] { Rechercher(); });
    connect(dbgTransporteurs, &QAbstractItemView::clicked, this, &CarrierPicker::carrierClicked);
    connect(dbgTransporteurs, &QAbstractItemView::doubleClicked, this, &CarrierPicker::carrierDoubleClicked);
}

void CarrierPicker::Rechercher()
{
    // Rechercher is public and can be called directly, so a timeout still pending must not run the
    // same search a second time.
    tTransporteur->stop();
    const QString text = eNomTransportRecherche->text();
    // With one or two characters, such as "DH", the list is emptied instead of filtered.
    // CopierDans then finds no carrier and returns false.
    if (text.size() < 3) {
        CDSTransporteur->emptyDataSet();
        return;
    }
    platform::runDataAction(
        [&] { CDSTransporteur->FiltreEntreprises(text, TTypeSqlEntreprises::fSelectByCpteOrNom); });
}

bool CarrierPicker::CopierDans(platform::RecordSet &target) const
{
    if (CDSTransporteur->isEmpty())
        return false;
    // An edit already open on the target is kept, so these fields join its other pending changes.
    if (!target.isEditing())
        target.edit();
    target.field("T_ID").setAsInt64(CDSTransporteur->field("ID_E").asInt64());
    // The name keeps its first 30 characters and the fax number its first 20. A 35-character name
    // loses its last 5.
    target.field("T_NOM").setAsString(CDSTransporteur->field("NOM").asString().left(30));
    target.field("T_TELECOPIE").setAsString(CDSTransporteur->field("TELECOPIE").asString().left(20));
    return true;
}
