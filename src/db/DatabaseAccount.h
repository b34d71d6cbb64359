#pragma once

#include <QString>

#include <initializer_list>

// The Firebird account a database is opened with. No account is built into the program: a database on a server
// is opened with the account its user gives; a plain path opens with the embedded engine, which asks for none.
struct DatabaseAccount {
    QString user;
    QString password;

    bool operator==(const DatabaseAccount &) const = default;
};

// The user name of the embedded engine, which checks no password: the owner of the databases the program makes,
// whose rights every statement needs. The file's own permissions guard a local database.
inline const QString EmbeddedUser = QStringLiteral("SYSDBA");

// The account of a database opened with the embedded engine.
DatabaseAccount EmbeddedAccount();

// Firebird's own ISC_USER and ISC_PASSWORD of the environment.
DatabaseAccount EnvironmentAccount();

// The account saved in the user's own preference file ("vFBUser", "vFBPassword"): read only from a regular file
// that belongs to the user running the program, empty otherwise.
DatabaseAccount PreferenceAccount(const QString &preferenceFile);

// Each of the user and the password from the first of `places` that gives it; the user is the server's
// administrator SYSDBA when none does. An empty password means that no place gives one.
DatabaseAccount FirstGivenAccount(std::initializer_list<DatabaseAccount> places);
