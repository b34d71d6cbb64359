/*
 * Supplies the shared record set for the data-aware control tests. clients() declares the fields,
 * then appends and posts one record per ClientRow, four by default, and returns the set already
 * open.
 */
#pragma once

#include "platform/recordset/RecordSet.h"

#include <memory>

// A small record set of clients for the data-aware controls: ID, NOM, VILLE, PRIX (money shown "#.00"),
// CREATION (a date that may be null), ROLE, NOTES (memo), PHOTO (picture).
struct ClientRow {
    int id;
    const char *nom;
    const char *ville;
    double prix;
};

inline std::unique_ptr<platform::RecordSet> clients(const QList<ClientRow> &rows = {{1, "Durand", "Lyon", 12.5},
                                                                                    {2, "Martin", "Brest", 1200},
                                                                                    {3, "Bernard", "Annecy", 0.75},
                                                                                    {4, "Petit", "Caen", 310}})
{
    using platform::FieldType;
    auto set = std::make_unique<platform::RecordSet>();
    set->addField("ID", FieldType::Integer);
    set->addField("NOM", FieldType::String, 30);
    set->addField("VILLE", FieldType::String, 30);
    set->addField("PRIX", FieldType::Currency).setDisplayFormat("#.00");
    set->addField("CREATION", FieldType::Date);
    set->addField("ROLE", FieldType::String, 10);
    set->addField("NOTES", FieldType::Memo);
    set->addField("PHOTO", FieldType::Graphic);
    set->open();
    // Only ID, NOM, VILLE and PRIX are filled, so CREATION, ROLE, NOTES and PHOTO start empty on
    // every record, which the control tests rely on.
    for (const ClientRow &r : rows) {
        set->append();
        set->field("ID").setAsInteger(r.id);
        set->field("NOM").setAsString(QString::fromUtf8(r.nom));
        set->field("VILLE").setAsString(QString::fromUtf8(r.ville));
        set->field("PRIX").setAsFloat(r.prix);
        set->post();
    }
    // The set is returned on its first record, Durand by default, so bound controls start there.
    set->first();
    return set;
}
