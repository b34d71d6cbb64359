/*
 * Builds delivery rows for tests. OrderRow collects one LIVRAISONS0 row and inserts it in a
 * transaction of its own, binding every value as a named parameter. at() makes timestamps in a
 * fixed year.
 */
#pragma once

#include "TestDatabase.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDateTime>
#include <QVariant>

// One LIVRAISONS0 row for a test; columns left unset stay null.
struct OrderRow {
    OrderRow(int id, int site = 1, const QVariant &carrier = QStringLiteral("Alpha"),
             const QString &status = QStringLiteral("Prête"), const QDateTime &created = {},
             const QDateTime &delivered = {}, const QVariant &invoice = {}, const QVariant &payer = {})
        : id(id), site(site), carrier(carrier), status(status), created(created), delivered(delivered),
          invoice(invoice), payer(payer)
    {
    }

    int id;
    int site;
    QVariant carrier; // T_NOM; a null QVariant writes NULL
    QString status;
    QDateTime created;
    QDateTime delivered;
    QVariant invoice; // S_FACTURE_NUM
    QVariant payer;   // P_ID
    QVariantMap more; // any other column

    void insert(TestDatabase &tdb) const
    {
        // more is copied first, so a named field overwrites a key of the same name in it.
        QVariantMap values = more;
        values.insert("S_ID", id);
        values.insert("S_ID_SITE", site);
        values.insert("T_NOM", carrier);
        values.insert("S_SUIVI", status);
        // An invalid, default QDateTime writes NULL.
        values.insert("S_DATE_CREATION", created.isValid() ? QVariant(created) : QVariant());
        values.insert("S_DATE_LIVRAISON", delivered.isValid() ? QVariant(delivered) : QVariant());
        values.insert("S_FACTURE_NUM", invoice);
        values.insert("P_ID", payer);
        QStringList names, params;
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << it.key();
            // The placeholder for column S_ID is ":pS_ID", bound below as "pS_ID". Names and
            // placeholders come from the same walk over the map, so they stay aligned.
            params << ":p" + it.key();
        }
        fb::Transaction transaction(tdb.db());
        fb::Statement statement(transaction,
                                "insert into LIVRAISONS0 (" + names.join(',') + ") values (" + params.join(',') + ")");
        for (auto it = values.begin(); it != values.end(); ++it)
            statement.setParam("p" + it.key(), it.value());
        statement.execute();
        // Committing here makes the row visible to anything that opens its own transaction
        // afterwards.
        transaction.commit();
    }
};

inline QDateTime at(int day, int month = 12, const QTime &time = QTime(8, 0))
{
    return QDateTime(QDate(2026, month, day), time);
}
