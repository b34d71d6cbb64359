/*
 * The page builds its controls in a fixed order: makeTaxFields and makeOtherControls create them
 * and bind them through the binder, then layOut places them, so layOut needs every control pointer
 * already set. The tax fields, the price model and the taxes bar are bound to the carriers set,
 * the favourite combo to the company set, and the grid with its bar to the regions set. load
 * reselects both carrier sets for one company id. applyCategory rebuilds the favourite choices
 * when the category differs.
 */
#include "reference/ui/CarrierPricingPage.h"

#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowBinder.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

using platform::DataColumn;
using platform::DataNavigator;
using platform::DBEdit;

namespace
{

// A field, the sign between, and its second field when it has one ("%", "/").
QHBoxLayout *pair(QWidget *a, const char *between, QWidget *b)
{
    auto *l = new QHBoxLayout;
    // Zero margins keep the pair lined up with the single fields in the form rows.
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    l->addWidget(new QLabel(QLatin1String(between)));
    // With a null second widget the row holds only the field and its sign, as with the fuel
    // surcharge "%".
    if (b)
        l->addWidget(b);
    return l;
}

} // namespace

CarrierPricingPage::CarrierPricingPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                                       TcdsTransporteurs *carriers, TcdsTransporteursRegions *regions,
                                       const QStringList &models)
    : CompanyPage("tsTaxes", company), carriers_(carriers),
      regions_(regions), favoris_{QStringLiteral("oui"), QStringLiteral("non")}
{
    makeTaxFields(binder);
    makeOtherControls(binder, models);
    layOut();
}

void CarrierPricingPage::makeTaxFields(const platform::WindowBinder &binder)
{
    platform::RecordSet *t = carriers_;
    dbeTimbre = binder.field<DBEdit>("dbeTimbre", t, "T_TIMBRE");
    dbeMajoCarburant = binder.field<DBEdit>("dbeMajoCarburant", t, "T_MAJO_CARBURANT");
    dbeCRemboursementFixe = binder.field<DBEdit>("dbeCRemboursementFixe", t, "T_C_REMBOURSEMENT_FIXE");
    dbeCRemboursementVariable = binder.field<DBEdit>("dbeCRemboursementVariable", t, "T_C_REMBOURSEMENT_VARIABLE");
    dbeCRemboursementFraction = binder.field<DBEdit>("dbeCRemboursementFraction", t, "T_C_REMBOURSEMENT_FRACTION");
    dbePortDu = binder.field<DBEdit>("dbePortDu", t, "T_PORT_DU");
    dbeDomicile = binder.field<DBEdit>("dbeDomicile", t, "T_DOMICILE");
    dbeAssurance = binder.field<DBEdit>("dbeAssurance", t, "T_ASSURANCE");
    dbeAssuranceFraction = binder.field<DBEdit>("dbeAssuranceFraction", t, "T_ASSURANCE_FRACTION");
    dbeRegionParisienne = binder.field<DBEdit>("dbeRegionParisienne", t, "T_REGION_PARISIENNE");
    dbeAugmentation = binder.field<DBEdit>("dbeAugmentation", t, "T_AUGMENTATION");
    dbeSoldeEuropal = binder.field<DBEdit>("dbeSoldeEuropal", t, "EUROPAL_SOLDE");
}

void CarrierPricingPage::makeOtherControls(const platform::WindowBinder &binder, const QStringList &models)
{
    DBcbModeleTarifs = binder.field<platform::DBComboBox>("DBcbModeleTarifs", carriers_, "T_MODELE");
    // The price-model combo offers only the model names the host passes in.
    DBcbModeleTarifs->addItems(models);
    dbCBFavori = binder.field<platform::DBComboBox>("dbCBFavori", company_, "FAVORI");
    dbCBFavori->setFixedList(true);
    DBnTaxes = binder.bind(binder.named(new DataNavigator, "DBnTaxes"), carriers_);
    // The taxes bar has only post and cancel: the carrier row is the one load selects, and no
    // buttons for moving between rows are offered.
    DBnTaxes->setVisibleButtons({DataNavigator::Post, DataNavigator::Cancel});
    dbgRegions = binder.named(new platform::DataGrid, "dbgRegions");
    dbgRegions->setColumns({DataColumn("DEP", "DEP", 50), DataColumn("DEPARTEMENT", "DEPARTEMENT", 150)});
    binder.bind(dbgRegions, regions_);
    // The regions bar has every button, because the Paris-ring departments are a list the user
    // moves through, adds to and deletes from.
    DBnRegions =
        binder.editBar(regions_, "DBnRegions",
                       {DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last,
                        DataNavigator::Insert, DataNavigator::Delete, DataNavigator::Post, DataNavigator::Cancel});
}

