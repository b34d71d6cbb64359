/*
 * Keeps CODESPOSTAUX rows in a TStore whose select starts empty. Each search stores its texts,
 * sets a select with named parameters and reopens. bindSelectParams then binds the stored texts
 * during the load. AddCityByCodePostalAndPays reuses the search to look for the town before
 * appending a row.
 */
#include "db/TCDSCodePostal0.h"

#include "db/PostalCodes.h"
#include "db/SearchText.h"
#include "platform/fb/Statement.h"


TCDSCodePostal0::TCDSCodePostal0(QObject *owner) : TStore(owner)
{
    defineColumns(PostalCodesTable());
    // With no select, opening loads nothing and leaves the store empty.
    fsqlSelect.clear(); // empty until a search
}

void TCDSCodePostal0::bindSelectParams(fb::Statement &statement) const
{
    // Checked by name because the postal-code-only search has no sPAYS parameter.
    if (statement.hasParam("sCODEPOSTAL"))
        statement.setString("sCODEPOSTAL", searchCP_);
    if (statement.hasParam("sPAYS"))
        statement.setString("sPAYS", searchPays_);
}

void TCDSCodePostal0::reopen()
{
    // Closing and opening reloads with the new select, through the load that runs after each open.
    close();
    open();
}

void TCDSCodePostal0::SearchDataByCodePostalAndPays(const QString &cp, const QString &pays)
{
    searchCP_ = cp;
    searchPays_ = pays;
    SetsqlSelect("select * from CODESPOSTAUX where CODEPOSTAL containing " + SearchedText("sCODEPOSTAL") +
                 " and PAYS containing " + SearchedText("sPAYS") + " order by CODEPOSTAL, VILLE");
    reopen();
}

void TCDSCodePostal0::SearchDataByCodePostal(const QString &cp)
{
    searchCP_ = cp;
    // Cleared so the country of an earlier search is not carried over.
    searchPays_.clear();
    SetsqlSelect("select * from CODESPOSTAUX where CODEPOSTAL containing " + SearchedText("sCODEPOSTAL") +
                 " order by CODEPOSTAL, VILLE");
    reopen();
}

void TCDSCodePostal0::AddCityByCodePostalAndPays(const QString &cp, const QString &pays, const QString &ville)
{
    SearchDataByCodePostalAndPays(cp, pays);
    // The search finds postal codes that contain `cp` ("7500" finds 75001): only a row of that very postal code,
    // country and town counts.
    for (first(); !eof(); next())
        if (field("CODEPOSTAL").asString() == cp && field("VILLE").asString() == ville &&
            field("PAYS").asString().compare(pays, Qt::CaseInsensitive) == 0)
            return;
    // Posting the appended row writes it to the database through the store's post hook.
    append();
    field("CODEPOSTAL").setAsString(cp);
    field("VILLE").setAsString(ville);
    field("PAYS").setAsString(pays);
    post();
}
