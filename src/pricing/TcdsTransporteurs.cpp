/*
 * A store over the carriers' TRANSPORTEURS0 rows. The model and balance columns are declared
 * first, then the surcharge columns as floats. By default the select loads every row.
 * selectTransporteurByIdEntreprises swaps in a select bound to one company and reloads. ID_Courant
 * reads, in a read-committed operation of its own, the company code of the carrier named by the
 * current row's ID_ENTREPRISES.
 */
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
    StoreTable table{"TRANSPORTEURS0",
                     "ID",
                     {
                         {"ID", FieldType::Integer},
                         {"ID_ENTREPRISES", FieldType::Integer},
                         {"EUROPALETTE", FieldType::Integer},
                         {"EUROPAL_DATE", FieldType::Date},
                         {"EUROPAL_SOLDE", FieldType::Integer},
                         {"T_MODELE", FieldType::String, 20},
                     }};
    // The surcharge columns follow the fixed columns, in the order of this list, and each one is a
    // Float.
    for (const char *charge : {"T_TIMBRE", "T_MAJO_CARBURANT", "T_C_REMBOURSEMENT_FIXE", "T_C_REMBOURSEMENT_VARIABLE",
                               "T_C_REMBOURSEMENT_FRACTION", "T_ASSURANCE", "T_ASSURANCE_FRACTION", "T_PORT_DU",
                               "T_DOMICILE", "T_REGION_PARISIENNE", "T_AUGMENTATION"})
        table.columns.push_back({QLatin1String(charge), FieldType::Float});
    defineColumns(table);
    SetsqlSelect(QStringLiteral("select * from TRANSPORTEURS0"));
}

void TcdsTransporteurs::selectTransporteurByIdEntreprises(int idEntreprise)
{
    SetsqlSelect(QStringLiteral("select * from TRANSPORTEURS0 where ID_ENTREPRISES = :sID_ENTREPRISES"),
                 {{QStringLiteral("sID_ENTREPRISES"), idEntreprise}});
    pricing::ReloadStore(*this);
}

void TcdsTransporteurs::ID_Courant(QString &code) const
{
    code.clear();
    // Without a database the code stays empty and no error is shown.
    if (!fUIBDatabase)
        return;
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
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
        // The code is cleared again so the caller gets an empty result. The error is shown and not
        // rethrown.
        code.clear();
        platform::ShowError(platform::errorText(e));
    }
}

void TcdsTransporteurs::RefreshEntreprisesDoc() { pricing::ReloadStore(*this); }
