/*
 * Company lookup store. selectColumns joins ENTREPRISES with its categories, restricted to one
 * category through :sType. getSqlEntreprises adds a search condition for each select kind and
 * gives the write statements that feed TCompanyStore's posts. FiltreEntreprises runs one select in
 * a read-committed operation and replaces the store's rows with the result.
 */
#include "reference/TCDSEntreprises.h"

#include "db/DbOperation.h"
#include "db/SearchText.h"
#include "db/TStore.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "reference/QueryFill.h"

namespace {
// The comment comes with its row (a blob is a request of its own), a long one only as a blob.
QString selectColumns()
{
    // "first 10" bounds every search. The company's ID is read under the name ID_E, and :sType
    // keeps the rows of one category.
    return QStringLiteral("select first 10 E.ID as ID_E,E.ID_LOCAL ,E.COMPTE_EXTERNE ,E.SIRET ,E.NOM ,E.RUE_1 ,E.RUE_2 "
                          ",E.CODE_POSTAL , E.VILLE , E.PAYS, E.TELEPHONE, E.TELECOPIE, E.E_MAIL, ") +
           InlineTextColumns(QStringLiteral("E.COMMENT"), QStringLiteral("COMMENT")) +
           QStringLiteral(", E.LOGO, E.SITE_WEB, E.FAVORI, C.CATEGORIES, C.ID_COURANT  from ENTREPRISES E join "
                          "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES=E.ID where CATEGORIES=:sType");
}

bool isSelect(TTypeSqlEntreprises kind)
{
    // These are the four kinds built on selectColumns, and therefore the only ones carrying
    // :sType.
    return kind == TTypeSqlEntreprises::fSelectBase || kind == TTypeSqlEntreprises::fSelectByCpteOrNom ||
           kind == TTypeSqlEntreprises::fSelectByNoms || kind == TTypeSqlEntreprises::fSelectByComptes;
}
} // namespace

TCDSEntreprises::TCDSEntreprises(QObject *owner) : TCompanyStore(owner, false)
{
    afterOpen = nullptr; // the lookup store fills itself by a search only
}

QString TCDSEntreprises::getSqlEntreprises(TTypeSqlEntreprises UnTypeSQL)
{
    const QString select = selectColumns();
    switch (UnTypeSQL) {
    case TTypeSqlEntreprises::fSelectBase:
        return select;
    case TTypeSqlEntreprises::fSelectByCpteOrNom:
        // The same bound text is sought in the name and in the current code: "DUP" finds a company
        // named DUPONT or one whose code contains DUP. Rows come in descending name order.
        return select + " and (E.NOM CONTAINING " + SearchedText("sEntreprises") + " or C.ID_COURANT CONTAINING " +
               SearchedText("sEntreprises") + ") Order by NOM desc";
    case TTypeSqlEntreprises::fSelectByNoms:
        return select + " and E.NOM CONTAINING " + SearchedText("sEntreprises") + " Order by NOM desc";
    case TTypeSqlEntreprises::fSelectByComptes:
        return select + " and C.ID_COURANT CONTAINING " + SearchedText("sEntreprises") + " Order by NOM desc";
    case TTypeSqlEntreprises::fUpdateOrInsertEntreprises:
        return "UPDATE OR INSERT INTO ENTREPRISES(ID, ID_LOCAL, COMPTE_EXTERNE, SIRET, NOM, RUE_1, RUE_2, "
               "CODE_POSTAL, VILLE, PAYS, TELEPHONE, TELECOPIE ,E_MAIL ,COMMENT, LOGO ,SITE_WEB, FAVORI) VALUES "
               "(:sID, :sID_LOCAL, :sCOMPTE_EXTERNE, :sSIRET, :sNOM, :sRUE_1, :sRUE_2, :sCODE_POSTAL, :sVILLE, "
               ":sPAYS , :sTELEPHONE ,:sTELECOPIE ,:sE_MAIL ,:sCOMMENT ,:sLOGO ,:sSITE_WEB ,:sFAVORI) MATCHING(ID)";
    case TTypeSqlEntreprises::fDeleteEntreprises:
        return "DELETE FROM ENTREPRISES WHERE  ID = :sID";
    case TTypeSqlEntreprises::fUpdateOrInsertEntreprisesCat:
        // MATCHING(ID_COURANT): a category row is found again by its code. The 2012 store matches
        // by the company's ID instead.
        return "UPDATE OR INSERT INTO ENTREPRISES_CATEGORIES(ID_ENTREPRISES, ID_COURANT, CATEGORIES) VALUES "
               "(:sID_ENTREPRISES, :sID_COURANT, :sCATEGORIES) MATCHING(ID_COURANT);";
    }
    // Reached only for a value outside the enum.
    return QString();
}

QString TCDSEntreprises::companyUpsertText() const
{
    return getSqlEntreprises(TTypeSqlEntreprises::fUpdateOrInsertEntreprises);
}

QString TCDSEntreprises::categoryUpsertText() const
{
    return getSqlEntreprises(TTypeSqlEntreprises::fUpdateOrInsertEntreprisesCat);
}

void TCDSEntreprises::FiltreEntreprises(const QString &filtre, TTypeSqlEntreprises rRequete)
{
    // Checked before anything is opened, so a write kind never reaches the database.
    if (!isSelect(rRequete))
        throw platform::Error(QStringLiteral("Cette requête ne sélectionne pas d'entreprises"));
    if (!isActive())
        open();
    // Without a database the store is left as it was after opening.
    if (!fUIBDatabase)
        return;
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
    auto statement = op.prepare(getSqlEntreprises(rRequete));
    statement->setString("sType", TypeCompte);
    // fSelectBase has no search parameter, so the filter is bound only for the three search kinds.
    if (statement->hasParam("sEntreprises"))
        statement->setString("sEntreprises", filtre);
    statement->execute();
    // The store is emptied only after execute has succeeded, so a statement that throws leaves the
    // previous rows in place.
    emptyDataSet();
    FillFromQuery(*this, *statement);
    // The commit comes after the fill, so it is skipped when FillFromQuery throws.
    op.commit();
}
