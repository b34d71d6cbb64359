/*
 * The page binds two sets. Identity and contact fields such as SIRET, telephone, APE and the
 * invoice footer come from the company set; the billing fields prefixed "F_" come from the billing
 * set. Construction creates the controls first, then lays them out, and the registration fields go
 * on four tabs. load selects the company's billing row, or creates one from the company's address
 * when none exists. validate posts any pending billing edit. applyCategory shows the invoice
 * prefix only for "Sites".
 */
#include "reference/ui/CompanyBillingPage.h"

#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/WindowBinder.h"
#include "reference/TcdsEntreprisesFacturation.h"
#include "reference/ui/CompanyCityList.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::DBEdit;
using platform::RecordSet;

CompanyBillingPage::CompanyBillingPage(const platform::WindowBinder &binder, RecordSet *company,
                                       TcdsEntreprisesFacturation *billing, fb::Database *db)
    : CompanyPage("tsFacturation", company), billing_(billing)
{
    makeControls(binder, db);
    layOut();
}

void CompanyBillingPage::makeControls(const platform::WindowBinder &binder, fb::Database *db)
{
    RecordSet *f = billing_;
    RecordSet *c = company_;
    // SIRET is the company's, while SIREN is the billing row's.
    dbeFSiret = binder.field<DBEdit>("dbeFSiret", c, "SIRET");
    dbeFSiren = binder.field<DBEdit>("dbeFSiren", f, "F_SIREN");
    dbeFNom = binder.field<DBEdit>("dbeFNom", f, "F_NOM");
    dbeFRue1 = binder.field<DBEdit>("dbeFRue1", f, "F_RUE_1");
    dbeFRue2 = binder.field<DBEdit>("dbeFRue2", f, "F_RUE_2");
    dbeFCodePostal = binder.field<DBEdit>("dbeFCodePostal", f, "F_CODE_POSTAL");
    dbeFTelephone = binder.field<DBEdit>("dbeFTelephone", c, "TELEPHONE");
    dbeFTelecopie = binder.field<DBEdit>("dbeFTelecopie", c, "TELECOPIE");
    dbeFEcheance = binder.field<DBEdit>("dbeFEcheance", f, "F_ECHEANCE");
    dbeFEcheance->setToolTip(QStringLiteral("Marquez ici les condtions de règlements"));
    dbeFRcs = binder.field<DBEdit>("dbeFRcs", f, "F_RCS");
    dbeFCga = binder.field<DBEdit>("dbeFCga", f, "F_CGA");
    dbeFTva = binder.field<DBEdit>("dbeFTva", f, "F_TVA");
    dbeFTvaIntra = binder.field<DBEdit>("dbeFTvaIntra", f, "F_TVA_INTRACOMMUNAUTAIRE");
    dbprefixfact = binder.field<DBEdit>("dbprefixfact", f, "F_PREFIXE");
    dbeApe = binder.field<DBEdit>("dbeApe", c, "APE");
    DBcbFVille = binder.field<platform::DBComboBox>("DBcbFVille", f, "F_VILLE");
    new CompanyCityList(DBcbFVille, c, db); // the towns of the company's own postal code
    DBcbFPays = binder.field<platform::DBComboBox>("DBcbFPays", f, "F_PAYS");
    dbmPiedFacture = binder.field<platform::DBMemo>("dbmPiedFacture", c, "PIED_FACTURE");
    lprefixefact = binder.named(new QLabel(QStringLiteral("Prefixe n° de facture :")), "lprefixefact");
    bValidefacturation =
        binder.named(new QPushButton(QStringLiteral("Validez les informations de facturation")), "bValidefacturation");
    connect(bValidefacturation, &QPushButton::clicked, this, &CompanyBillingPage::validate);
    // The tabs are built after the controls, because makeRegistrationTabs places controls that
    // already exist.
    pgFacturation = makeRegistrationTabs();
}

