#include "db/TCDSCodePostal0.h"

#include "platform/fb/Statement.h"

using platform::FieldType;

TCDSCodePostal0::TCDSCodePostal0(QObject *owner) : TStore(owner)
{
    addField("ID", FieldType::Integer);
    // the table's width: a longer town name would be cut when its row is saved again
    addField("VILLE", FieldType::String, 60);
    addField("PAYS", FieldType::String, 30);
    addField("CODEPOSTAL", FieldType::String, 10);
    addField("CODEINSEE", FieldType::String, 5);
    addField("CODEREGION", FieldType::String, 2);
    addField("LATITUDE", FieldType::String, 30);
    addField("LONGITUDE", FieldType::String, 30);
    addField("REGION", FieldType::String, 30);
    SetsqlSelect("select * from CODESPOSTAUX where ID<0");
    SetsqlUpdate("UPDATE OR INSERT INTO CODESPOSTAUX(ID, CODEPOSTAL, VILLE, PAYS, CODEINSEE, CODEREGION, LATITUDE,"
                 "LONGITUDE, REGION )VALUES (:sID, :sCODEPOSTAL, :sVILLE, :sPAYS, :sCODEINSEE, :sCODEREGION, "
                 ":sLATITUDE, :sLONGITUDE, :sREGION )MATCHING(ID) ");
}

void TCDSCodePostal0::bindSelectParams(fb::Statement &statement) const
{
    if (statement.hasParam("sCODEPOSTAL"))
        statement.setString("sCODEPOSTAL", searchCP_);
    if (statement.hasParam("sPAYS"))
        statement.setString("sPAYS", searchPays_);
}

void TCDSCodePostal0::reopen()
{
    close();
    open();
}

void TCDSCodePostal0::SearchDataByCodePostalAndPays(const QString &cp, const QString &pays)
{
    searchCP_ = cp;
    searchPays_ = pays;
    SetsqlSelect("select * from CODESPOSTAUX where CODEPOSTAL containing :sCODEPOSTAL and PAYS containing :sPAYS "
                 "order by CODEPOSTAL, VILLE");
    reopen();
}

void TCDSCodePostal0::SearchDataByCodePostal(const QString &cp)
{
    searchCP_ = cp;
    searchPays_.clear();
    SetsqlSelect("select * from CODESPOSTAUX where CODEPOSTAL containing :sCODEPOSTAL order by CODEPOSTAL, VILLE");
    reopen();
}

void TCDSCodePostal0::AddCityByCodePostalAndPays(const QString &cp, const QString &pays, const QString &ville)
{
    SearchDataByCodePostalAndPays(cp, pays);
    // The search finds postal codes that contain `cp` ("7500" finds 75001): only a row of that very postal code,
    // country and town counts.
    for (first(); !eof(); next())
        if (field("CODEPOSTAL").asString() == cp && field("VILLE").asString() == ville &&
            field("PAYS").asString().compare(pays, Qt::CaseInsensitive) == 0)
            return;
    append();
    field("CODEPOSTAL").setAsString(cp);
    field("VILLE").setAsString(ville);
    field("PAYS").setAsString(pays);
    post();
}
