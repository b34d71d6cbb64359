#include "platform/fb/Client.h"

#include "platform/desktop/Desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace fb
{

namespace
{

const char *const kSystemLibrary = "libfbclient.so.2";
const char *const kLibraryFile = "libfbclient.so";

bool isWindowsClientName(const QString &fileName)
{
    static const QStringList names{"fbclient.dll", "fbembed.dll", "gds32.dll"};
    return names.contains(fileName, Qt::CaseInsensitive);
}

QString existingOrEmpty(const QString &path)
{
    return QFileInfo::exists(path) ? path : QString();
}

QString fallbackLibrary()
{
    const QString inProgramFolder = existingOrEmpty(platform::programFolder() + kLibraryFile);
    return inProgramFolder.isEmpty() ? QString(kSystemLibrary) : inProgramFolder;
}

} // namespace

QString resolveClientLibrary(const QString &configured)
{
    const QString trimmed = configured.trimmed();
    if (trimmed.isEmpty())
        return fallbackLibrary();
    const QString name = QString(trimmed).replace('\\', '/'); // Windows folders of old preference files
    const QFileInfo info(name);
    if (!isWindowsClientName(info.fileName()))
        return trimmed;
    if (name.contains('/')) {
        const QString sameFolder = existingOrEmpty(info.path() + '/' + kLibraryFile);
        if (!sameFolder.isEmpty())
            return sameFolder;
    }
    return fallbackLibrary();
}

void prepareLockFolder()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + "/cadrelle/firebird-lock";
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

namespace
{
QMutex &loadedMutex()
{
    static QMutex mutex;
    return mutex;
}
std::map<QString, std::unique_ptr<Client>> &loadedClients()
{
    static std::map<QString, std::unique_ptr<Client>> loaded;
    return loaded;
}
} // namespace

void Client::shutdownAll()
{
    const QMutexLocker lock(&loadedMutex());
    for (auto &[path, client] : loadedClients()) {
        Status status(*client);
        try {
            client->provider()->shutdown(&status, 0, fb_shutrsn_app_stopped);
        } catch (const Error &) {
            // ending anyway
        }
    }
}

Client &Client::forLibrary(const QString &configured)
{
    QMutex &mutex = loadedMutex();
    auto &loaded = loadedClients();
    const QMutexLocker lock(&mutex);
    const QString path = resolveClientLibrary(configured);
    auto found = loaded.find(path);
    if (found == loaded.end())
        found = loaded.emplace(path, std::unique_ptr<Client>(new Client(path))).first;
    return *found->second;
}

Client::Client(const QString &path) : path_(path), library_(path)
{
    prepareLockFolder();
    if (!library_.load())
        throw Error(QString("Impossible de charger la bibliothèque cliente Firebird « %1 » : %2")
                        .arg(path, library_.errorString()));
    using MasterFunction = Firebird::IMaster *(*)();
    auto getMaster = reinterpret_cast<MasterFunction>(library_.resolve("fb_get_master_interface"));
    if (!getMaster)
        throw Error(QString("La bibliothèque « %1 » n'est pas une bibliothèque cliente Firebird 3 "
                            "(fb_get_master_interface absente).")
                        .arg(path));
    master_ = getMaster();
    provider_ = master_->getDispatcher();
    util_ = master_->getUtilInterface();
    sqlCode_ = reinterpret_cast<SqlCodeFunction>(library_.resolve("isc_sqlcode"));
}

Error Client::errorFrom(Firebird::IStatus *status) const
{
    char text[4096];
    const unsigned length = util_->formatStatus(text, sizeof text, status);
    const ISC_STATUS *vector = status->getErrors();
    const long gds = (vector[0] == isc_arg_gds) ? long(vector[1]) : 0;
    const int sql = sqlCode_ ? int(sqlCode_(vector)) : 0;
    return Error(QString::fromUtf8(text, int(qMin<unsigned>(length, sizeof text))).trimmed(), gds, sql);
}

ParamBlock::ParamBlock(const Client &client, unsigned kind)
    : status_(client), builder_(client.util()->getXpbBuilder(&status_, kind, nullptr, 0))
{
}

ParamBlock::~ParamBlock()
{
    builder_->dispose();
}

void ParamBlock::addString(unsigned char tag, const QByteArray &value)
{
    builder_->insertBytes(&status_, tag, value.constData(), unsigned(value.size()));
}

void ParamBlock::addInt(unsigned char tag, int value)
{
    builder_->insertInt(&status_, tag, value);
}

void ParamBlock::addTag(unsigned char tag)
{
    builder_->insertTag(&status_, tag);
}

unsigned ParamBlock::length()
{
    return builder_->getBufferLength(&status_);
}

const unsigned char *ParamBlock::buffer()
{
    return builder_->getBuffer(&status_);
}

} // namespace fb