QTabWidget *CompanyBillingPage::makeRegistrationTabs()
{
    auto *tabs = platform::WindowBinder::named(new QTabWidget, "pgFacturation");
    auto *rcs = new QWidget;
    auto *rcsForm = new QFormLayout(rcs);
    rcsForm->addRow(QStringLiteral("RCS :"), dbeFRcs);
    rcsForm->addRow(QStringLiteral("CGA :"), dbeFCga);
    rcsForm->addRow(QStringLiteral("N° de TVA :"), dbeFTva);
    auto *intra = new QWidget;
    auto *intraForm = new QFormLayout(intra);
    intraForm->addRow(QStringLiteral("N° de TVA Intacommunautaire :"), dbeFTvaIntra);
    // The prefix row is given its label widget, so applyCategory can hide the label together with
    // its field.
    intraForm->addRow(lprefixefact, dbprefixfact);
    auto *pied = new QWidget;
    (new QVBoxLayout(pied))->addWidget(dbmPiedFacture);
    auto *ape = new QWidget;
    auto *apeForm = new QFormLayout(ape);
    apeForm->addRow(QStringLiteral("Code APE :"), dbeApe);
    tabs->addTab(rcs, QStringLiteral("RCS-CGA-TVA"));
    tabs->addTab(intra, QStringLiteral("TVA intra- Prefixe Facture"));
    tabs->addTab(pied, QStringLiteral("Pied de facture"));
    tabs->addTab(ape, QStringLiteral("Code APE"));
    return tabs;
}

void CompanyBillingPage::layOut()
{
    auto *identity = new QFormLayout;
    identity->addRow(QStringLiteral("N° Siret"), dbeFSiret);
    identity->addRow(QStringLiteral("N° Siren"), dbeFSiren);
    identity->addRow(QStringLiteral("Nom"), dbeFNom);
    identity->addRow(QStringLiteral("Rue"), dbeFRue1);
    identity->addRow(QString(), dbeFRue2);
    identity->addRow(QStringLiteral("Code Postal"), dbeFCodePostal);
    auto *contact = new QFormLayout;
    contact->addRow(QStringLiteral("Ville"), DBcbFVille);
    contact->addRow(QStringLiteral("Pays"), DBcbFPays);
    contact->addRow(QStringLiteral("Téléphone"), dbeFTelephone);
    contact->addRow(QStringLiteral("Télécopie"), dbeFTelecopie);
    contact->addRow(QStringLiteral("Echéance"), dbeFEcheance);
    auto *fields = new QHBoxLayout;
    fields->addLayout(identity, 1);
    fields->addSpacing(12);
    fields->addLayout(contact, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(pgFacturation, 1);
    layout->addWidget(bValidefacturation, 0, Qt::AlignRight);
}

void CompanyBillingPage::applyCategory(const QString &category)
{
    // Only the exact text "Sites" shows the prefix; every other category hides it.
    const bool sites = category == QLatin1String("Sites");
    lprefixefact->setVisible(sites);
    dbprefixfact->setVisible(sites);
}

// A company without billing data gets a row made from its own address.
void CompanyBillingPage::load(qint64 companyId)
{
    const RecordSet &c = *company_;
    TcdsEntreprisesFacturation &f = *billing_;
    // The Enable guard turns the controls back on at every exit: the early return, the end after
    // the post or cancel, and an exception.
    f.disableControls();
    struct Enable {
        RecordSet &set;
        ~Enable() { set.enableControls(); }
    } enable{f};
    // A billing row that already exists is left as it is.
    f.SelectByEntreprise(companyId);
    if (!f.isEmpty())
        return;
    f.append();
    f.field(QStringLiteral("ID_ENTREPRISE")).setAsInt64(companyId);
    // Each address field N of the company goes to the billing field "F_" + N.
    for (const QString &name : addressFields())
        f.field("F_" + name).setValue(c.field(name).value());
    // A refused post is cancelled, so the billing set is not left in insert mode.
    if (!f.post())
        f.cancel();
}

void CompanyBillingPage::validate()
{
    // When the billing set is not in edit mode, the button does nothing; the post's result is not
    // checked here.
    if (billing_->isEditing())
        platform::runDataAction([this] { billing_->post(); });
}
