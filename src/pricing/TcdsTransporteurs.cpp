#include "pricing/TcdsTransporteurs.h"

#include "pricing/StoreReload.h"

#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Statement.h"

using platform::FieldType;

TcdsTransporteurs::TcdsTransporteurs(QObject *owner) : TStore(owner)
{
    setObjectName(QStringLiteral("cdsTransporteurs"));
    addField("ID", FieldType::Integer);
    addField("ID_ENTREPRISES", FieldType::Integer);
    addField("EUROPALETTE", FieldType::Integer);
    addField("EUROPAL_DATE", FieldType::Date);
    addField("EUROPAL_SOLDE", FieldType::Integer);
    addField("T_MODELE", FieldType::String, 20);
    for (const char *charge : {"T_TIMBRE", "T_MAJO_CARBURANT", "T_C_REMBOURSEMENT_FIXE", "T_C_REMBOURSEMENT_VARIABLE",
                               "T_C_REMBOURSEMENT_FRACTION", "T_ASSURANCE", "T_ASSURANCE_FRACTION", "T_PORT_DU",
                               "T_DOMICILE", "T_REGION_PARISIENNE", "T_AUGMENTATION"})
        addField(QLatin1String(charge), FieldType::Float);
    SetsqlSelect(QStringLiteral("select * from TRANSPORTEURS0"));
    SetsqlUpdate(QStringLiteral(
        "UPDATE OR INSERT INTO TRANSPORTEURS0(ID, ID_ENTREPRISES, EUROPALETTE, EUROPAL_DATE, EUROPAL_SOLDE, "
        "T_MODELE, T_TIMBRE, T_MAJO_CARBURANT, T_C_REMBOURSEMENT_FIXE, T_C_REMBOURSEMENT_VARIABLE, "
        "T_C_REMBOURSEMENT_FRACTION, T_ASSURANCE, T_ASSURANCE_FRACTION, T_PORT_DU, T_DOMICILE, T_REGION_PARISIENNE, "
        "T_AUGMENTATION) VALUES (:sID, :sID_ENTREPRISES, :sEUROPALETTE, :sEUROPAL_DATE, :sEUROPAL_SOLDE, "
        ":sT_MODELE, :sT_TIMBRE, :sT_MAJO_CARBURANT, :sT_C_REMBOURSEMENT_FIXE, :sT_C_REMBOURSEMENT_VARIABLE, "
        ":sT_C_REMBOURSEMENT_FRACTION, :sT_ASSURANCE, :sT_ASSURANCE_FRACTION, :sT_PORT_DU, :sT_DOMICILE, "
        ":sT_REGION_PARISIENNE, :sT_AUGMENTATION) MATCHING(ID) "));
}

void TcdsTransporteurs::selectTransporteurByIdEntreprises(int idEntreprise)
{
    SetsqlSelect("select * from TRANSPORTEURS0 where ID_ENTREPRISES =" + QString::number(idEntreprise));
    pricing::ReloadStore(*this);
}

void TcdsTransporteurs::ID_Courant(QString &code) const
{
    code.clear();
    if (!fUIBDatabase)
        return;
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected);
        auto st = op.prepare(QStringLiteral(
            "select ID_COURANT from ENTREPRISES E join ENTREPRISES_CATEGORIES C on E.ID = C.ID_ENTREPRISES where "
            "C.CATEGORIES = 'Transporteurs' and E.ID=:vID"));
        st->setInteger(QStringLiteral("vID"), field(QStringLiteral("ID_ENTREPRISES")).asInteger());
        st->execute();
        if (st->fetch())
            code = st->asString(QStringLiteral("ID_COURANT"));
        st->close();
        op.commit();
    } catch (const std::exception &e) {
        code.clear();
        platform::ShowError(platform::errorText(e));
    }
}

void TcdsTransporteurs::RefreshEntreprisesDoc() { pricing::ReloadStore(*this); }
