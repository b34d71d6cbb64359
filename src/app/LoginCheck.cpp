/*
 * Decides whether a login is accepted, and on which site, from USERS in one read-committed
 * operation. An empty table accepts any name; otherwise the stored digest is compared with the
 * hash of the typed password.
 */
#include "app/LoginCheck.h"

#include "app/PasswordHash.h"
#include "db/DbOperation.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"

LoginDecision CheckLogin(fb::Database &db, const QString &user, const QString &password)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto count = op.prepare("select count(*) from USERS");
    count->execute();
    count->fetch();
    LoginDecision decision;
    if (count->asInt64(0) == 0) {
        decision.accepted = true; // a new database: the first user is still to be created
        return decision;
    }
    auto row = op.prepare("select ID_SITE, MOT_DE_PASSE from USERS where UTILISATEUR = :sUTILISATEUR");
    row->setString("sUTILISATEUR", user);
    row->execute();
    // An unknown user name returns the default decision: refused, site 1.
    if (!row->fetch())
        return decision;
    // Spaces around the stored digest and letter case are ignored in the comparison.
    decision.accepted = row->asString("MOT_DE_PASSE").trimmed().compare(HashPassword(password), Qt::CaseInsensitive) == 0;
    const int site = row->isNull("ID_SITE") ? 0 : row->asInteger("ID_SITE");
    // A null, zero or negative ID_SITE gives site 1.
    decision.siteId = site > 0 ? site : 1;
    op.commit();
    return decision;
}
