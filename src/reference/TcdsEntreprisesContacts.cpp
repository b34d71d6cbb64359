#include "reference/TcdsEntreprisesContacts.h"

using platform::FieldType;

TcdsEntreprisesContacts::TcdsEntreprisesContacts(QObject *owner) : TStore(owner)
{
    addField("ID", FieldType::Integer);
    addField("ID_ENTREPRISES", FieldType::Integer);
    addField("SURNOM", FieldType::String, 20);
    addField("NOM", FieldType::String, 30);
    addField("PRENOM", FieldType::String, 30);
    addField("TELEPHONE", FieldType::String, 20);
    addField("COURRIEL", FieldType::String, 30);
    addField("COMMENTAIRE", FieldType::Memo);
    SetsqlSelect("select * from ENTREPRISES_CONTACTS");
    SetsqlUpdate("UPDATE OR INSERT INTO ENTREPRISES_CONTACTS(ID, ID_ENTREPRISES, SURNOM, NOM, PRENOM, TELEPHONE, "
                 "COURRIEL, COMMENTAIRE) VALUES (:sID, :sID_ENTREPRISES, :sSURNOM, :sNOM, :sPRENOM, :sTELEPHONE, "
                 ":sCOURRIEL, :sCOMMENTAIRE )MATCHING(ID) ");
}
