/*
 * A store over TRANSPORT_TARIFS: descriptive route columns, followed by TarifColumnCount float
 * price columns named by TarifColumnName. FiltreTarifsBy keeps the three filter values in members,
 * switches to a parameterized select and opens. bindSelectParams then supplies those values
 * whenever the store opens. checkBeforeWrite fills in an empty delivery city before a row is
 * written.
 */
#include "pricing/TcdsTransporteursTarifs.h"

#include "pricing/StoreReload.h"

#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Statement.h"
#include "pricing/TCalculState.h"

#include <QStringList>

using platform::FieldType;

TcdsTransporteursTarifs::TcdsTransporteursTarifs(QObject *owner) : TStore(owner)
{
    setObjectName(QStringLiteral("cdsTransporteursTarifs"));
    StoreTable table{"TRANSPORT_TARIFS",
                     "ID",
                     {
                         {"ID", FieldType::Integer},
                         {"ID_TRANSPORTEUR", FieldType::String, 15},
                         {"ID_ENTREPRISE", FieldType::String, 20},
                         {"E_DATE", FieldType::Date},
                         {"R_CODE_POSTAL", FieldType::String, 10},
                         {"R_VILLE", FieldType::String, 60},
                         {"R_PAYS", FieldType::String, 30},
                         {"L_DEPARTEMENT", FieldType::String, 10},
                         {"L_VILLE", FieldType::String, 60},
                         {"L_PAYS", FieldType::String, 30},
                     }};
    // The price columns are added in the order TarifColumnName gives them.
    for (int i = 0; i < pricing::TarifColumnCount; ++i)
        table.columns.push_back({pricing::TarifColumnName(i), FieldType::Float});
    defineColumns(table);
    SetsqlSelect(QStringLiteral("select * from TRANSPORT_TARIFS"));
}

void TcdsTransporteursTarifs::FiltreTarifsBy(const QString &idTransporteur, const QString &codePostal,
                                             const QString &pays)
{
    // The store must be closed before it can be reopened with the new select. It is emptied first
    // only when it is active.
    if (isActive())
        emptyDataSet();
    close();
    // The values are bound as parameters, never written into the statement.
    fFiltreTransporteur = idTransporteur;
    fFiltreCodePostal = codePostal;
    fFiltrePays = pays;
    // This select compares all three values exactly and case-sensitively. The pricing engine's
    // grid queries use prefixes and UPPER instead.
    SetsqlSelect(QStringLiteral("select * from TRANSPORT_TARIFS where (ID_TRANSPORTEUR =:sIDTransporteur and "
                                "R_CODE_POSTAL =:sR_Code_Postal and R_PAYS =:sR_Pays ) order by L_DEPARTEMENT asc"));
    try {
        open();
    } catch (const std::exception &e) {
        // A failed open leaves the store closed and empty. The error text is shown, not rethrown.
        if (isActive()) {
            emptyDataSet();
            close();
        }
        platform::ShowError(platform::errorText(e));
    }
}

void TcdsTransporteursTarifs::bindSelectParams(fb::Statement &statement) const
{
    // The unfiltered select from the constructor has no parameters, so each value is bound only
    // when the statement asks for it.
    if (statement.hasParam("sIDTransporteur"))
        statement.setString("sIDTransporteur", fFiltreTransporteur);
    if (statement.hasParam("sR_Code_Postal"))
        statement.setString("sR_Code_Postal", fFiltreCodePostal);
    if (statement.hasParam("sR_Pays"))
        statement.setString("sR_Pays", fFiltrePays);
}

void TcdsTransporteursTarifs::checkBeforeWrite()
{
    platform::Field &ville = field(QStringLiteral("L_VILLE"));
    // "toutes" is the city that the engine's TarifVille query accepts for any delivery city.
    if (ville.asString().isEmpty())
        ville.setAsString(QStringLiteral("toutes"));
}

void TcdsTransporteursTarifs::RefreshEntreprisesDoc() { pricing::ReloadStore(*this); }
