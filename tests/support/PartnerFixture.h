#pragma once

#include "TestDatabase.h"

#include "deliveries/tcp/PartnerOrderServer.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QThread>
#include <QVariantMap>
#include <functional>

// A partner order server on 127.0.0.1 in a thread of its own, so that the blocking client of the test thread can
// talk to it. `setup` configures it before it starts.
class PartnerThread
{
public:
    explicit PartnerThread(const std::function<void(PartnerOrderServer &)> &setup = {})
        : server_(new PartnerOrderServer)
    {
        if (setup)
            setup(*server_);
        server_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            server_, [this] { port_ = server_->listen() ? server_->serverPort() : 0; }, Qt::BlockingQueuedConnection);
    }
    ~PartnerThread()
    {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    PartnerThread(const PartnerThread &) = delete;
    PartnerThread &operator=(const PartnerThread &) = delete;

    quint16 port() const { return port_; }
    QList<ReceivedOrder> orders() const { return server_->orders(); }

private:
    QThread thread_;
    PartnerOrderServer *server_;
    quint16 port_ = 0;
};

// Inserts one row with the given column values, each bound as a parameter.
inline void insertRow(TestDatabase &tdb, const QString &table, const QVariantMap &values)
{
    QStringList names, params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        params << ":p" + it.key();
    }
    fb::Transaction transaction(tdb.db());
    fb::Statement statement(transaction,
                            "insert into " + table + " (" + names.join(',') + ") values (" + params.join(',') + ")");
    for (auto it = values.begin(); it != values.end(); ++it)
        statement.setParam("p" + it.key(), it.value());
    statement.execute();
    transaction.commit();
}

inline void setParameter(TestDatabase &tdb, const QString &name, const QString &value)
{
    insertRow(tdb, "SOCIETE", {{"NVARIABLE", name}, {"DATA", value}, {"TYPE", QString()}});
}

// A company of category "Transporteurs"; a null account leaves COMPTE_EXTERNE null.
inline void insertCarrier(TestDatabase &tdb, int id, const QString &name, const QVariant &account)
{
    insertRow(tdb, "ENTREPRISES", {{"ID", id}, {"NOM", name}, {"COMPTE_EXTERNE", account}});
    insertRow(tdb, "ENTREPRISES_CATEGORIES",
              {{"ID_ENTREPRISES", id},
               {"ID_COURANT", QString("Tra%1").arg(id, 10, 10, QChar('0'))},
               {"CATEGORIES", "Transporteurs"}});
}
