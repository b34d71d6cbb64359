/*
 * Builds the invoice window's three tabs, each a page of edits bound to the invoice record set:
 * the client's identity, the billing address and registration numbers, and the payment terms with
 * their dates. The pages only display and edit fields. Their two buttons hold no logic and call
 * onClient and onAjouterEnTetes when the window has set them.
 */
#include "operations/ui/InvoiceTabs.h"

#include "operations/TcdsFactures.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/WindowParts.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using platform::named;

namespace
{

// A remark under or beside a field, in italics.
QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    // Long remarks wrap so they fit the field column.
    label->setWordWrap(true);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

} // namespace

InvoiceTabs::InvoiceTabs(const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    setObjectName(QStringLiteral("pcFacture"));
    addTab(clientPage(binder, invoices), QStringLiteral("Client"));
    addTab(billingPage(binder, invoices), QStringLiteral("Facturation"));
    addTab(termsPage(binder, invoices), QStringLiteral("Plus de détails de facturations"));
    // The client page is the one shown first.
    setCurrentIndex(0);
}

QWidget *InvoiceTabs::clientPage(const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    auto *page = named(new QWidget, "tsClient");
    auto *form = new QFormLayout(page);
    // The last row edits F_SIREN, a billing-side field, on the client page.
    binder.addFieldRows(form, invoices,
                        {{"Nom :", "dbeC_NOM", "C_NOM"},
                         {"Adresse :", "dbeC_RUE_1", "C_RUE_1"},
                         {"", "dbeC_RUE_2", "C_RUE_2"},
                         {"Code postal :", "dbeC_CODE_POSTAL", "C_CODE_POSTAL"},
                         {"Ville :", "dbeC_VILLE", "C_VILLE"},
                         {"Pays :", "dbeC_PAYS", "C_PAYS"},
                         {"Siret :", "dbeC_SIRET", "C_SIRET"},
                         {"Siren :", "dbeF_SIREN", "F_SIREN"}});
    auto *bClient = named(new QPushButton(QStringLiteral("Client")), "bClient");
    connect(bClient, &QPushButton::clicked, this, [this] {
        if (onClient)
            onClient();
    });
    // The empty caption puts the button under the field column.
    form->addRow(QString(), bClient);
    return page;
}

QWidget *InvoiceTabs::billingPage(const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    auto *page = named(new QWidget, "tsFacturation");
    // These are the client picker's billing fields, except that RCS and the payment conditions
    // replace Siren and the due-date code.
    binder.addFieldRows(new QFormLayout(page), invoices,
                        {{"Nom :", "dbeF_NOM", "F_NOM"},
                         {"Adresse :", "dbeF_RUE_1", "F_RUE_1"},
                         {"", "dbeF_RUE_2", "F_RUE_2"},
                         {"Code postal :", "dbeF_CODE_POSTAL", "F_CODE_POSTAL"},
                         {"Ville :", "dbeF_VILLE", "F_VILLE"},
                         {"Pays :", "dbeF_PAYS", "F_PAYS"},
                         {"RCS :", "dbeF_RCS", "F_RCS"},
                         {"N° de TVA Intacommunautaire :", "dbeF_TVA_INTRACOMMUNAUTAIRE", "F_TVA_INTRACOMMUNAUTAIRE"},
                         {"Conditions de paiement :", "dbeF_CGA", "F_CGA"}});
    return page;
}

QWidget *InvoiceTabs::termsPage(const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    auto *page = named(new QWidget, "tsPlusDeDetails");
    auto *grid = new QGridLayout(page);
    // Each call creates and binds a new picker. The lambda captures binder and invoices by
    // reference and is only used while this function runs.
    auto picker = [&](const char *name, const char *field) {
        return binder.bindField(named(new TwmzDBDateTimePicker, name), invoices, field);
    };
    grid->addWidget(platform::caption(QStringLiteral("Code échéance :")), 0, 0);
    grid->addWidget(binder.bindField(named(new platform::DBEdit, "dbeF_ECHEANCE"), invoices, "F_ECHEANCE"), 0, 1);
    // Captions sit in column 0 and fields in column 1; each note goes on the row below its field,
    // in the same column.
    grid->addWidget(note(QStringLiteral(
                        "(50 caractères pour définir  le mode de réglement ( ex: Traite à 30 jours fin de mois) )")),
                    1, 1);
    grid->addWidget(platform::caption(QStringLiteral("Terme :")), 2, 0);
    grid->addWidget(picker("dbdtpTerme", "F_TERME"), 2, 1);
    grid->addWidget(note(QStringLiteral("(Dernier jour  pour le paiement de la facture)")), 3, 1);
    grid->addWidget(platform::caption(QStringLiteral("Date de réglement :")), 4, 0);
    // The payment date and its "(réelle)" note share row 4, and the stretch keeps the picker at
    // its own width.
    auto *paid = new QHBoxLayout;
    paid->addWidget(picker("dbdtpDateReglement", "F_DATE_REGLEMENT"));
    paid->addWidget(note(QStringLiteral("(réelle)")));
    paid->addStretch();
    grid->addLayout(paid, 4, 1);
    auto *bAjouterEnTetes = named(new QPushButton(QStringLiteral("Ajouter nos en-têtes")), "bAjouterEnTetes");
    bAjouterEnTetes->setToolTip(QStringLiteral("A utiliser si la facture n'a pas valoriser nos en-têtes"));
    connect(bAjouterEnTetes, &QPushButton::clicked, this, [this] {
        if (onAjouterEnTetes)
            onAjouterEnTetes();
    });
    grid->addWidget(bAjouterEnTetes, 5, 1, Qt::AlignLeft);
    // Row 6 takes the spare height, keeping rows 0 to 5 at the top of the page.
    grid->setRowStretch(6, 1);
    return page;
}
