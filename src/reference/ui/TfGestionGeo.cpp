/*
 * Builds the postal code window: a search field, a navigator and a grid over one TCDSCodePostal0
 * dataset, with edit fields for the current row below. The dataset opens empty in the constructor,
 * and each search through eCodePostalChange refills it. The grid, the navigator and every edit
 * field follow that dataset because each one is bound to CDSCodePostal01.
 */
#include "reference/ui/TfGestionGeo.h"

#include "db/TCDSCodePostal0.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "session/ui/WindowRegistry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using platform::DataColumn;

// Registers the window with the window registry under the id "gestion-villes", with single set;
// the create lambda ignores its argument map.
CADRELLE_WINDOW(gestion_villes, {.id = "gestion-villes",
                                 .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                     return new TfGestionGeo(context);
                                 },
                                 .single = true})

TfGestionGeo::TfGestionGeo(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), CDSCodePostal01(store(new TCDSCodePostal0(this), "CDSCodePostal01", PendingEdit::Post))
{
    setObjectName("TfGestionGeo");
    setWindowTitle(QStringLiteral("Gestion des villes"));
    CDSCodePostal01->SetUIBdbConnected(false);
    buildControls();
    // The dataset is opened only after buildControls, so the bound grid and edits find an open
    // dataset that has no rows until the first search.
    platform::runDataAction([this] { CDSCodePostal01->openEmpty(); }); // a search fills the grid
    resize(765, 500);
}

void TfGestionGeo::buildControls()
{
    eCodePostal = named(new QLineEdit, "eCodePostal");
    eCodePostal->setPlaceholderText(QStringLiteral("Recherche par Code Postal"));
    eCodePostal->setToolTip(QStringLiteral("Recherche par Code Postal"));
    eCodePostal->setClearButtonEnabled(true);
    // Every change of the text goes through eCodePostalChange, including the clear button.
    // Clearing gives empty text, which the length check ignores, so the last results stay in the
    // grid.
    connect(eCodePostal, &QLineEdit::textChanged, this, [this](const QString &text) { eCodePostalChange(text); });

    DBNavigator1 = bind(named(new platform::DataNavigator, "DBNavigator1"), CDSCodePostal01);
    // Ten buttons are listed one by one; they act on CDSCodePostal01 because of the bind above.
    DBNavigator1->setVisibleButtons({platform::DataNavigator::First, platform::DataNavigator::Prior,
                                     platform::DataNavigator::Next, platform::DataNavigator::Last,
                                     platform::DataNavigator::Insert, platform::DataNavigator::Delete,
                                     platform::DataNavigator::Edit, platform::DataNavigator::Post,
                                     platform::DataNavigator::Cancel, platform::DataNavigator::Refresh});

    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    // CODEREGION has no grid column; it is shown only in dbeCodeRegion.
    DBGrid1->setColumns({DataColumn("CODEPOSTAL", "CODEPOSTAL", 90), DataColumn("VILLE", "VILLE", 200),
                         DataColumn("PAYS", "PAYS", 80), DataColumn("CODEINSEE", "CODEINSEE", 80),
                         DataColumn("LATITUDE", "LATITUDE", 80), DataColumn("LONGITUDE", "LONGITUDE", 80),
                         DataColumn("REGION", "REGION", 180)});
    bind(DBGrid1, CDSCodePostal01);

    // Each field editor is created, named so it can be looked up, bound to CDSCodePostal01 and
    // tied to one dataset field. The field name is converted from a Latin-1 literal.
    auto edit = [this](const char *name, const char *field) {
        auto *e = bind(named(new platform::DBEdit, name), CDSCodePostal01);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };
    dbeVille = edit("dbeVille", "VILLE");
    dbeCodePostal = edit("dbeCodePostal", "CODEPOSTAL");
    dbeCodeInsee = edit("dbeCodeInsee", "CODEINSEE");
    dbeCodeRegion = edit("dbeCodeRegion", "CODEREGION");
    dbeLatitude = edit("dbeLatitude", "LATITUDE");
    dbeLongitude = edit("dbeLongitude", "LONGITUDE");
    dbePays = edit("dbePays", "PAYS");
    dbeRegion = edit("dbeRegion", "REGION");

    auto *panel = new QGroupBox;
    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Ville"), dbeVille);
    left->addRow(QStringLiteral("Code Postal"), dbeCodePostal);
    left->addRow(QStringLiteral("Code Insee"), dbeCodeInsee);
    left->addRow(QStringLiteral("Code région"), dbeCodeRegion);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("Lattitude"), dbeLatitude);
    right->addRow(QStringLiteral("Longitude"), dbeLongitude);
    right->addRow(QStringLiteral("Pays"), dbePays);
    right->addRow(QStringLiteral("Region"), dbeRegion);
    // The two form columns share the width equally, with stretch 1 each and 12 pixels between
    // them.
    auto *fields = new QHBoxLayout(panel);
    fields->addLayout(left, 1);
    fields->addSpacing(12);
    fields->addLayout(right, 1);

    auto *tools = new QHBoxLayout;
    tools->addWidget(eCodePostal, 1);
    tools->addWidget(DBNavigator1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    // Only the grid takes extra height; the search bar and the field panel keep their natural
    // height.
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(panel);
}

// From the third character on, each change searches anew; one or two characters leave the grid as it is.
void TfGestionGeo::eCodePostalChange(const QString &text)
{
    // Example: "13" returns here, "130" runs SearchDataByCodePostal with "130", and typing on to
    // "1300" runs it again.
    if (text.size() <= 2)
        return;
    platform::runDataAction([this, text] { CDSCodePostal01->SearchDataByCodePostal(text); });
}
