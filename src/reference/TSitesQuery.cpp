/*
 * Lists the identifier and name of each address whose company has the category Sites, ordered by
 * name, with writes to the database turned off.
 */
#include "reference/TSitesQuery.h"

TSitesQuery::TSitesQuery(QObject *owner) : TStore(owner)
{
    // read only: the sites' addresses
    defineColumns({"ENTREPRISES_ADRESSES",
                   "ID",
                   {
                       {"ID", platform::FieldType::Integer, 0, StoreColumn::Never},
                       {"NOM", platform::FieldType::String, 30, StoreColumn::Never},
                   }});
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
