/*
 * Store over USERS in which MOT_DE_PASSE holds only a password just typed. Loaded rows get it
 * emptied, and an update writes the password only when one was typed, binding its hash in place of
 * the text. Deletions first pass a check that refuses removing the logged-in user or the last row.
 */
#include "app/TcdsUsers.h"

#include "app/PasswordHash.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Statement.h"

using platform::FieldType;

TcdsUsers::TcdsUsers(QObject *owner) : TStore(owner)
{
    defineColumns({"USERS",
                   "UTILISATEUR",
                   {
                       {"ID_SITE", FieldType::Integer},
                       {"UTILISATEUR", FieldType::String, 20},
                       // the password as typed; its hash is written by fsqlUpdatePass alone
                       {"MOT_DE_PASSE", FieldType::String, 10, StoreColumn::Never},
                       {"ROLE", FieldType::String, 10},
                       {"NOM", FieldType::String, 30},
                       {"PRENOM", FieldType::String, 30},
                       {"PHOTO", FieldType::Graphic},
                   }});
    // the store's own statements, kept as they are written
    SetsqlSelect("select * from USERS");
    // This statement leaves MOT_DE_PASSE out, so editing a user without typing a password keeps
    // the stored digest.
    SetsqlUpdate("UPDATE OR INSERT INTO USERS(ID_SITE, UTILISATEUR, ROLE, NOM, PRENOM, PHOTO) VALUES (:sID_SITE, "
                 ":sUTILISATEUR, :sROLE, :sNOM, :sPRENOM, :sPHOTO )MATCHING(UTILISATEUR) ");
    fsqlUpdatePass = "UPDATE OR INSERT INTO USERS(ID_SITE, UTILISATEUR, MOT_DE_PASSE, ROLE, NOM, PRENOM, PHOTO) VALUES "
                     "(:sID_SITE, :sUTILISATEUR, :sMOT_DE_PASSE, :sROLE, :sNOM, :sPRENOM, :sPHOTO )"
                     "MATCHING(UTILISATEUR) ";
    // The check runs first; its Abort stops the deletion before deleteRecord is reached.
    beforeDelete = [this](platform::RecordSet &) {
        refuseEmptyingTheTable();
        deleteRecord();
    };
}

void TcdsUsers::refuseEmptyingTheTable()
{
    // The check only applies when UpdateBase is set.
    if (!UpdateBase)
        return; // the store working on itself
    const QString user = field("UTILISATEUR").asString().trimmed();
    if (!LoggedInUser.trimmed().isEmpty() && user == LoggedInUser.trimmed()) {
        platform::ShowWarning(QStringLiteral("L'utilisateur « %1 » est l'utilisateur connecté : il ne peut pas être "
                                             "supprimé.")
                                  .arg(user));
        throw platform::Abort();
    }
    // Keeping at least one row matters because CheckLogin accepts any name once USERS is empty.
    if (recordCount() <= 1) {
        platform::ShowWarning(QStringLiteral("Le dernier utilisateur ne peut pas être supprimé : sans utilisateur, "
                                             "la connexion accepterait n'importe quel nom."));
        throw platform::Abort();
    }
}

bool TcdsUsers::passwordTyped() const { return !field("MOT_DE_PASSE").asString().isEmpty(); }

QString TcdsUsers::updateText() const { return passwordTyped() ? fsqlUpdatePass : fsqlUpdate; }

QString TcdsUsers::deleteText() const { return QStringLiteral("DELETE FROM USERS WHERE  UTILISATEUR = :sUtilisateur"); }

void TcdsUsers::bindUpdateParams(fb::Statement &statement)
{
    bindFromFields(statement);
    // Only fsqlUpdatePass has this parameter; the hash overwrites the plain text that
    // bindFromFields bound.
    if (statement.hasParam("sMOT_DE_PASSE"))
        statement.setString("sMOT_DE_PASSE", HashPassword(field("MOT_DE_PASSE").asString()));
}

// Emptying the field keeps the stored digest out of the store and leaves passwordTyped false until
// a password is typed.
void TcdsUsers::adjustLoadedRow(const fb::Statement &) { field("MOT_DE_PASSE").setAsString(QString()); }
