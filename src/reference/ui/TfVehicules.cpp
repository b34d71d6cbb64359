/*
 * Builds the vehicles window. A navigator with all buttons and a grid of name, registration, make
 * and model both work over one TCDSVehicules dataset, beside a read-only photo of the current row.
 * Every control is bound before the dataset opens, newest first, at the end of the constructor.
 */
#include "reference/ui/TfVehicules.h"

#include "platform/dataware/DBImage.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "reference/TCDSVehicules.h"
#include "session/ui/WindowRegistry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CADRELLE_WINDOW(vehicules, {.id = "vehicules",
                            .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                return new TfVehicules(context);
                            },
                            .single = true})

TfVehicules::TfVehicules(const WorkContext &context, QWidget *parent) : EditWindow(context, parent)
{
    // The window object is deleted once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Véhicules"));
    CDSVehicules1 = store(new TCDSVehicules(this), "CDSVehicules1", PendingEdit::Post);

    DBNavigator1 = editBar(CDSVehicules1, "DBNavigator1", platform::DataNavigator::allButtons());
    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    DBGrid1->setColumns({{"NOM", "NOM", 180},
                         {"IMMATRICULATION", "IMMATRICULATION", 130},
                         {"MARQUE", "MARQUE", 130},
                         {"MODELE", "MODELE", 140}});
    bind(DBGrid1, CDSVehicules1);
    DBImage1 = named(new platform::DBImage, "DBImage1");
    bind(DBImage1, CDSVehicules1);
    DBImage1->setDataField(QStringLiteral("PHOTO"));
    // The photo is shown unstretched in a fixed column 200 pixels wide, and setReadOnly keeps it
    // from being changed here.
    DBImage1->setStretch(false);
    DBImage1->setReadOnly(true);
    DBImage1->setFixedWidth(200);

    auto *bar = new QHBoxLayout;
    bar->addWidget(DBNavigator1);
    bar->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(DBGrid1, 1);
    body->addWidget(DBImage1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    // Opening comes last, so the bound grid, navigator and image already exist when the first rows
    // arrive.
    platform::runDataAction([this] { CDSVehicules1->OpenNewestFirst(); });
}
