/*
 * Vehicle store. It declares the VEHICULES columns and statements, makes sure the table and its
 * columns exist before loading or searching, and writes the site as 0 through BindSiteOrZero,
 * shared with the drivers store.
 */
#include "reference/TCDSVehicules.h"

#include "db/DataFunctions.h"
#include "db/SearchText.h"
#include "reference/TCDSChauffeurs.h"

#include "platform/fb/Statement.h"

using platform::FieldType;

TCDSVehicules::TCDSVehicules(QObject *owner) : TQueryStore(owner)
{
    defineColumns({"VEHICULES",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_SITE", FieldType::Integer},
                       {"NOM", FieldType::String, 30},
                       {"IMMATRICULATION", FieldType::String, 20},
                       {"MARQUE", FieldType::String, 20},
                       {"MODELE", FieldType::String, 30},
                       {"PHOTO", FieldType::Graphic},
                   }});
    SetsqlSelect("select * from VEHICULES");
    SetsqlUpdate("UPDATE OR INSERT INTO VEHICULES(ID, ID_SITE, NOM, IMMATRICULATION, MARQUE, MODELE, PHOTO) VALUES "
                 "(:sID, :sID_SITE, :sNOM, :sIMMATRICULATION, :sMARQUE, :sMODELE, :sPHOTO) MATCHING(ID) ");
    // Runs on every open: the schema check comes before loadData, so "select *" finds every column
    // the store declares.
    afterOpen = [this](RecordSet &) {
        EnsureSchema(fUIBDatabase);
        loadData();
    };
}

void TCDSVehicules::EnsureSchema(fb::Database *db)
{
    // Without a database there is nothing to check, and the function returns at once.
    if (!db)
        return;
    // The table is ensured first, since a column can only be added to a table that exists.
    EnsureTable(db, "VEHICULES");
    // Column widths match the fields declared in the constructor: NOM 30, IMMATRICULATION 20,
    // MARQUE 20, MODELE 30.
    const char *const columns[][2] = {
        {"ID_SITE", "INTEGER"},
        {"NOM", "VARCHAR(30) CHARACTER SET ISO8859_1"},
        {"IMMATRICULATION", "VARCHAR(20) CHARACTER SET ISO8859_1"},
        {"MARQUE", "VARCHAR(20) CHARACTER SET ISO8859_1"},
        {"MODELE", "VARCHAR(30) CHARACTER SET ISO8859_1"},
        {"PHOTO", "BLOB SUB_TYPE 0 SEGMENT SIZE 4096"},
    };
    for (const auto &column : columns)
        EnsureColumn(db, "VEHICULES", QString::fromLatin1(column[0]), QString::fromLatin1(column[1]));
}

void TCDSVehicules::OpenNewestFirst()
{
    // Replaces the select for all later loads, so the highest ID comes first.
    SetsqlSelect(QStringLiteral("select * from VEHICULES Order by ID desc"));
    // An active store refreshes with the new text. A closed one opens, and its hook checks the
    // schema and then loads.
    if (isActive())
        RefreshData();
    else
        open();
}

void TCDSVehicules::RechercheNom(const QString &text)
{
    // A search can come before any open, so the schema is checked here too.
    EnsureSchema(fUIBDatabase);
    LoadQuery("select * from VEHICULES where NOM containing " + SearchedText("sNom"), {{QStringLiteral("sNom"), text}});
}

void TCDSVehicules::bindUpdateParams(fb::Statement &statement)
{
    // Same order as the drivers store: the fields first, then the site set to 0 when it is null.
    bindFromFields(statement);
    BindSiteOrZero(statement, *this);
}
