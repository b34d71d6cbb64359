#include "pricing/TcdsTransporteursTarifs.h"

#include "pricing/StoreReload.h"

#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Statement.h"
#include "pricing/TCalculState.h"

#include <QStringList>

using platform::FieldType;

namespace {

QStringList columnNames()
{
    QStringList names{"ID",     "ID_TRANSPORTEUR", "ID_ENTREPRISE", "E_DATE",  "R_CODE_POSTAL",
                      "R_VILLE", "R_PAYS",         "L_DEPARTEMENT", "L_VILLE", "L_PAYS"};
    for (int i = 0; i < pricing::TarifColumnCount; ++i)
        names << pricing::TarifColumnName(i);
    return names;
}

QString tarifsUpdateText()
{
    const QStringList names = columnNames();
    QStringList params;
    for (const QString &name : names)
        params << ":s" + name;
    return "UPDATE OR INSERT INTO TRANSPORT_TARIFS(" + names.join(", ") + ") VALUES (" + params.join(", ") +
           ") MATCHING(ID) ";
}

} // namespace

TcdsTransporteursTarifs::TcdsTransporteursTarifs(QObject *owner) : TStore(owner)
{
    setObjectName(QStringLiteral("cdsTransporteursTarifs"));
    addField("ID", FieldType::Integer);
    addField("ID_TRANSPORTEUR", FieldType::String, 15);
    addField("ID_ENTREPRISE", FieldType::String, 20);
    addField("E_DATE", FieldType::Date);
    addField("R_CODE_POSTAL", FieldType::String, 10);
    addField("R_VILLE", FieldType::String, 60);
    addField("R_PAYS", FieldType::String, 30);
    addField("L_DEPARTEMENT", FieldType::String, 10);
    addField("L_VILLE", FieldType::String, 60);
    addField("L_PAYS", FieldType::String, 30);
    for (int i = 0; i < pricing::TarifColumnCount; ++i)
        addField(pricing::TarifColumnName(i), FieldType::Float);
    SetsqlSelect(QStringLiteral("select * from TRANSPORT_TARIFS"));
    SetsqlUpdate(tarifsUpdateText());
}

void TcdsTransporteursTarifs::FiltreTarifsBy(const QString &idTransporteur, const QString &codePostal,
                                             const QString &pays)
{
    if (isActive())
        emptyDataSet();
    close();
    // The values are bound as parameters, never written into the statement.
    fFiltreTransporteur = idTransporteur;
    fFiltreCodePostal = codePostal;
    fFiltrePays = pays;
    SetsqlSelect(QStringLiteral("select * from TRANSPORT_TARIFS where (ID_TRANSPORTEUR =:sIDTransporteur and "
                                "R_CODE_POSTAL =:sR_Code_Postal and R_PAYS =:sR_Pays ) order by L_DEPARTEMENT asc"));
    try {
        open();
    } catch (const std::exception &e) {
        if (isActive()) {
            emptyDataSet();
            close();
        }
        platform::ShowError(platform::errorText(e));
    }
}

void TcdsTransporteursTarifs::bindSelectParams(fb::Statement &statement) const
{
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
    if (ville.asString().isEmpty())
        ville.setAsString(QStringLiteral("toutes"));
}

void TcdsTransporteursTarifs::RefreshEntreprisesDoc() { pricing::ReloadStore(*this); }
