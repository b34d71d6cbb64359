/*
 * Full company store. The constructor installs a select with the condition E.ID<0, an upsert that
 * also writes APE and the invoice footer, and an after-open hook that reloads sqlSelect. Every
 * search goes through fillWith, which prepares the statement in a read-committed operation, binds
 * it and hands it to SelectData. SelectData sets UpdateBase for the whole fill, so nothing loaded
 * is written back. ensureOpen opens the store with the hook set aside, so that a search does not
 * trigger a second load first.
 */
#include "reference/TCDSEntreprises2012.h"

#include "db/DbOperation.h"
#include "db/SearchText.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Statement.h"
#include "reference/QueryFill.h"

namespace {
const char *const kColumns =
    "E.ID as ID_E,E.ID_LOCAL ,E.COMPTE_EXTERNE ,E.SIRET ,E.NOM ,E.RUE_1 ,E.RUE_2 ,E.CODE_POSTAL , E.VILLE , E.PAYS, "
    "E.TELEPHONE, E.TELECOPIE, E.E_MAIL, E.COMMENT, E.LOGO, E.SITE_WEB, E.FAVORI, E.APE, E.PIED_FACTURE, "
    "C.CATEGORIES, C.ID_COURANT ";
const char *const kFrom = " from ENTREPRISES E join ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES=E.ID ";

QString companySelect(const QString &head, const QString &where)
{
    return head + QString(kColumns) + kFrom + where;
}
} // namespace

TCDSEntreprises2012::TCDSEntreprises2012(QObject *owner) : TCompanyStore(owner, true)
{
    SetsqlSelect("select " + QString(kColumns) + kFrom + "where E.ID<0");
    SetsqlUpdate("UPDATE OR INSERT INTO ENTREPRISES(ID, ID_LOCAL, COMPTE_EXTERNE, SIRET, NOM, RUE_1, RUE_2, "
                 "CODE_POSTAL, VILLE, PAYS, TELEPHONE, TELECOPIE ,E_MAIL ,COMMENT, LOGO ,SITE_WEB, FAVORI, "
                 "APE,PIED_FACTURE) VALUES (:sID, :sID_LOCAL, :sCOMPTE_EXTERNE, :sSIRET, :sNOM, :sRUE_1, :sRUE_2, "
                 ":sCODE_POSTAL, :sVILLE, :sPAYS , :sTELEPHONE ,:sTELECOPIE ,:sE_MAIL ,:sCOMMENT ,:sLOGO ,:sSITE_WEB "
                 ",:sFAVORI, :sAPE,:sPIED_FACTURE) MATCHING(ID)");
    // Runs on every open, including the one inside RefreshEntreprises.
    afterOpen = [this](RecordSet &) { odAfterOpen(); };
}

QString TCDSEntreprises2012::categoryUpsertText() const
{
    // MATCHING(ID_ENTREPRISES): the category row is found again by the company's ID, so a second
    // post of that company rewrites the same row.
    return "UPDATE OR INSERT INTO ENTREPRISES_CATEGORIES(ID_ENTREPRISES, ID_COURANT, CATEGORIES) VALUES "
           "(:sID_ENTREPRISES, :sID_COURANT, :sCATEGORIES) MATCHING(ID_ENTREPRISES);";
}

void TCDSEntreprises2012::odAfterOpen()
{
    // After SetOdAfterPostNil(true), or without a database, opening loads nothing.
    if (fodAfterPostNil || !fUIBDatabase)
        return;
    try {
        // sqlSelect has no parameters, so the bind step does nothing.
        fillWith(fsqlSelect, [](fb::Statement &) {});
    } catch (const std::exception &e) {
        platform::ShowWarning("TCDSEntreprise2012.odAfterOpen, erreur : " + platform::errorText(e));
    }
}

void TCDSEntreprises2012::ensureOpen()
{
    if (isActive())
        return;
    // The hook is set aside only for this open and put back afterwards, leaving later opens
    // unchanged.
    const Event fill = afterOpen;
    afterOpen = nullptr;
    open();
    afterOpen = fill;
}

void TCDSEntreprises2012::SelectData(fb::Statement &query)
{
    ensureOpen();
    // While UpdateBase is true, writesBack is false, so the records appended here are not posted
    // back to the database.
    UpdateBase = true;
    Quiet quiet(*this);
    // The store is emptied before execute: a failing statement leaves it empty, while a failure
    // during reading keeps the rows read so far.
    emptyDataSet();
    try {
        query.execute();
        FillFromQuery(*this, query);
    } catch (const std::exception &e) {
        // A record left in edit by the interrupted fill is cancelled before the cursor moves to
        // the first record.
        if (isEditing())
            cancel();
        first();
        platform::ShowWarning("TCDSEntreprise2012.getdata erreur :" + platform::errorText(e));
    }
    UpdateBase = false;
}

template <typename Bind> void TCDSEntreprises2012::fillWith(const QString &sql, Bind bind)
{
    DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
    auto statement = op.prepare(sql);
    bind(*statement);
    SelectData(*statement);
    op.commit();
}

void TCDSEntreprises2012::FiltreEntreprises(const QString &IDOrNom, const QString &Categorie)
{
    ensureOpen();
    // An empty category only empties the store, with no query and even without a database.
    if (Categorie.isEmpty()) {
        emptyDataSet();
        return;
    }
    if (!fUIBDatabase)
        return;
    // IDOrNom "12" finds the companies of the category whose name or ID_COURANT contains "12".
    fillWith(companySelect("select ", "Where C.CATEGORIES =:sCategorie and (E.NOM containing " +
                                          SearchedText("sIDOrNom") + " or C.ID_COURANT containing " +
                                          SearchedText("sIDOrNom") + ")"),
             [&](fb::Statement &s) {
                 s.setString("sCategorie", Categorie);
                 s.setString("sIDOrNom", IDOrNom);
             });
}

void TCDSEntreprises2012::SelectbaseEntreprise(const QString &category)
{
    // The hook is cleared for good, so later opens and refreshes no longer replace these 15 rows.
    afterOpen = nullptr; // later opens and refreshes no longer reload sqlSelect
    ensureOpen();
    if (!fUIBDatabase)
        return;
    fillWith(companySelect("select first 15 ", "where C.CATEGORIES =:sCATEGORIES"),
             [&](fb::Statement &s) { s.setString("sCATEGORIES", category); });
}

void TCDSEntreprises2012::RefreshEntreprises()
{
    ensureOpen();
    emptyDataSet();
    // Closing and then opening runs the hook if it is still installed. After SelectbaseEntreprise
    // it is not, and the store stays empty.
    close();
    open();
}
