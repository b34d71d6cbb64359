/*
 * Declares the FACTURE_DETAILS columns with their types and text widths, plus a default select
 * over the whole table. SelectByFacture replaces that select with the lines of one invoice and
 * reloads.
 */
#include "operations/TcdsFactureDetails.h"

using platform::FieldType;

TcdsFactureDetails::TcdsFactureDetails(QObject *owner) : TStore(owner)
{
    // ID is the key column. The string widths are the sizes the store gives these text fields.
    defineColumns({"FACTURE_DETAILS",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_FACTURE", FieldType::Integer},
                       {"ID_GROUPE_TRI", FieldType::Integer},
                       {"ID_TRI", FieldType::Integer},
                       {"QUANTITE", FieldType::Integer},
                       {"CODE_ARTICLE", FieldType::String, 20},
                       {"REFERENCE", FieldType::String, 100},
                       {"PRIX_UNITAIRE", FieldType::Currency},
                       {"PRIX_TOTAL", FieldType::Currency},
                       {"JB_DATE", FieldType::Date},
                       {"JB_CMR", FieldType::String, 80},
                       {"JB_RAMASSE", FieldType::String, 80},
                       {"JB_LIVRAISON", FieldType::String, 80},
                   }});
    SetsqlSelect(QStringLiteral("select * from FACTURE_DETAILS"));
}

void TcdsFactureDetails::SelectByFacture(qint64 idFacture)
{
    // Ordered by group and then position, the same order LignesFacture uses for the printed
    // invoice, so the rows arrive already sorted that way.
    SetsqlSelect(QStringLiteral("select * from FACTURE_DETAILS where ID_FACTURE = :sID_FACTURE order by "
                                "ID_GROUPE_TRI, ID_TRI"),
                 {{QStringLiteral("sID_FACTURE"), idFacture}});
    RefreshData();
}
