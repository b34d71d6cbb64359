#include "platform/fb/Services.h"

#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/Text.h"

#include <QRegularExpression>

namespace fb
{

namespace
{

struct Location {
    QString host; // empty for the local (embedded) services manager
    QString path;
};

Location locate(const QString &name)
{
    Location where;
    namesServer(name, &where.host, &where.path);
    return where;
}

// An attached services manager, detached at the end of its scope.
class ServiceManager
{
public:
    ServiceManager(Client &client, const QString &host, const QString &user, const QString &password) : status_(client)
    {
        ParamBlock spb(client, Firebird::IXpbBuilder::SPB_ATTACH);
        if (!user.isEmpty())
            spb.addString(isc_spb_user_name, user.toUtf8());
        if (!password.isEmpty())
            spb.addString(isc_spb_password, password.toUtf8());
        // the local services manager is the embedded engine's, never the local server's
        spb.addString(isc_spb_config, host.isEmpty() ? "Providers=Engine12" : "Providers=Remote");
        const QByteArray name = (host.isEmpty() ? QString("service_mgr") : host + ":service_mgr").toUtf8();
        service_ = client.provider()->attachServiceManager(&status_, name.constData(), spb.length(), spb.buffer());
    }

    ~ServiceManager()
    {
        try {
            service_->detach(&status_);
        } catch (const Error &) {
            service_->release();
        }
    }

    ServiceManager(const ServiceManager &) = delete;
    ServiceManager &operator=(const ServiceManager &) = delete;

    void start(ParamBlock &spb) { service_->start(&status_, spb.length(), spb.buffer()); }

    // Reads the service's output line by line until it ends; a failure of the service raises here.
    void follow(const Services::LineCallback &onLine)
    {
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(32768);
        for (;;) {
            service_->query(&status_, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
            if (!readLines(buffer.data(), buffer.data() + buffer.size(), onLine))
                return;
        }
    }

private:
    // Hands the lines of one answer to onLine; false once the service has nothing more to say.
    static bool readLines(const unsigned char *p, const unsigned char *end, const Services::LineCallback &onLine)
    {
        bool more = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            if (item == isc_info_truncated || item == isc_info_data_not_ready) {
                more = true;
                continue;
            }
            if (item != isc_info_svc_line || p + 2 > end)
                break;
            const unsigned length = unsigned(p[0]) | (unsigned(p[1]) << 8);
            p += 2;
            if (length == 0)
                continue;
            more = true;
            if (onLine)
                onLine(
                    text::decode(reinterpret_cast<const char *>(p), qsizetype(std::min<qsizetype>(length, end - p))));
            p += length;
        }
        return more;
    }

    Status status_;
    Firebird::IService *service_ = nullptr;
};

} // namespace

Services::Services(const QString &libraryName, const QString &user, const QString &password)
    : libraryName_(libraryName), user_(user), password_(password)
{
}

Services::Services(const Database &database)
    : Services(database.libraryName(), database.userName(), database.passWord())
{
}

bool Services::onServer(const QString &databaseName)
{
    return !locate(databaseName).host.isEmpty();
}

void Services::backup(const QString &database, const QString &backupFile, const LineCallback &verbose) const
{
    Client &client = Client::forLibrary(libraryName_);
    const Location where = locate(database);
    ServiceManager manager(client, where.host, user_, password_);
    ParamBlock spb(client, Firebird::IXpbBuilder::SPB_START);
    spb.addTag(isc_action_svc_backup);
    spb.addString(isc_spb_dbname, where.path.toUtf8());
    spb.addString(isc_spb_bkp_file, backupFile.toUtf8());
    if (verbose)
        spb.addTag(isc_spb_verbose);
    manager.start(spb);
    manager.follow(verbose);
}

void Services::restore(const QString &backupFile, const QString &database, bool replace,
                       const LineCallback &verbose) const
{
    if (replace) // this program's own resting attachments would keep the database in use
        Database::closeRestingLines(database);
    Client &client = Client::forLibrary(libraryName_);
    const Location where = locate(database);
    ServiceManager manager(client, where.host, user_, password_);
    ParamBlock spb(client, Firebird::IXpbBuilder::SPB_START);
    spb.addTag(isc_action_svc_restore);
    spb.addString(isc_spb_bkp_file, backupFile.toUtf8());
    spb.addString(isc_spb_dbname, where.path.toUtf8());
    spb.addInt(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    if (verbose)
        spb.addTag(isc_spb_verbose);
    manager.start(spb);
    manager.follow(verbose);
}

} // namespace fb
