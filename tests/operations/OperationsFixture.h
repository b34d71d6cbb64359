#pragma once

#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "TestDatabase.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "session/AppValues.h"
#include "session/WorkContext.h"

#include <QDateTime>
#include <QVariantMap>

// A small database for the money-after-the-transport windows: site 1, carriers and one client that bears a
// carrier's name.
//   10 "Alpha Transports"  favourite ("oui"), with carrier settings, code Tra0000000010
//   11 "Beta Fret"         favourite ("oui"), with carrier settings, code Tra0000000011
//   12 "Flotte Maison"     "Principal", with carrier settings, code Tra0000000012
//   13 "Enlèvement"        favourite, left out of every list
//   14 "Gamma Route"       not a favourite, code Tra0000000014
//   5  "Alpha Transports"  a client (category "Clients") with a lower identifier, code Cli0000000005
// Orders are added by the tests with `order`.
struct OperationsFixture {
    OperationsFixture()
    {
        company(1, "Cadrelle Lyon", "Sites", "Sit0000000001", "oui");
        company(10, "Alpha Transports", "Transporteurs", "Tra0000000010", "oui", "04 78 00 00 10", true);
        company(11, "Beta Fret", "Transporteurs", "Tra0000000011", "oui", "04 78 00 00 11", true);
        company(12, "Flotte Maison", "Transporteurs", "Tra0000000012", "Principal", "04 78 00 00 12", true);
        company(13, "Enlèvement", "Transporteurs", "Tra0000000013", "oui", {}, true);
        company(14, "Gamma Route", "Transporteurs", "Tra0000000014", "non");
        company(5, "Alpha Transports", "Clients", "Cli0000000005", "oui", "01 00 00 00 05");
        values.aID_Sites = 1;
        values.aLogin = QStringLiteral("amelie");
        context = WorkContext{.database = &base.db(), .values = &values};
    }

    void company(int id, const QString &name, const QString &category, const QString &code, const QString &favori,
                 const QString &phone = {}, bool settings = false)
    {
        insert("ENTREPRISES", {{"ID", id},
                               {"NOM", name},
                               {"FAVORI", favori},
                               {"TELEPHONE", phone},
                               {"TELECOPIE", phone.isEmpty() ? QVariant() : QVariant(phone + " (fax)")}});
        insert("ENTREPRISES_CATEGORIES", {{"ID_ENTREPRISES", id}, {"ID_COURANT", code}, {"CATEGORIES", category}});
        if (settings)
            insert("TRANSPORTEURS0", {{"ID", id}, {"ID_ENTREPRISES", id}, {"T_MODELE", "Messagerie 01"}});
    }

    // One order: S_ID, carrier identifier, and any other column. T_NOM follows the carrier; the order is of
    // site 1 and delivered unless told otherwise.
    void order(int sId, int carrier, QVariantMap more = {})
    {
        static const QHash<int, QString> names{{10, "Alpha Transports"},
                                               {11, "Beta Fret"},
                                               {12, "Flotte Maison"},
                                               {13, "Enlèvement"},
                                               {14, "Gamma Route"}};
        more.insert("S_ID", sId);
        more.insert("T_ID", carrier);
        if (!more.contains("T_NOM"))
            more.insert("T_NOM", names.value(carrier));
        if (!more.contains("S_ID_SITE"))
            more.insert("S_ID_SITE", 1);
        if (!more.contains("S_SUIVI"))
            more.insert("S_SUIVI", "Livrée");
        insert("LIVRAISONS0", more);
    }

    void insert(const QString &table, const QVariantMap &values)
    {
        QStringList names, params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            params << ":p" + it.key();
        }
        fb::Transaction transaction(base.db());
        fb::Statement statement(transaction, "insert into " + table + " (" + names.join(',') + ") values (" +
                                                 params.join(',') + ")");
        for (auto it = values.begin(); it != values.end(); ++it)
            statement.setParam("p" + it.key(), it.value());
        statement.execute();
        transaction.commit();
        base.db().disconnect();
    }

    QVariant scalar(const QString &sql)
    {
        const QVariant value = base.scalar(sql);
        base.db().disconnect();
        return value;
    }

    TestDatabase base;
    AppValues values;
    WorkContext context;
};

// A day of the current month or of a month around it, at a time.
inline QDateTime dayOf(int monthsFromNow, int day, const QTime &time = QTime(10, 0))
{
    const QDate first = QDate::currentDate().addMonths(monthsFromNow);
    return QDateTime(QDate(first.year(), first.month(), day), time);
}
