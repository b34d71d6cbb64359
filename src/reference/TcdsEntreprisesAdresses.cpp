/*
 * Keeps company addresses: searches fill the store from statements joined to the company and its
 * category, and a post writes the address with one upsert. search opens the store if needed,
 * empties it, runs the statement and copies the rows in, renaming DEPARTEMENT and COMMENTAIRE to
 * the store's CODE_POSTAL and COMMENT. A post gives a new address an identifier. When the address
 * has no company, the post finds one by its code or creates one from the address before the
 * upsert. Errors while saving are shown and turned into an Abort; errors while searching are shown
 * and leave the store empty.
 */
#include "reference/TcdsEntreprisesAdresses.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "db/SearchText.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Statement.h"
#include "reference/QueryFill.h"
#include "reference/TCDSEntreprises.h"

using platform::FieldType;

namespace {
// Ends with a space after the category filter, so callers can append further conditions beginning
// with "and".
const char *const kSelectByCompany =
    "select A.ID,A.ID_ENTREPRISES, C.ID_COURANT,A.ID_LOCAL,A.ID_USER,A.DATE_MODIF,A.NOM,A.RUE_1,A.RUE_2,"
    "A.DEPARTEMENT,A.VILLE,A.PAYS,A.TELEPHONE,A.TELECOPIE,A.E_MAIL,A.HORAIRES,A.INFOS_1,A.INFOS_2,A.COMMENTAIRE "
    "from entreprises_adresses A join entreprises E on A.ID_ENTREPRISES=E.ID join entreprises_categories C on "
    "C.id_entreprises=E.id where C.categories =:sType ";

// MATCHING(ID) updates the row with that ID when it exists and inserts it otherwise.
const char *const kUpsert =
    "UPDATE OR INSERT INTO ENTREPRISES_ADRESSES(ID, ID_ENTREPRISES, ID_LOCAL, ID_COURANT, ID_USER, DATE_MODIF, NOM, "
    "RUE_1, RUE_2, DEPARTEMENT, VILLE, PAYS, TELEPHONE, TELECOPIE ,E_MAIL ,HORAIRES ,INFOS_1, INFOS_2, COMMENTAIRE) "
    "VALUES (:sID, :sID_ENTREPRISES, :sID_LOCAL, :sID_COURANT, :sID_USER, :sDATE_MODIF, :sNOM, :sRUE_1, :sRUE_2, "
    ":sDEPARTEMENT, :sVILLE, :sPAYS , :sTELEPHONE ,:sTELECOPIE ,:sE_MAIL ,:sHORAIRES ,:sINFOS_1 ,:sINFOS_2 "
    ",:sCOMMENTAIRE )MATCHING(ID);";

// Maps query column names to store field names when rows are copied in.
const QHash<QString, QString> kRenames{{"DEPARTEMENT", "CODE_POSTAL"}, {"COMMENTAIRE", "COMMENT"}};

// The company fields an address gives the company it creates.
const QStringList kCompanyFields{"NOM",  "RUE_1",     "RUE_2",     "CODE_POSTAL", "VILLE",
                                 "PAYS", "TELEPHONE", "TELECOPIE", "E_MAIL",      "ID_COURANT"};
} // namespace

TcdsEntreprisesAdresses::TcdsEntreprisesAdresses(QObject *owner) : TStore(owner)
{
    // The searches read the company's category beside the address and name two columns as the company card does.
    defineColumns({"ENTREPRISES_ADRESSES",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_ENTREPRISES", FieldType::Integer},
                       {"ID_LOCAL", FieldType::String, 20},
                       {"ID_COURANT", FieldType::String, 20},
                       {"ID_USER", FieldType::Integer},
                       {"DATE_MODIF", FieldType::DateTime},
                       {"NOM", FieldType::String, 30},
                       {"RUE_1", FieldType::String, 40},
                       {"RUE_2", FieldType::String, 40},
                       {"CODE_POSTAL", FieldType::String, 30, StoreColumn::Always, "ENTREPRISES_ADRESSES.DEPARTEMENT"},
                       {"VILLE", FieldType::String, 60},
                       {"PAYS", FieldType::String, 30},
                       {"TELEPHONE", FieldType::String, 20},
                       {"TELECOPIE", FieldType::String, 20},
                       {"E_MAIL", FieldType::String, 256},
                       {"HORAIRES", FieldType::String, 80},
                       {"INFOS_1", FieldType::String, 80},
                       {"INFOS_2", FieldType::String, 80},
                       {"COMMENT", FieldType::Memo, 0, StoreColumn::Always, "ENTREPRISES_ADRESSES.COMMENTAIRE"},
                       {"CATEGORIES", FieldType::String, 20, StoreColumn::Never, "ENTREPRISES_CATEGORIES.CATEGORIES"},
                   }});
    fsqlSelect.clear();
    SetsqlUpdate(kUpsert);
    afterOpen = nullptr; // filled by the searches only
    beforePost = [this](RecordSet &) { saveAddress(); };
}

