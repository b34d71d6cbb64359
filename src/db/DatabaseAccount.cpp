/*
 * Gathers the candidate database accounts: the embedded user, the ISC_USER and ISC_PASSWORD
 * variables, and a preference file. FirstGivenAccount merges candidates in the order it gets them,
 * falling back to SYSDBA.
 */
#include "db/DatabaseAccount.h"

#include "db/PreferenceFile.h"
#include "platform/recordset/RecordSet.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

DatabaseAccount EmbeddedAccount()
{
    return {EmbeddedUser, QString()};
}

DatabaseAccount EnvironmentAccount()
{
    return {qEnvironmentVariable("ISC_USER"), qEnvironmentVariable("ISC_PASSWORD")};
}

DatabaseAccount PreferenceAccount(const QString &preferenceFile)
{
    struct stat info {
    };
    // The file is read only when it exists, is a regular file and is owned by the effective user;
    // otherwise it gives an empty account.
    if (::stat(QFile::encodeName(preferenceFile).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return {};
    try {
        const auto prefs = LoadPreferences(preferenceFile);
        return {PreferenceValue(*prefs, QStringLiteral("vFBUser")),
                PreferenceValue(*prefs, QStringLiteral("vFBPassword"))};
    } catch (const std::exception &) {
        return {}; // an unreadable preference file gives no account
    }
}

DatabaseAccount FirstGivenAccount(std::initializer_list<DatabaseAccount> places)
{
    // User and password are chosen independently: the first non-empty user (trimmed) and the first
    // non-empty password. {("", "x"), ("bob", "")} gives bob with x; with no user at all, SYSDBA
    // is used and the password may stay empty.
    DatabaseAccount account;
    for (const DatabaseAccount &place : places) {
        if (account.user.isEmpty())
            account.user = place.user.trimmed();
        if (account.password.isEmpty())
            account.password = place.password;
    }
    if (account.user.isEmpty())
        account.user = QStringLiteral("SYSDBA");
    return account;
}
