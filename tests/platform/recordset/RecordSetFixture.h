#pragma once

#include "platform/recordset/RecordSet.h"

#include <QStringList>
#include <memory>

// A small record set of deliveries: ID (integer), NOM (string 20), PRIX (currency), POIDS (float),
// LIVRE (date), ACTIF (boolean), opened and filled with the given rows ("id;name;price;weight").
inline std::unique_ptr<platform::RecordSet> deliveries(const QStringList &rows = {})
{
    using platform::FieldType;
    auto set = std::make_unique<platform::RecordSet>();
    set->addField("ID", FieldType::Integer);
    set->addField("NOM", FieldType::String, 20);
    set->addField("PRIX", FieldType::Currency);
    set->addField("POIDS", FieldType::Float);
    set->addField("LIVRE", FieldType::Date);
    set->addField("ACTIF", FieldType::Boolean);
    set->open();
    for (const QString &row : rows) {
        const QStringList v = row.split(';');
        set->append();
        set->field("ID").setAsString(v.value(0));
        set->field("NOM").setAsString(v.value(1));
        set->field("PRIX").setAsString(v.value(2));
        set->field("POIDS").setAsString(v.value(3));
        set->post();
    }
    set->first();
    return set;
}

// The values of one field down the visible view, from the first record.
inline QStringList column(platform::RecordSet &set, const QString &field)
{
    QStringList out;
    const int index = set.field(field).index();
    for (int row = 0; row < set.rowCount(); ++row)
        out << set.valueAt(row, index).toString();
    return out;
}
