/*
 * A store over TRANSPORTEUR0_REGION, the departments of each carrier's regional surcharge, loaded
 * whole or for one company.
 */
#include "pricing/TcdsTransporteursRegions.h"

#include "pricing/StoreReload.h"

using platform::FieldType;

TcdsTransporteursRegions::TcdsTransporteursRegions(QObject *owner) : TStore(owner)
{
    setObjectName(QStringLiteral("cdsTransporteursRegions"));
    defineColumns({"TRANSPORTEUR0_REGION",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_ENTREPRISES", FieldType::String, 15},
                       {"DEP", FieldType::String, 2},
                       {"DEPARTEMENT", FieldType::String, 15},
                   }});
    SetsqlSelect(QStringLiteral("select * from TRANSPORTEUR0_REGION"));
}

void TcdsTransporteursRegions::SelectTransportRegionaleByIdEntreprise(int idEntreprise)
{
    // The key is text: compare it as text, so that a row holding anything else never breaks the load.
    SetsqlSelect(QStringLiteral("select * from TRANSPORTEUR0_REGION where ID_ENTREPRISES = :sID_ENTREPRISES"),
                 {{QStringLiteral("sID_ENTREPRISES"), QString::number(idEntreprise)}});
    pricing::ReloadStore(*this);
}

void TcdsTransporteursRegions::RefreshEntreprisesDoc() { pricing::ReloadStore(*this); }
