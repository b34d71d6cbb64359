/*
 * Gives the pickup tests a fresh schema database, recorders for messages and navigation, and
 * run-time values set to site 1. It also seeds the companies that pickups point at. Tests write
 * pickups straight into LIVRAISONS0 with pickup() and read single columns back with column(). The
 * constructor makes the French locale the default and the destructor restores the system one. All
 * dates derive from today, captured once at construction, so offsets stay consistent within a
 * test.
 */
#pragma once

#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "OrderFixture.h"
#include "PartnerFixture.h"
#include "TestDatabase.h"

#include "deliveries/TCDSEnlevement.h"
#include "platform/desktop/Desktop.h"
#include "session/AppValues.h"
#include "session/WorkContext.h"

#include <QDateTime>
#include <QTest>

// A small database for the pickups: the site company "Cadrelle Lyon" (its address is site 1), two clients, a
// carrier, and pickups written straight into LIVRAISONS0. Dates are relative to today.
struct PickupFixture {
    TestDatabase db{TestDatabase::Schema};
    MessageRecorder messages;
    NavigationRecorder navigation;
    AppValues values; // the program's run-time values: site 1
    const QDate today = QDate::currentDate();

    // Company 1 is the site company and also has an address row under the same code. Companies 3,
    // 4 and 5 are clients with codes ending 1 to 3, and company 8 is a carrier.
    PickupFixture()
    {
        QLocale::setDefault(platform::frenchLocale());
        values.aID_Sites = 1;
        company(1, "Cadrelle Lyon", "Sit0000000001", "Sites", "69800", "Saint-Priest");
        insertRow(db, "ENTREPRISES_ADRESSES",
                  {{"ID", 1}, {"ID_ENTREPRISES", 1}, {"ID_COURANT", "Sit0000000001"}, {"NOM", "Quai Lyon"}});
        company(3, "Fromagerie Perrin", "Cli0000000001", "Clients", "74000", "Annecy");
        company(4, "Textiles Garnier", "Cli0000000002", "Clients", "67000", "Strasbourg");
        company(5, "Fromages Perrier", "Cli0000000003", "Clients", "73000", "Chambéry");
        company(8, "Alpha", "Tra0000000008", "Transporteurs", "69000", "Lyon");
    }
    ~PickupFixture() { QLocale::setDefault(QLocale::system()); }

    // What the windows of a test receive.
    WorkContext context() { return WorkContext{.database = &db.db(), .values = &values}; }

    // Each company gets one ENTREPRISES row in France and one category row linking its code to the
    // category.
    void company(int id, const QString &name, const QString &code, const QString &category,
                 const QString &postalCode, const QString &city)
    {
        insertRow(db, "ENTREPRISES",
                  {{"ID", id}, {"NOM", name}, {"CODE_POSTAL", postalCode}, {"VILLE", city}, {"PAYS", "France"}});
        insertRow(db, "ENTREPRISES_CATEGORIES",
                  {{"ID_ENTREPRISES", id}, {"ID_COURANT", code}, {"CATEGORIES", category}});
    }

    // today shifted by offset days at the given time; for example, day(-2, 9, 17) is two days back
    // at 09:17.
    QDateTime day(int offset, int hour = 9, int minute = 0) const
    {
        return QDateTime(today.addDays(offset), QTime(hour, minute));
    }

    // A pickup of client `code` (company `clientId`) at site 1.
    void pickup(int id, const QString &status, const QDateTime &created, const QVariantMap &more = {},
                const QString &code = "Cli0000000001", int clientId = 3)
    {
        // Every pickup is at site 1 with the pickup type. R_ID_COURANT, R_ID and R_TYPE overwrite
        // anything in more. R_NOM keeps a value given in more and otherwise defaults to the site
        // company's name.
        OrderRow row(id, 1, TCDSEnlevement::Enlevement, status, created);
        row.more = more;
        row.more.insert("R_ID_COURANT", code);
        row.more.insert("R_ID", clientId);
        row.more.insert("R_NOM", row.more.value("R_NOM", "Cadrelle Lyon"));
        row.more.insert("R_TYPE", "CLIENTS");
        row.insert(db);
    }

    // Reads one column of one pickup by S_ID; tests take an invalid result as the row being gone.
    QVariant column(int id, const char *name)
    {
        return db.scalar(QString("select %1 from LIVRAISONS0 where S_ID = %2").arg(name).arg(id));
    }

    // Returns S_ID values in the set's row order. An inactive set gives an empty list instead of
    // being read.
    static QList<qint64> listed(platform::RecordSet &set)
    {
        QList<qint64> ids;
        if (!set.isActive())
            return ids;
        for (int row = 0; row < set.recordCount(); ++row)
            ids << set.valueAt(row, set.field("S_ID").index()).toLongLong();
        return ids;
    }
};
