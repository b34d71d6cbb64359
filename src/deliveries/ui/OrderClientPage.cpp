/*
 * Builds the "Clients" page of the order window from three data sets: the order, whose P_ columns
 * name the paying client; the client's details; and the client's documents. The constructor puts
 * the field grid and a side column with the logo and buttons in one row, with the documents frame
 * below. That frame stays hidden until the toggle button shows it. Showing it filters the
 * documents by the order's P_ID through a data action. Choosing another client is left to
 * onEditClient.
 */
#include "deliveries/ui/OrderClientPage.h"

#include "deliveries/ui/OrderFormParts.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/WindowParts.h"
#include "platform/recordset/RecordSet.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesDocuments.h"
#include "reference/TfrOLEBD.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using orderform::Edit;

// order_ and documents_ are kept because showDocuments reads the order's P_ID and filters the
// documents long after construction.
OrderClientPage::OrderClientPage(const platform::WindowBinder &binder, platform::RecordSet *order,
                                 TCDSEntreprises2012 *details, TcdsEntreprisesDocuments *documents)
    : order_(order), documents_(documents)
{
    auto *body = new QHBoxLayout;
    body->addLayout(buildFields(binder, details), 1);
    body->addLayout(buildSide(binder, details));
    // buildDocuments creates frDocumentsClients, so it must run before that frame is added to the
    // layout.
    buildDocuments(documents);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(frDocumentsClients, 1);
    layout->addStretch();
}

QLayout *OrderClientPage::buildFields(const platform::WindowBinder &binder, TCDSEntreprises2012 *details)
{
    auto *grid = new orderform::FieldGrid;
    // Name, address and category come from the order's P_ columns, while Siret and contact fields
    // come from the details set.
    grid->add(0, 0, QStringLiteral("Nom :"), Edit(binder, "P_NOM", order_, true), 2);
    grid->add(1, 0, QStringLiteral("Rue :"), Edit(binder, "P_RUE_1", order_, true), 2);
    grid->add(2, 0, QString(), Edit(binder, "P_RUE_2", order_, true), 2);
    grid->add(3, 0, QStringLiteral("Code Postal :"), Edit(binder, "P_CODE_POSTAL", order_, true));
    grid->add(3, 1, QStringLiteral("Ville :"), Edit(binder, "P_VILLE", order_, true));
    grid->add(4, 0, QStringLiteral("Pays :"), Edit(binder, "P_PAYS", order_, true));
    grid->add(4, 1, QStringLiteral("Catégorie :"), Edit(binder, "P_TYPE", order_, true));
    grid->add(5, 0, QStringLiteral("Compte :"), orderform::AccountEdit(binder, "P_ID_COURANT", order_));
    grid->add(5, 1, QStringLiteral("N° Siret :"), Edit(binder, "SIRET", details, true));
    grid->add(6, 0, QStringLiteral("Téléphone :"), Edit(binder, "TELEPHONE", details, true));
    grid->add(6, 1, QStringLiteral("Télécopie :"), Edit(binder, "TELECOPIE", details, true));
    grid->add(7, 0, QStringLiteral("E_Mail :"), Edit(binder, "E_MAIL", details, true), 2);
    grid->add(8, 0, QStringLiteral("Site Web :"), Edit(binder, "SITE_WEB", details, true), 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout *OrderClientPage::buildSide(const platform::WindowBinder &binder, TCDSEntreprises2012 *details)
{
    dbiLogoClient = binder.bind(new platform::DBImage, details);
    dbiLogoClient->setObjectName(QStringLiteral("dbiLogoClient"));
    dbiLogoClient->setDataField(QStringLiteral("LOGO"));
    dbiLogoClient->setReadOnly(true);
    dbiLogoClient->setFixedSize(120, 80);
    bClients = platform::button("bClients", QStringLiteral("Editer"));
    bClients->setToolTip(QStringLiteral("Choisir le client qui paie le transport"));
    connect(bClients, &QPushButton::clicked, this, [this] {
        if (onEditClient)
            onEditClient();
    });
    bDocumentsClients = platform::button("bDocumentsClients", QStringLiteral("Afficher les documents clients"));
    bDocumentsClients->setCheckable(true);
    // The button is checkable, so each toggle passes its new checked state to showDocuments. That
    // call shows or hides the frame and, on show, refreshes the filter.
    connect(bDocumentsClients, &QPushButton::toggled, this, [this](bool shown) { showDocuments(shown); });
    auto *side = new QVBoxLayout;
    side->addWidget(dbiLogoClient);
    side->addWidget(bClients);
    side->addWidget(bDocumentsClients);
    side->addStretch();
    return side;
}

void OrderClientPage::buildDocuments(TcdsEntreprisesDocuments *documents)
{
    frDocumentsClients = platform::named(new TfrOLEBD, "frDocumentsClients");
    frDocumentsClients->ChampBlob = QStringLiteral("DOCUMENT");
    frDocumentsClients->ChampLibelle = QStringLiteral("DESIGNATION");
    frDocumentsClients->Titre = QStringLiteral("Documents clients");
    frDocumentsClients->SetDatasetBlob(documents);
    // The frame starts hidden, so it first appears through the toggle, which also loads the
    // client's documents.
    frDocumentsClients->setVisible(false);
}

void OrderClientPage::showDocuments(bool shown)
{
    frDocumentsClients->setVisible(shown);
    // Filtering happens only on show and only when the order has a P_ID. With a null P_ID the
    // frame shows whatever the documents set already holds. Hiding leaves the filter as it was.
    if (shown && !order_->field("P_ID").isNull())
        platform::runDataAction([this] { documents_->FiltreByIDEntreprise(order_->field("P_ID").asInt64()); });
}
