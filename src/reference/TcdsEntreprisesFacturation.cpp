/*
 * Keeps companies' billing rows. Loading after open goes through loadShowingErrors, so a failing
 * select shows its message instead of raising. SelectByEntreprise replaces the select with one
 * bound to the company's identifier and reloads.
 */
#include "reference/TcdsEntreprisesFacturation.h"

#include "platform/Error.h"
#include "platform/desktop/Messages.h"

using platform::FieldType;

TcdsEntreprisesFacturation::TcdsEntreprisesFacturation(QObject *owner) : TStore(owner)
{
    defineColumns({"ENTREPRISES_FACTURATION",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_ENTREPRISE", FieldType::Integer},
                       {"F_SIREN", FieldType::String, 20},
                       {"F_NOM", FieldType::String, 30},
                       {"F_RUE_1", FieldType::String, 40},
                       {"F_RUE_2", FieldType::String, 40},
                       {"F_CODE_POSTAL", FieldType::String, 10},
                       {"F_VILLE", FieldType::String, 60},
                       {"F_PAYS", FieldType::String, 30},
                       {"F_RCS", FieldType::String, 50},
                       {"F_CGA", FieldType::String, 80},
                       {"F_TVA", FieldType::String, 30},
                       {"F_TVA_INTRACOMMUNAUTAIRE", FieldType::String, 30},
                       {"F_ECHEANCE", FieldType::String, 50},
                       {"F_PREFIXE", FieldType::String, 3},
                   }});
    SetsqlSelect(QStringLiteral("select * from ENTREPRISES_FACTURATION"));
    afterOpen = [this](RecordSet &) { loadShowingErrors(); };
}

// A select that fails shows the database's own message; the store stays open and empty.
void TcdsEntreprisesFacturation::loadShowingErrors()
{
    try {
        loadData();
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
    }
}

void TcdsEntreprisesFacturation::SelectByEntreprise(qint64 idEntreprise)
{
    SetsqlSelect(QStringLiteral("select * from ENTREPRISES_FACTURATION where ID_ENTREPRISE = :sID_ENTREPRISE"),
                 {{QStringLiteral("sID_ENTREPRISE"), idEntreprise}});
    // RefreshData opens the store again, so afterOpen loads the new select.
    RefreshData();
}
