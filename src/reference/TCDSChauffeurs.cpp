/*
 * Store of the drivers table. The constructor declares its columns and its select and upsert
 * statements. RechercheSurnom reloads the store from a search on the nickname. Each write binds
 * the fields and then forces the site parameter through BindSiteOrZero, which the vehicle store
 * also uses.
 */
#include "reference/TCDSChauffeurs.h"

#include "db/SearchText.h"
#include "platform/fb/Statement.h"

using platform::FieldType;

TCDSChauffeurs::TCDSChauffeurs(QObject *owner) : TQueryStore(owner)
{
    defineColumns({"CHAUFFEURS",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_SITE", FieldType::Integer},
                       {"SURNOM", FieldType::String, 20},
                       {"NOM", FieldType::String, 30},
                       {"PRENOM", FieldType::String, 30},
                       {"TELEPHONE", FieldType::String, 20},
                       {"COURRIEL", FieldType::String, 30},
                       {"COMMENTAIRE", FieldType::Memo},
                       {"PHOTO", FieldType::Graphic},
                   }});
    SetsqlSelect("select * from CHAUFFEURS");
    // MATCHING(ID): posting a record whose ID already exists rewrites that row; any other ID adds
    // a row.
    SetsqlUpdate("UPDATE OR INSERT INTO CHAUFFEURS(ID, ID_SITE, SURNOM, NOM, PRENOM, TELEPHONE, COURRIEL, "
                 "COMMENTAIRE,PHOTO) VALUES (:sID, :sID_SITE, :sSURNOM, :sNOM, :sPRENOM, :sTELEPHONE, :sCOURRIEL, "
                 ":sCOMMENTAIRE, :sPHOTO) MATCHING(ID) ");
}

void TCDSChauffeurs::RechercheSurnom(const QString &text)
{
    // The search text goes in as the bound parameter sSurnom and is never pasted into the SQL.
    LoadQuery("select * from CHAUFFEURS where SURNOM containing " + SearchedText("sSurnom"),
              {{QStringLiteral("sSurnom"), text}});
}

void TCDSChauffeurs::bindUpdateParams(fb::Statement &statement)
{
    // Fields are bound first, so the next line's sID_SITE replaces whatever the site field bound.
    // In the other order, a null site would reach the statement.
    bindFromFields(statement);
    BindSiteOrZero(statement, *this);
}

void BindSiteOrZero(fb::Statement &statement, const platform::RecordSet &record)
{
    const platform::Field &site = record.field(QStringLiteral("ID_SITE"));
    // A null site is written as 0; otherwise its 64-bit value is narrowed to int.
    statement.setInteger(QStringLiteral("sID_SITE"), site.isNull() ? 0 : int(site.asInt64()));
}