void CarrierPricingPage::layOut()
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Timbre :"), dbeTimbre);
    form->addRow(QStringLiteral("Majoration carburant :"), pair(dbeMajoCarburant, "%", nullptr));
    form->addRow(QStringLiteral("Taxe Contre Remboursement :"), dbeCRemboursementFixe);
    form->addRow(QStringLiteral("Remboursement :"), pair(dbeCRemboursementVariable, "/", dbeCRemboursementFraction));
    form->addRow(QStringLiteral("Taxe Port Dû :"), dbePortDu);
    form->addRow(QStringLiteral("Taxe d'enlèvement hors domicile :"), dbeDomicile);
    form->addRow(QStringLiteral("Taxe assurance  : "), pair(dbeAssurance, "/", dbeAssuranceFraction));
    form->addRow(QStringLiteral("Taxe region Parisienne : "), dbeRegionParisienne);
    form->addRow(QStringLiteral("Augmentation :"), dbeAugmentation);
    form->addRow(QStringLiteral("Modèle de  Tarif:"), DBcbModeleTarifs);
    form->addRow(QStringLiteral("Favori :"), dbCBFavori);
    form->addRow(QStringLiteral("Solde initial europalettes :"), dbeSoldeEuropal);
    auto *taxesButtons = new QHBoxLayout;
    taxesButtons->addWidget(DBnTaxes);
    taxesButtons->addStretch(1);
    // The empty label places the taxes bar under the field column of the form.
    form->addRow(QString(), taxesButtons);
    auto *regions = new QGroupBox(QStringLiteral("Couronne Parisienne :"));
    auto *regionsLayout = new QVBoxLayout(regions);
    regionsLayout->addWidget(DBnRegions, 0, Qt::AlignLeft);
    regionsLayout->addWidget(dbgRegions, 1);
    auto *layout = new QHBoxLayout(this);
    // The form and the regions group share the width 3 to 2.
    layout->addLayout(form, 3);
    layout->addSpacing(12);
    layout->addWidget(regions, 2);
}

void CarrierPricingPage::load(qint64 companyId)
{
    // Both sets are selected for the same company; neither call's result is checked here.
    carriers_->selectTransporteurByIdEntreprises(int(companyId));
    regions_->SelectTransportRegionaleByIdEntreprise(int(companyId));
}

void CarrierPricingPage::applyCategory(const QString &category)
{
    // Example: "Transporteurs" gives oui, non, Principal; any other category gives only oui, non.
    QStringList favoris{QStringLiteral("oui"), QStringLiteral("non")};
    if (category == QLatin1String("Transporteurs"))
        favoris << QStringLiteral("Principal");
    // The combo is refilled only when the list changes or is still empty.
    if (favoris == favoris_ && dbCBFavori->count() > 0)
        return;
    favoris_ = favoris;
    // Signals are blocked so that clearing and refilling the combo sends no change notices while
    // it is rebuilt.
    const QSignalBlocker block(dbCBFavori);
    dbCBFavori->clear();
    dbCBFavori->addItems(favoris_);
    const platform::RecordSet &c = *company_;
    // The selection is read again from the record's FAVORI. findText gives -1 for a value missing
    // from the new list, such as "Principal" after leaving "Transporteurs", and -1 is also used
    // when the company set is inactive or empty.
    dbCBFavori->setCurrentIndex(c.isActive() && !c.isEmpty() ? dbCBFavori->findText(c.field("FAVORI").asString()) : -1);
}