QString TcdsEntreprisesAdresses::getSqlAdresse(TTypeSqlAdresses UnTypeSQL)
{
    // The first two kinds search by company name or code through the shared select. The last two
    // select every column of the address and category rows, for one company id or for a code. An
    // unknown kind gives an empty text.
    switch (UnTypeSQL) {
    case TTypeSqlAdresses::fSelectAdressesByNoms:
        return QString(kSelectByCompany) + "and E.NOM CONTAINING " + SearchedText("sFiltre");
    case TTypeSqlAdresses::fSelectAdressesByComptes:
        return QString(kSelectByCompany) + "and C.ID_COURANT CONTAINING " + SearchedText("sFiltre");
    case TTypeSqlAdresses::fSelectAdressesbyIDEntreprise:
        return "select * from ENTREPRISES_ADRESSES A join ENTREPRISES_CATEGORIES C on A.ID_ENTREPRISES = "
               "C.ID_ENTREPRISES where (C.ID_ENTREPRISES = :sFiltre and c.categories =:sType)";
    case TTypeSqlAdresses::fSelectAdressesbyIDCOURANT:
        return "select * from ENTREPRISES_ADRESSES A join ENTREPRISES_CATEGORIES C on A.ID_ENTREPRISES = "
               "C.ID_ENTREPRISES where (C.ID_COURANT containing " +
               SearchedText("sFiltre") + " and c.categories =:sType)";
    }
    return QString();
}

template <typename Bind> void TcdsEntreprisesAdresses::search(const QString &sql, Bind bind)
{
    // The store is opened before it is emptied, and emptied before the query, so a missing
    // database or a failed query leaves it empty.
    if (!isActive())
        open();
    emptyDataSet();
    if (!fUIBDatabase)
        return;
    Quiet quiet(*this);
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
        auto statement = op.prepare(sql);
        bind(*statement);
        statement->execute();
        FillFromQuery(*this, *statement, kRenames);
        op.commit();
    } catch (const std::exception &e) {
        // A row being edited is cancelled before the store is emptied, then the message is shown;
        // nothing is raised.
        if (isEditing())
            cancel();
        emptyDataSet();
        platform::ShowWarning(platform::errorText(e));
    }
}

void TcdsEntreprisesAdresses::FiltreAdresses(const QString &filtre, TTypeSqlAdresses rRequete, const QString &sType)
{
    search(getSqlAdresse(rRequete), [&](fb::Statement &s) {
        s.setString("sFiltre", filtre);
        s.setString("sType", sType);
    });
}

void TcdsEntreprisesAdresses::AdressesByIDandNomsearch(const QString &IDClient, const QString &sSearch,
                                                       const QString &sType)
{
    // sSearch appears three times; UPPER on both sides makes name, city and country match in any
    // case, e.g. "lyon" finds "LYON".
    const QString sql = QString(kSelectByCompany) +
                        " and C.ID_COURANT CONTAINING :sFiltre and ((UPPER(A.NOM) Containing UPPER(:sSearch))  or "
                        "(UPPER(A.VILLE) Containing UPPER(:sSearch)) or (UPPER(A.PAYS) Containing UPPER(:sSearch)) )  ";
    search(sql, [&](fb::Statement &s) {
        s.setString("sType", sType);
        s.setString("sFiltre", IDClient);
        s.setString("sSearch", sSearch);
    });
}

void TcdsEntreprisesAdresses::bindUpdateParams(fb::Statement &statement)
{
    // The upsert names DEPARTEMENT and COMMENTAIRE, which the store holds as CODE_POSTAL and
    // COMMENT, so those two are bound from their fields after the rest.
    bindFromFields(statement);
    BindField(statement, "sDEPARTEMENT", field("CODE_POSTAL"));
    BindField(statement, "sCOMMENTAIRE", field("COMMENT"));
}

void TcdsEntreprisesAdresses::saveAddress()
{
    if (!UpdateBase || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected);
    try {
        // A null, zero or negative ID counts as new and takes the next identifier of the store's
        // table.
        if (field("ID").isNull() || field("ID").asInt64() <= 0)
            field("ID").setAsInt64(NextID(*fUIBDatabase, tableName()));
        // The company is resolved before the upsert so the row is written with its ID_ENTREPRISES.
        if (field("ID_ENTREPRISES").isNull())
            linkCompany();
        auto statement = op.prepare(fsqlUpdate);
        bindUpdateParams(*statement);
        statement->execute();
        // The country is counted on each save, inside the same operation as the upsert.
        CountCountry(op, field("PAYS").asString());
        op.commit();
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &e) {
        platform::ShowWarning("opération impossible = " + platform::errorText(e));
        throw platform::Abort();
    }
}

void TcdsEntreprisesAdresses::linkCompany()
{
    const QString code = field("ID_COURANT").asString();
    // Without a code, the address stays without a company.
    if (code.isEmpty())
        return;
    qint64 company = TCompanyStore::CompanyIdOfCode(*fUIBDatabase, code);
    if (company == 0)
        company = createCompany(code);
    field("ID_ENTREPRISES").setAsInt64(company);
}

// The company of an unknown code, made from the address; its store shows why when it cannot be written.
qint64 TcdsEntreprisesAdresses::createCompany(const QString &code)
{
    TCDSEntreprises companies;
    companies.SetUIBDatabase(fUIBDatabase);
    companies.SetUIBdbConnected(true); // this save ends the connection
    companies.TypeCompte = field("CATEGORIES").asString();
    companies.open();
    companies.append();
    // The identifier is drawn here and set on ID_E, so the caller gets it without reading it back
    // from the store.
    const qint64 id = NextID(*fUIBDatabase, "ENTREPRISES");
    companies.field("ID_E").setAsInt64(id);
    companies.field("CATEGORIES").setAsString(companies.TypeCompte);
    // The address fields are copied under the same names; ID_COURANT is then set to the code that
    // was looked up.
    for (const QString &name : kCompanyFields)
        companies.field(name).setValue(field(name).value());
    companies.field("ID_COURANT").setAsString(code);
    if (!companies.post())
        throw platform::Abort();
    return id;
}
