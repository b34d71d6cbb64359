/*
 * Gathers the database figures for the system information window. ReadDatabaseInformation runs
 * four independent queries through readFirst, each with its own fallback value, then disconnects.
 * SystemInformationLines turns the result into display lines, using DatabaseSizeText for the size.
 */
#include "db/SystemInformation.h"

#include "db/DbOperation.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"

#include <functional>

namespace {
// Runs one statement in its own transaction and reads its first column; false when it fails.
bool readFirst(fb::Database &db, const QString &sql, const std::function<void(const fb::Statement &)> &read)
{
    try {
        // Each query gets its own operation, so a failing query, such as one on a missing vversion
        // view, does not affect the others.
        DbOperation op(db, true);
        auto statement = op.prepare(sql);
        statement->execute();
        // An empty result counts as a failure, like an exception, and the caller keeps its
        // fallback value.
        if (!statement->fetch())
            return false;
        read(*statement);
        op.commit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
} // namespace

DatabaseInformation ReadDatabaseInformation(fb::Database &db)
{
    DatabaseInformation info;
    if (!readFirst(db, "SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') as version from rdb$database; ",
                   [&](const fb::Statement &s) { info.engineVersion = s.asString(0); }))
        info.engineVersion = "inaccessible";
    if (!readFirst(db, "select * from vversion",
                   [&](const fb::Statement &s) { info.schemaVersion = QString::number(s.asInt64(0)); }))
        info.schemaVersion = "version inconnue";
    if (!readFirst(db, "SELECT count(m.mon$user)FROM mon$attachments m ",
                   [&](const fb::Statement &s) { info.attachments = s.asInt64(0); }))
        info.attachments = 0;
    if (!readFirst(db, "select FIRST 1 MON$PAGES * MON$PAGE_SIZE from MON$DATABASE",
                   [&](const fb::Statement &s) { info.sizeBytes = s.asInt64(0); }))
        info.sizeBytes = 0;
    // Errors while disconnecting are ignored so that the gathered figures are still returned.
    try {
        db.setConnected(false);
    } catch (...) {
    }
    return info;
}

QString DatabaseSizeText(qint64 bytes, const QLocale &locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // The integer division drops the last three digits before dividing by 1000.0. For example, 12
    // 345 678 bytes give 12345 / 1000.0 = 12.345, shown as "12,345" in a French locale. 'g' with
    // 15 digits adds no trailing zeros, and the omitted group separator makes 1 234 567 890 bytes
    // read "1234,567".
    return plain.toString(double(bytes / 1000) / 1000.0, 'g', 15);
}

QStringList SystemInformationLines(const DatabaseInformation &info, const QString &osDescription,
                                   const QLocale &locale)
{
    QStringList lines;
    // A null description hides this line, but an empty non-null one still shows it.
    if (!osDescription.isNull())
        lines << "Version de Windows : " + osDescription << QString();
    lines << "Version du moteur de base de données Firebird : " + info.engineVersion;
    lines << "Version de la base de données : " + info.schemaVersion;
    // The empty strings become blank lines between the groups.
    lines << QString() << QString::number(info.attachments) + " utilisateurs connectés.";
    lines << QString() << "Taille de la base de donnée." + DatabaseSizeText(info.sizeBytes, locale) + " Mo";
    return lines;
}
