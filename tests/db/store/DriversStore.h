#pragma once

#include "db/TStore.h"

// A small store over the drivers table, as the real stores are made.
class DriversStore : public TStore
{
public:
    DriversStore()
    {
        addField("ID", platform::FieldType::Integer);
        addField("NOM", platform::FieldType::String, 60); // wider than the column: the database may refuse
        addField("PHOTO", platform::FieldType::Graphic);
        SetsqlSelect("select * from CHAUFFEURS order by ID");
        SetsqlUpdate("UPDATE OR INSERT INTO CHAUFFEURS (ID, NOM, PHOTO) VALUES (:sID, :sNOM, :sPHOTO) MATCHING (ID)");
    }

protected:
    QString tableName() const override { return "CHAUFFEURS"; }
};
