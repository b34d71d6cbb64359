/*
 * Keeps company contacts with a select of every contact and an upsert matching on ID.
 * FiltreByIDEntreprise swaps in a select with the company's identifier bound to sID_ENTREPRISES
 * and reloads.
 */
#include "reference/TcdsEntreprisesContacts.h"

using platform::FieldType;

TcdsEntreprisesContacts::TcdsEntreprisesContacts(QObject *owner) : TStore(owner)
{
    defineColumns({"ENTREPRISES_CONTACTS",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_ENTREPRISES", FieldType::Integer},
                       {"SURNOM", FieldType::String, 20},
                       {"NOM", FieldType::String, 30},
                       {"PRENOM", FieldType::String, 30},
                       {"TELEPHONE", FieldType::String, 20},
                       {"COURRIEL", FieldType::String, 30},
                       {"COMMENTAIRE", FieldType::Memo},
                   }});
    // the store's own statements, kept as they are written
    SetsqlSelect("select * from ENTREPRISES_CONTACTS");
    SetsqlUpdate("UPDATE OR INSERT INTO ENTREPRISES_CONTACTS(ID, ID_ENTREPRISES, SURNOM, NOM, PRENOM, TELEPHONE, "
                 "COURRIEL, COMMENTAIRE) VALUES (:sID, :sID_ENTREPRISES, :sSURNOM, :sNOM, :sPRENOM, :sTELEPHONE, "
                 ":sCOURRIEL, :sCOMMENTAIRE )MATCHING(ID) ");
}

void TcdsEntreprisesContacts::FiltreByIDEntreprise(qint64 ID_Entreprise)
{
    // The select and its parameter value are set together, so a later refresh reloads the same
    // company's contacts.
    SetsqlSelect(QStringLiteral("select * from ENTREPRISES_CONTACTS where ID_ENTREPRISES = :sID_ENTREPRISES"),
                 {{QStringLiteral("sID_ENTREPRISES"), ID_Entreprise}});
    RefreshData();
}
