#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

// The database lines of the system information window; each value has its fallback, so this never fails.
struct DatabaseInformation {
    QString engineVersion;   // "inaccessible" when it cannot be read
    QString schemaVersion;   // "version inconnue" when it cannot be read
    qint64 attachments = 0;  // connected users, 0 when unknown
    qint64 sizeBytes = 0;    // pages × page size, 0 when unknown
};

DatabaseInformation ReadDatabaseInformation(fb::Database &db);

// "12,345" for 12 345 678 bytes: thousands of thousands, regional decimal separator, no fixed decimals.
QString DatabaseSizeText(qint64 bytes, const QLocale &locale);

// The window's lines; the operating-system line only when `osDescription` is not null.
QStringList SystemInformationLines(const DatabaseInformation &info, const QString &osDescription,
                                   const QLocale &locale);
