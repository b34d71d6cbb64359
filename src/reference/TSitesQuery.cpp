#include "reference/TSitesQuery.h"

TSitesQuery::TSitesQuery(QObject *owner) : TStore(owner)
{
    addField("ID", platform::FieldType::Integer);
    addField("NOM", platform::FieldType::String, 30);
    SetsqlSelect("select A.ID, A.NOM from ENTREPRISES_ADRESSES A join ENTREPRISES E on E.ID = A.ID_ENTREPRISES "
                 "join ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Sites' "
                 "order by A.NOM");
    UpdateBase = false; // read only
}

void TSitesQuery::Reopen()
{
    close();
    open();
}
