/*
 * Builds the invoice window's header row over the invoice record set. It holds bound edits for the
 * number, type, creation date and own number, the hidden own-number button with its prefixing
 * action, the validate button and a navigator. The buttons hold no logic of their own; they call
 * onPrefixer and onValider when the window has set them. Fields and buttons must be built before
 * layOut(), which places the widgets those steps stored in members.
 */
#include "operations/ui/InvoiceHeader.h"

#include "operations/TcdsFactures.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/WindowBinder.h"
#include "platform/dataware/WindowParts.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using platform::named;

InvoiceHeader::InvoiceHeader(const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    buildFields(binder, invoices);
    buildButtons();
    DBNavigator1 = named(new platform::DataNavigator, "DBNavigator1");
    // These eight buttons are the only ones the navigator shows.
    DBNavigator1->setVisibleButtons({platform::DataNavigator::First, platform::DataNavigator::Prior,
                                     platform::DataNavigator::Next, platform::DataNavigator::Last,
                                     platform::DataNavigator::Insert, platform::DataNavigator::Delete,
                                     platform::DataNavigator::Post, platform::DataNavigator::Cancel});
    // Insert appends the new invoice instead of placing it at the cursor.
    DBNavigator1->setInsertAppends(true);
    binder.bind(DBNavigator1, invoices);
    layOut();
}

void InvoiceHeader::buildFields(const platform::WindowBinder &binder, TcdsFactures *invoices)
{
    dbeID = binder.bindField(named(new platform::DBEdit, "dbeID"), invoices, "ID");
    dbeID->setMaximumWidth(80);
    // The number is bound but read-only: it is shown here, never typed.
    dbeID->setReadOnly(true);
    dbcbType = named(new platform::DBComboBox, "dbcbType");
    dbcbType->addItems(
        {QStringLiteral("Facture"), QStringLiteral("Facture d'avoir"), QStringLiteral("Facture Transport")});
    // The type can only be one of these three entries, stored in F_TYPE.
    dbcbType->setFixedList(true);
    binder.bindField(dbcbType, invoices, "F_TYPE");
    dbdtpDateCreation =
        binder.bindField(named(new TwmzDBDateTimePicker, "dbdtpDateCreation"), invoices, "F_DATECREATION");
    dbdtpDateCreation->setToolTip(QStringLiteral("format jj/mm/aaaa"));
    // F_ID holds the invoice's own number, separate from the ID shown before it.
    dbeNoFactPerso = binder.bindField(named(new platform::DBEdit, "dbeNoFactPerso"), invoices, "F_ID");
    dbeNoFactPerso->setMaximumWidth(160);
    dbeNoFactPerso->setToolTip(QStringLiteral("Numéro de facture personalisée"));
}

void InvoiceHeader::buildButtons()
{
    aPrefixageFacture = named(new QAction(QStringLiteral("Préfixage Facture"), this), "aPrefixageFacture");
    connect(aPrefixageFacture, &QAction::triggered, this, [this] {
        // Both callbacks are optional; when one is unset, its control does nothing.
        if (onPrefixer)
            onPrefixer();
    });
    bNoPerso = named(new QToolButton, "bNoPerso");
    bNoPerso->setText(QStringLiteral("n° perso"));
    auto *menu = new QMenu(bNoPerso);
    menu->addAction(aPrefixageFacture);
    bNoPerso->setMenu(menu);
    // The menu opens on a plain click. The button starts hidden, so prefixing can only be reached
    // once something shows it.
    bNoPerso->setPopupMode(QToolButton::InstantPopup);
    bNoPerso->setVisible(false);
    bValiderFacture = named(new QPushButton(QStringLiteral("Valider la facture")), "bValiderFacture");
    connect(bValiderFacture, &QPushButton::clicked, this, [this] {
        if (onValider)
            onValider();
    });
}

void InvoiceHeader::layOut()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, QWidget *> fields[] = {{"Facture n°", dbeID},
                                                         {"Type :", dbcbType},
                                                         {"Date de création :", dbdtpDateCreation},
                                                         {"N° perso :", dbeNoFactPerso}};
    for (const auto &[text, field] : fields) {
        // Spacing goes before every caption but the first, so the row starts flush with the
        // number's caption.
        if (field != dbeID)
            row->addSpacing(8);
        row->addWidget(platform::caption(QString::fromUtf8(text)));
        row->addWidget(field);
    }
    row->addWidget(bNoPerso);
    row->addWidget(bValiderFacture);
    // The stretch pushes the navigator to the far right.
    row->addStretch();
    row->addWidget(DBNavigator1);
}
