#include "pricing/TcdsTransporteursRegions.h"

#include "pricing/StoreReload.h"

using platform::FieldType;

TcdsTransporteursRegions::TcdsTransporteursRegions(QObject *owner) : TStore(owner)
{
    setObjectName(QStringLiteral("cdsTransporteursRegions"));
    addField("ID", FieldType::Integer);
    addField("ID_ENTREPRISES", FieldType::String, 15);
    addField("DEP", FieldType::String, 2);
    addField("DEPARTEMENT", FieldType::String, 15);
    SetsqlSelect(QStringLiteral("select * from TRANSPORTEUR0_REGION"));
    SetsqlUpdate(QStringLiteral("UPDATE OR INSERT INTO TRANSPORTEUR0_REGION(ID, ID_ENTREPRISES, DEP, DEPARTEMENT) "
                                "VALUES (:sID, :sID_ENTREPRISES, :sDEP, :sDEPARTEMENT) MATCHING(ID) "));
}

void TcdsTransporteursRegions::SelectTransportRegionaleByIdEntreprise(int idEntreprise)
{
    // The key is text: compare it as text, so that a row holding anything else never breaks the load.
    SetsqlSelect("select * from TRANSPORTEUR0_REGION where ID_ENTREPRISES ='" + QString::number(idEntreprise) + "'");
    pricing::ReloadStore(*this);
}

void TcdsTransporteursRegions::RefreshEntreprisesDoc() { pricing::ReloadStore(*this); }
