/*
 * Builds the carrier page of the order window from two group boxes side by side. On the left is a
 * fixed-width form whose edits are bound, through the window binder, to fields of the order record
 * set. On the right is a carrier picker that reads from the database. The page only forwards the
 * picker's click to the `onCarrierClicked` callback, so clicks do nothing until the owner sets
 * that callback.
 */
#include "deliveries/ui/OrderTransportPage.h"

#include "deliveries/ui/CarrierPicker.h"
#include "deliveries/ui/OrderFormParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using orderform::Edit;

OrderTransportPage::OrderTransportPage(const platform::WindowBinder &binder, platform::RecordSet *order,
                                       fb::Database *database)
{
    QWidget *chosen = buildChosen(binder, order);
    auto *choose = new QGroupBox(QStringLiteral("Choisir transporteur"));
    carriers = new CarrierPicker(database, choose);
    carriers->setObjectName(QStringLiteral("carriers"));
    auto *chooseLayout = new QVBoxLayout(choose);
    chooseLayout->addWidget(carriers);
    // The callback is looked up at click time, so the owner may set or replace `onCarrierClicked`
    // after construction.
    connect(carriers, &CarrierPicker::carrierClicked, this, [this] {
        if (onCarrierClicked)
            onCarrierClicked();
    });
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(chosen);
    // The stretch factor of 1 gives every spare width to the carrier list, while the form on the
    // left keeps the fixed width set in `buildChosen`.
    layout->addWidget(choose, 1);
}

QWidget *OrderTransportPage::buildChosen(const platform::WindowBinder &binder, platform::RecordSet *order)
{
    auto *chosen = new QGroupBox(QStringLiteral("Transporteur chosi"));
    auto *grid = new orderform::FieldGrid(chosen);
    grid->add(0, 0, QStringLiteral("ID Transporteur"), Edit(binder, "T_ID", order, true));
    grid->add(1, 0, QStringLiteral("Nom Transporteur"), Edit(binder, "T_NOM", order, true));
    grid->add(2, 0, QStringLiteral("Télécopie"), Edit(binder, "T_TELECOPIE", order));
    grid->add(3, 0, QStringLiteral("Numéro de récépicé"), Edit(binder, "T_NUMERO_RECEPICE", order));
    // the partner's own number, once the order was transmitted ("Ordre TCP")
    grid->add(4, 0, QStringLiteral("N° partenaire"), Edit(binder, "S_ID_PARTENAIRE", order, true));
    // Rows 0 to 4 hold the fields; stretching the empty row 5 keeps them packed at the top of the
    // box when the page is taller than the form.
    grid->setRowStretch(5, 1);
    chosen->setFixedWidth(330);
    return chosen;
}
