/*
 * Builds one place page of the order window: a grid of edits bound to the order's columns, beside
 * an "Editer" button. Every column name is the prefix joined to a fixed suffix, so "R_" gives
 * R_NOM, R_VILLE and so on. The constructor lays out the fields from buildFields, then the button.
 * Clicking the button runs onEdit when the owner has set it, so choosing the address is done
 * outside the page.
 */
#include "deliveries/ui/OrderAddressPage.h"

#include "deliveries/ui/OrderFormParts.h"
#include "platform/dataware/WindowParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using orderform::Edit;

OrderAddressPage::OrderAddressPage(const platform::WindowBinder &binder, platform::RecordSet *order,
                                   const QString &prefix, const QString &nameCaption, const char *editName)
{
    QLayout *fields = buildFields(binder, order, prefix, nameCaption);
    bEditer = platform::button(editName, QStringLiteral("Editer"));
    // Only the exact prefix "R_" gets the pickup tooltip; any other prefix, "L_" included, gets
    // the delivery one.
    bEditer->setToolTip(prefix == QLatin1String("R_") ? QStringLiteral("Choisir l'adresse de ramasse")
                                                      : QStringLiteral("Choisir l'adresse de livraison"));
    // onEdit is read at click time, so it may be assigned after construction; while it is empty
    // the click does nothing.
    connect(bEditer, &QPushButton::clicked, this, [this] {
        if (onEdit)
            onEdit();
    });
    auto *side = new QVBoxLayout;
    side->addWidget(bEditer);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    // Stretch 1 gives the field grid the spare width while the button column keeps its natural
    // size.
    layout->addLayout(fields, 1);
    layout->addLayout(side);
}

QLayout *OrderAddressPage::buildFields(const platform::WindowBinder &binder, platform::RecordSet *order,
                                       const QString &p, const QString &nameCaption)
{
    auto *grid = new orderform::FieldGrid;
    grid->add(0, 0, nameCaption + QStringLiteral(" :"), Edit(binder, p + "NOM", order), 2);
    grid->add(1, 0, QStringLiteral("Rue :"), Edit(binder, p + "RUE_1", order), 2);
    grid->add(2, 0, QString(), Edit(binder, p + "RUE_2", order), 2);
    grid->add(3, 0, QStringLiteral("Code Postal :"), Edit(binder, p + "CODE_POSTAL", order));
    grid->add(3, 1, QStringLiteral("Ville :"), Edit(binder, p + "VILLE", order));
    grid->add(4, 0, QStringLiteral("Pays :"), Edit(binder, p + "PAYS", order));
    grid->add(4, 1, QStringLiteral("Compte :"),
              orderform::Row({Edit(binder, p + "TYPE", order, true), orderform::AccountEdit(binder, p + "ID_COURANT", order)},
                             1));
    grid->add(5, 0, QStringLiteral("Téléphone :"), Edit(binder, p + "TELEPHONE", order));
    grid->add(5, 1, QStringLiteral("Télécopie :"), Edit(binder, p + "TELECOPIE", order));
    grid->add(6, 0, QStringLiteral("E_Mail :"), Edit(binder, p + "EMAIL", order), 2);
    grid->add(7, 0, QStringLiteral("Horaires :"), Edit(binder, p + "HORAIRES", order), 2);
    grid->add(8, 0, QStringLiteral("Infos :"), Edit(binder, p + "INFOS_1", order), 2);
    grid->add(9, 0, QString(), Edit(binder, p + "INFOS_2", order), 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}
