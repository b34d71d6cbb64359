#pragma once

#include "TestDatabase.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QDate>
#include <QMap>
#include <QProcess>
#include <QStringList>

// cadrelle-cli invoice on the demonstration database. Its client Cli0000000007 has 16 delivered orders not yet
// invoiced: 5 193,33 HT, 6 232,00 TTC, invoiced by site 1 (prefix LYO) as LYO5, after the four invoices of the
// demonstration.
namespace demoinvoicing
{

inline const QString Client = QStringLiteral("Cli0000000007");
constexpr int Orders = 16;
constexpr int DemoInvoices = 4;
inline const QString Result = QStringLiteral("LYO5\t5193.33\t0.00\t1038.67\t6232.00");

inline QString cli()
{
    return QString(CADRELLE_BINARY_DIR) + QStringLiteral("/tools/cli/cadrelle-cli");
}

// The client's unbilled orders of every day until today, into `pdf`.
inline QStringList arguments(const QString &database, const QString &pdf)
{
    return {"invoice",    database, "--site",     "1",    "--client",
            Client,       "--du",   "01/01/2000", "--au", QDate::currentDate().toString("dd/MM/yyyy"),
            "--unbilled", "--pdf",  pdf};
}

struct Run {
    int status = -1; // -1: it did not end in time, or crashed
    QString out;
    QString err;
};

inline Run finish(QProcess &process)
{
    Run run;
    if (process.waitForFinished(180000) && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline Run invoice(const QString &database, const QString &pdf)
{
    QProcess process;
    process.start(cli(), arguments(database, pdf));
    return finish(process);
}

// A whole number read in a transaction of its own on any connection: the monitoring tables (MON$) give a fresh
// picture of every connection, of this process or another, in each transaction.
inline int count(fb::Database &db, const QString &sql)
{
    fb::Transaction transaction(db);
    fb::Statement query(transaction, sql);
    query.execute();
    query.fetch();
    const int n = query.asInteger(0);
    query.close();
    transaction.commit();
    return n;
}

inline QVariant scalar(TestDatabase &base, const QString &sql)
{
    const QVariant value = base.scalar(sql);
    base.db().disconnect();
    return value;
}

// What would show a half-made invoice, as text (empty when nothing does): an invoice without totals or without
// lines, an invoice whose amount before tax is not the sum of its lines, a line or an order marked for an
// invoice that does not exist.
inline QString halfMade(TestDatabase &base)
{
    const QList<std::pair<const char *, const char *>> checks{
        {"factures sans totaux", "select count(*) from FACTURES where F_PRIX_HT is null or F_PRIX_TTC is null"},
        {"factures sans lignes",
         "select count(*) from FACTURES f where not exists (select 1 from FACTURE_DETAILS d where d.ID_FACTURE = "
         "f.ID)"},
        {"factures dont le total n'est pas la somme des lignes",
         "select count(*) from FACTURES f where F_PRIX_HT <> (select sum(PRIX_TOTAL) from FACTURE_DETAILS d where "
         "d.ID_FACTURE = f.ID)"},
        {"lignes sans facture",
         "select count(*) from FACTURE_DETAILS d where not exists (select 1 from FACTURES f where f.ID = "
         "d.ID_FACTURE)"},
        {"livraisons marquées d'une facture absente",
         "select count(*) from LIVRAISONS0 l where l.S_FACTURE_NUM > 0 and not exists (select 1 from FACTURES f "
         "where f.ID = l.S_FACTURE_NUM)"}};
    QStringList found;
    for (const auto &[what, sql] : checks)
        if (const int n = scalar(base, QString::fromUtf8(sql)).toInt())
            found << QString("%1 %2").arg(n).arg(QString::fromUtf8(what));
    return found.join(", ");
}

// The invoices holding the client's delivered orders: invoice → how many of them (0 for those not invoiced).
inline QMap<int, int> ordersByInvoice(TestDatabase &base)
{
    QMap<int, int> map;
    fb::Transaction transaction(base.db());
    fb::Statement query(transaction, "select coalesce(S_FACTURE_NUM, 0), count(*) from LIVRAISONS0 where "
                                     "P_ID_COURANT = :client and S_SUIVI in ('Livrée', 'R_Livrée') group by 1");
    query.setString("client", Client);
    query.execute();
    while (query.fetch())
        map.insert(query.asInteger(0), query.asInteger(1));
    query.close();
    transaction.commit();
    base.db().disconnect();
    return map;
}

inline int invoices(TestDatabase &base)
{
    return scalar(base, "select count(*) from FACTURES").toInt();
}

} // namespace demoinvoicing
