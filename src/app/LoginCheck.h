#pragma once

#include <QString>

namespace fb {
class Database;
}

// The decision on a login. When USERS holds no row (a new database) every name is accepted on site 1;
// otherwise only a user whose name matches and whose password gives the stored digest.
struct LoginDecision {
    bool accepted = false;
    int siteId = 1; // the user's ID_SITE, 1 when null or 0
};

// Raises the connection error when the database cannot be reached.
LoginDecision CheckLogin(fb::Database &db, const QString &user, const QString &password);
