#pragma once

#include <QObject>
#include <QString>
#include <memory>

struct AppValues;
namespace fb {
class Database;
}
namespace platform {
class RecordSet;
}

// The database module: the one connection that every store and window uses, with its parameters taken from
// the user preference file of the run-time values it is given (which receive the backup file's path). Creating
// it does not connect.
class TdmBrisane : public QObject
{
    Q_OBJECT
public:
    explicit TdmBrisane(AppValues &values, QObject *parent = nullptr);
    ~TdmBrisane() override;

    fb::Database *UIBdbBrisane = nullptr;
    std::unique_ptr<platform::RecordSet> CDSUser;
    QString vProtocol;
    QString fAdSavebackUp;

    // Sets the connection parameters from the preference file (does not connect, does not close).
    void ParamDatabase();
    // Creating a database is not offered by this module.
    void CreateDatabase() {}

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    AppValues &values_;
};

