/*
 * Postal code store. Its fields mirror CODESPOSTAUX, and setSqlCP gives the statement text of each
 * kind. The TStore overrides pick the select from fSelectCP and bind CodePostal only when the
 * chosen text asks for it.
 */
#include "reference/TCDSCodePostal.h"

#include "platform/fb/Statement.h"

using platform::FieldType;

TCDSCodePostal::TCDSCodePostal(QObject *owner) : TStore(owner)
{
    addField("ID", FieldType::Integer);
    addField("VILLE", FieldType::String, 60);
    addField("PAYS", FieldType::String, 30);
    // the table's width: foreign postal codes ("1012 AB", "SW1A 1AA") are longer than five characters
    addField("CODEPOSTAL", FieldType::String, 10);
    addField("CODEINSEE", FieldType::String, 5);
    addField("CODEREGION", FieldType::String, 2);
    addField("LATITUDE", FieldType::String, 30);
    addField("LONGITUDE", FieldType::String, 30);
    addField("REGION", FieldType::String, 30);
}

QString TCDSCodePostal::setSqlCP(TTypeSqlCP kind)
{
    switch (kind) {
    case fSelectALLCP:
        // "first 100" bounds both selects, whatever the table holds.
        return QStringLiteral("select  first 100 *  from CODESPOSTAUX ");
    case fSelectByCP:
        return QStringLiteral("select  first 100 *  from CODESPOSTAUX where CODEPOSTAL CONTAINING :sCODEPOSTAL ");
    case fUpdateOrInsertCP:
        return QStringLiteral("UPDATE OR INSERT INTO CODESPOSTAUX(ID, CODEPOSTAL, VILLE, PAYS, CODEINSEE, CODEREGION, "
                              "LATITUDE,LONGITUDE, REGION )VALUES (:sID, :sCODEPOSTAL, :sVILLE, :sPAYS, :sCODEINSEE, "
                              ":sCODEREGION, :sLATITUDE, :sLONGITUDE, :sREGION )MATCHING(ID) ");
    case fDeleteCP:
        return QStringLiteral("DELETE FROM CODESPOSTAUX WHERE  ID = :sID");
    }
    // Reached only for a value outside the enum, which gets an empty text.
    return QString();
}

QString TCDSCodePostal::selectText() const
{
    // With fSelectByCP and an empty CodePostal, the select text is empty, so nothing is loaded.
    if (fSelectCP == fSelectByCP)
        return CodePostal.isEmpty() ? QString() : setSqlCP(fSelectByCP);
    // Every other kind, the update and delete kinds included, falls back to the first 100 rows.
    return setSqlCP(fSelectALLCP);
}

void TCDSCodePostal::bindSelectParams(fb::Statement &statement) const
{
    // Only the by-code select has this parameter, so nothing is bound for the all-rows select.
    if (statement.hasParam("sCODEPOSTAL"))
        statement.setString("sCODEPOSTAL", CodePostal);
}
