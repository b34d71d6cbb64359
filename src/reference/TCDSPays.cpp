/*
 * Country store. Its fields mirror PAYS, and setSqlPays gives each statement kind. The select
 * overrides pick the text from fSelectPays and bind nbPays or Pays when that text has them.
 * getIDPays reads the next identifier.
 */
#include "reference/TCDSPays.h"

#include "db/DataFunctions.h"
#include "platform/fb/Statement.h"

using platform::FieldType;

TCDSPays::TCDSPays(QObject *owner) : TStore(owner)
{
    addField("ID", FieldType::Integer);
    addField("PAYS", FieldType::String, 30);
    addField("DATE_ENR", FieldType::Date);
    addField("OCCURRENCE", FieldType::Integer);
}

QString TCDSPays::setSqlPays(TTypeSqlPays kind)
{
    switch (kind) {
    case fSelectByPays:
        // upper on both sides, so "france" matches "FRANCE". Several matching rows come most used
        // first.
        return QStringLiteral("select * from PAYS where upper(PAYS) = upper(:sPAYS) order by OCCURRENCE desc");
    case fSelectnbPays:
        // the most used first: the address forms offer the countries people use
        return QStringLiteral("select First :nbPays * from PAYS order by OCCURRENCE desc nulls last, PAYS");
    case fUpdateOrInsertPays:
        return QStringLiteral("UPDATE OR INSERT INTO Pays(ID, PAYS, DATE_ENR, OCCURRENCE )VALUES (:sID, :sPAYS, "
                              ":sDATE_ENR, :sOCCURRENCE )MATCHING(ID) ;");
    case fDelete:
        return QStringLiteral("DELETE FROM Pays WHERE  ID = :sID");
    }
    return QString();
}

QString TCDSPays::selectText() const
{
    // The update and delete kinds give no select text.
    return (fSelectPays == fSelectByPays || fSelectPays == fSelectnbPays) ? setSqlPays(fSelectPays) : QString();
}

void TCDSPays::bindSelectParams(fb::Statement &statement) const
{
    // Each parameter is bound only when the chosen text has it: nbPays for fSelectnbPays, sPAYS
    // for fSelectByPays.
    if (statement.hasParam("nbPays"))
        statement.setInteger("nbPays", fnbPays);
    if (statement.hasParam("sPAYS"))
        statement.setString("sPAYS", Pays);
}

int TCDSPays::getIDPays()
{
    if (!fUIBDatabase)
        return 0;
    try {
        return int(NextID(*fUIBDatabase, QStringLiteral("PAYS")));
    } catch (const std::exception &) {
        return 0;
    }
}
