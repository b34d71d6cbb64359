#include "platform/fb/Services.h"

#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/Text.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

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

    // Reads the service's output line by line until it ends. A failure of the service raises here, and so does
    // an error line in its output: the engine's restore reports an incomplete backup only there, and goes on.
    void follow(const Services::LineCallback &onLine)
    {
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(32768);
        QStringList errors;
        const Services::LineCallback read = [&](const QString &line) {
            for (const QString &part : line.split(QLatin1Char('\n')))
                if (isErrorLine(part))
                    errors << part.trimmed();
            if (onLine)
                onLine(line);
        };
        for (;;) {
            service_->query(&status_, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
            if (!readLines(buffer.data(), buffer.data() + buffer.size(), read))
                break;
        }
        if (!errors.isEmpty())
            throw Error(errors.join(QLatin1Char('\n')));
    }

private:
    // "gbak: ERROR:…", "ERROR: Backup incomplete": the engine's tools start their error lines so.
    static bool isErrorLine(const QString &line)
    {
        static const QRegularExpression error(QStringLiteral("^\\s*(gbak:\\s*)?ERROR:"));
        return error.match(line).hasMatch();
    }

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

// The engine's restore asks for the next volume of a backup that ends too soon on the terminal, or else on the
// standard input, and waits there for an answer (a program started from a terminal or a script would hang on a
// question no one sees). The process gives up its terminal and its standard input first: the engine then finds no
// one to ask, and the backup is incomplete.
void leaveTerminalAndInput()
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0) {
        if (::getsid(0) != ::getpid()) // a session leader would hang its terminal up
            ::ioctl(tty, TIOCNOTTY);
        ::close(tty);
    }
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::close(nothing);
    }
}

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
    requirePasswordForServer(database, password_);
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
    Client &client = Client::forLibrary(libraryName_);
    const Location where = locate(database);
    requirePasswordForServer(database, password_);
    ServiceManager manager(client, where.host, user_, password_);
    if (where.host.isEmpty()) // the embedded engine runs the restore in this process
        leaveTerminalAndInput();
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
