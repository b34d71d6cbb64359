/*
 * Finds and loads the Firebird client library, and prepares the environment that the embedded
 * engine reads: a lock folder owned by the user, and a mirror of the engine root with a
 * configuration of its own. One Client is kept for each resolved library path for the whole run,
 * and a single mutex guards the loading. The constructor sets FIREBIRD_LOCK and FIREBIRD before
 * the engine's first attachment, registers the shutdown callback and records the fb_shutdown entry
 * that shutdownEngines uses. Status, ParamBlock and errorFrom turn the library's status vectors
 * into fb::Error. namesServer decides whether a name goes to a server or to the embedded engine.
 */
#include "platform/fb/Client.h"

#include "platform/desktop/Desktop.h"
#include "platform/stop/Stop.h"

#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <memory>

namespace fb
{

namespace
{

// The versioned system name is the last fall-back; the unversioned name is looked for beside a
// configured Windows name and in the program folder.
const char *const kSystemLibrary = "libfbclient.so.2";
const char *const kLibraryFile = "libfbclient.so";

// The comparison ignores case, so "GDS32.DLL" counts as well.
bool isWindowsClientName(const QString &fileName)
{
    static const QStringList names{"fbclient.dll", "fbembed.dll", "gds32.dll"};
    return names.contains(fileName, Qt::CaseInsensitive);
}

QString existingOrEmpty(const QString &path)
{
    return QFileInfo::exists(path) ? path : QString();
}

// The copy in the program folder wins over the system library, but only when that file exists.
QString fallbackLibrary()
{
    const QString inProgramFolder = existingOrEmpty(platform::programFolder() + kLibraryFile);
    return inProgramFolder.isEmpty() ? QString(kSystemLibrary) : inProgramFolder;
}

} // namespace

// Traces: "" gives the fall-back. "C:\Fb\fbclient.dll" becomes "C:/Fb/fbclient.dll", so
// "C:/Fb/libfbclient.so" is tried, and the fall-back is used when that file is missing.
// "/opt/lib/libfbclient.so" comes back unchanged.
QString resolveClientLibrary(const QString &configured)
{
    const QString trimmed = configured.trimmed();
    if (trimmed.isEmpty())
        return fallbackLibrary();
    // Backslashes are replaced only to judge the name; an unrecognised name is returned trimmed,
    // with its backslashes still in it.
    const QString name = QString(trimmed).replace('\\', '/'); // Windows folders of old preference files
    const QFileInfo info(name);
    if (!isWindowsClientName(info.fileName()))
        return trimmed;
    // A bare "gds32.dll" names no folder, so it goes straight to the fall-backs.
    if (name.contains('/')) {
        const QString sameFolder = existingOrEmpty(info.path() + '/' + kLibraryFile);
        if (!sameFolder.isEmpty())
            return sameFolder;
    }
    return fallbackLibrary();
}

namespace
{
QString cacheFolder()
{
    // The generic cache location can come back empty; the temporary folder then holds the lock
    // folder and the mirrors.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return base + "/cadrelle";
}

// The engine's own settings for the processes of this program: databases shared between processes.
const QByteArray kEngineConfiguration = "# Made by Cadrelle Transport: embedded databases shared between processes.\n"
                                        "ServerMode = SuperClassic\n"
                                        "UdfAccess = None\n";

// The engine loads its character sets only from a real file in the root's intl folder (a symbolic link to it is
// refused): that folder is mirrored entry by entry, its libraries hard-linked, or copied on another file system.
bool isCopiedEntry(const QFileInfo &entry)
{
    // Only ".so" files that sit directly in a folder named intl are hard-linked or copied; every
    // other entry becomes a symbolic link.
    return entry.fileName().endsWith(QLatin1String(".so")) && entry.absolutePath().endsWith(QLatin1String("/intl"));
}

// A hard-linked or copied library is judged by being a plain file of the same size. Any other
// entry must be a symbolic link whose target is the root entry's absolute path.
bool entryInPlace(const QFileInfo &entry, const QString &target)
{
    const QFileInfo placed(target);
    if (isCopiedEntry(entry))
        return placed.isFile() && !placed.isSymLink() && placed.size() == entry.size();
    return placed.isSymLink() && placed.symLinkTarget() == entry.absoluteFilePath();
}

bool placeEntry(const QFileInfo &entry, const QString &target)
{
    if (!isCopiedEntry(entry))
        return QFile::link(entry.absoluteFilePath(), target);
    // The canonical path links the real file even when the root entry is itself a symbolic link.
    // When the hard link fails, for instance across file systems, the file is copied instead.
    const QByteArray from = QFile::encodeName(entry.canonicalFilePath());
    return ::link(from.constData(), QFile::encodeName(target).constData()) == 0 ||
           QFile::copy(entry.canonicalFilePath(), target);
}

QFileInfoList entriesOf(const QString &folder)
{
    // Without QDir::Hidden, hidden entries are neither mirrored nor checked.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

// The mirror is complete when its firebird.conf has exactly the program's bytes and every root
// entry is in place, looking one level into intl. The root's own firebird.conf is skipped because
// the mirror has its own. Extra files in the mirror are not looked at.
bool mirrorIsComplete(const QString &folder, const QString &root)
{
    QFile conf(folder + "/firebird.conf");
    if (!conf.open(QIODevice::ReadOnly) || conf.readAll() != kEngineConfiguration)
        return false;
    for (const QFileInfo &entry : entriesOf(root)) {
        if (entry.fileName() == QLatin1String("firebird.conf"))
            continue;
        if (entry.fileName() == QLatin1String("intl")) {
            for (const QFileInfo &inner : entriesOf(entry.absoluteFilePath()))
                if (!entryInPlace(inner, folder + "/intl/" + inner.fileName()))
                    return false;
            continue;
        }
        if (!entryInPlace(entry, folder + '/' + entry.fileName()))
            return false;
    }
    return true;
}

// Builds the mirror in a folder of its own and renames it into place, so that processes starting together never
// see half of it.
bool makeMirror(const QString &folder, const QString &root)
{
    // The process id in the name keeps processes that build at the same time out of each other's
    // folders.
    const QString building = folder + ".part" + QString::number(QCoreApplication::applicationPid());
    QDir(building).removeRecursively();
    if (!QDir().mkpath(building))
        return false;
    bool ok = true;
    for (const QFileInfo &entry : entriesOf(root)) {
        if (entry.fileName() == QLatin1String("firebird.conf"))
            continue;
        if (entry.fileName() == QLatin1String("intl")) {
            ok = ok && QDir().mkpath(building + "/intl");
            for (const QFileInfo &inner : entriesOf(entry.absoluteFilePath()))
                ok = ok && placeEntry(inner, building + "/intl/" + inner.fileName());
            continue;
        }
        ok = ok && placeEntry(entry, building + '/' + entry.fileName());
    }
    QFile conf(building + "/firebird.conf");
    // A short write counts as a failure, just as a failed open does.
    ok = ok && conf.open(QIODevice::WriteOnly) && conf.write(kEngineConfiguration) == kEngineConfiguration.size();
    conf.close();
    if (ok) {
        // An incomplete mirror, for example one left by an older engine root, is renamed aside
        // before it is removed, so that its name is free at once for the rename below.
        if (QFileInfo::exists(folder) && !mirrorIsComplete(folder, root)) {
            const QString stale = folder + ".stale" + QString::number(QCoreApplication::applicationPid());
            QDir().rename(folder, stale);
            QDir(stale).removeRecursively();
        }
        QDir().rename(building, folder); // fails when another process put its own in place meanwhile
    }
    // This removes what is left of the building folder when the rename did not happen.
    QDir(building).removeRecursively();
    // Success is judged by what now stands at `folder`, whichever process put it there.
    return mirrorIsComplete(folder, root);
}
} // namespace

void prepareLockFolder()
{
    // A lock folder set by the user is kept. The Client constructor calls this before loading the
    // library.
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString folder = cacheFolder() + "/firebird-lock";
    QDir().mkpath(folder);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

QString engineRootFor(const QString &libraryFile)
{
    QStringList folders;
    // The path as given is tried first, then the path with links resolved. A missing file has an
    // empty canonical path, which is skipped. For ".../lib/libfbclient.so.2" the candidates are
    // ".../lib/firebird/3.0", ".../lib/.." and ".../lib", in that order.
    for (const QString &file : {libraryFile, QFileInfo(libraryFile).canonicalFilePath()}) {
        if (file.isEmpty())
            continue;
        const QString dir = QFileInfo(file).absolutePath();
        folders << dir + "/firebird/3.0" << dir + "/.." << dir;
    }
    for (const QString &folder : folders) {
        if (QFileInfo::exists(folder + "/firebird.msg") && QFileInfo(folder + "/plugins").isDir())
            return QDir(folder).canonicalPath();
    }
    return QString();
}

bool prepareSharedEngine(const QString &root)
{
    // An engine root chosen through FIREBIRD is kept and counts as success.
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return true;
    if (root.isEmpty())
        return false;
    // The first 12 hex digits of the root's SHA-1 give each engine root a mirror of its own, and
    // every process of the same root the same mirror.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString folder = cacheFolder() + "/firebird-engine-" + hash;
    // A complete mirror is reused as it stands; building one happens only when the check fails.
    if (!mirrorIsComplete(folder, root) && !makeMirror(folder, root))
        return false;
    qputenv("FIREBIRD", QFile::encodeName(folder));
    return true;
}

bool namesServer(const QString &name, QString *host, QString *path)
{
    // A host has at least two characters, or one character followed by "/port". So "C:\x" stays
    // local, "srv:/d/x.fdb" gives host "srv" and path "/d/x.fdb", and "srv/3051:x.fdb" gives host
    // "srv/3051".
    static const QRegularExpression remote(R"(^([^:\\/]{2,}|[^:\\/]{2,}/\d+|[^:\\/]/\d+):(.+)$)");
    static const QRegularExpression url(R"(^(inet[46]?|xnet|wnet)://)", QRegularExpression::CaseInsensitiveOption);
    // A URL form hands the whole name back as both host and path.
    if (url.match(name).hasMatch()) {
        if (host)
            *host = name;
        if (path)
            *path = name;
        return true;
    }
    const QRegularExpressionMatch m = remote.match(name);
    if (host)
        *host = m.hasMatch() ? m.captured(1) : QString();
    if (path)
        *path = m.hasMatch() ? m.captured(2) : name;
    return m.hasMatch();
}

namespace
{
using ShutdownCallback = int (*)(const int reason, const int mask, void *arg);
using ShutdownCallbackFunction = ISC_STATUS (*)(ISC_STATUS *, ShutdownCallback, const int, void *);
using ShutdownFunction = int (*)(unsigned int, const int);

// This is set from the first loaded library that exports fb_shutdown, and it serves every later
// call to shutdownEngines.
ShutdownFunction g_shutdown = nullptr;

// The engine shuts its databases down when it takes SIGINT or SIGTERM itself. The program keeps those signals from
// it (platform::installStopSignals); should one reach the engine all the same, the shutdown goes on (declining it
// leaves the engine unable to detach) and the program records the stop, so that it ends with the signal's status
// rather than carry on without its databases.
int onEngineShutdown(const int reason, const int, void *)
{
    // The callback is told only that a signal caused the shutdown, not which one, so it is always
    // recorded as SIGTERM. Other reasons are ignored.
    if (reason == fb_shutrsn_signal)
        platform::noteStop(SIGTERM);
    return 0;
}

// dladdr names the file that really holds the symbol, so engineRootFor starts from the loaded file
// rather than the configured name. The result is empty when the lookup fails, which makes
// prepareSharedEngine return false.
QString loadedFileOf(void *symbol)
{
    Dl_info info{};
    if (symbol && dladdr(symbol, &info) && info.dli_fname)
        return QFile::decodeName(info.dli_fname);
    return QString();
}
} // namespace

void shutdownEngines(int timeoutMilliseconds)
{
    // Nothing happens until a library exporting fb_shutdown has been loaded.
    if (g_shutdown)
        g_shutdown(unsigned(timeoutMilliseconds), 1);
}

namespace
{
// Function-local statics are built on first use; the map keeps every Client until the process
// ends, so the references that forLibrary hands out stay valid.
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
    // The lock keeps any new library from loading during the shutdown. Each provider's error is
    // swallowed so that every loaded client is asked in turn.
    const QMutexLocker lock(&loadedMutex());
    for (auto &[path, client] : loadedClients()) {
        // Each client gets its own Status, because failures are formatted through that client's
        // errorFrom.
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
    // Names are resolved inside the lock and the map is keyed by the resolved path, so "" and
    // "fbclient.dll" can share one Client. When the constructor throws, nothing is inserted and
    // the next call tries again.
    const QString path = resolveClientLibrary(configured);
    auto found = loaded.find(path);
    if (found == loaded.end())
        found = loaded.emplace(path, std::unique_ptr<Client>(new Client(path))).first;
    return *found->second;
}

Client::Client(const QString &path) : path_(path), library_(path)
{
    // The lock folder has to be in the environment before the library is loaded.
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
    // before the first attachment, when the engine reads its configuration
    prepareSharedEngine(engineRootFor(loadedFileOf(reinterpret_cast<void *>(getMaster))));
    // This export is optional; when it is missing, no callback is registered, and the status
    // filled by the registration is not read.
    if (auto registerCallback =
            reinterpret_cast<ShutdownCallbackFunction>(library_.resolve("fb_shutdown_callback"))) {
        ISC_STATUS_ARRAY status{};
        registerCallback(status, onEngineShutdown, fb_shut_confirmation, nullptr);
    }
    if (!g_shutdown)
        g_shutdown = reinterpret_cast<ShutdownFunction>(library_.resolve("fb_shutdown"));
    master_ = getMaster();
    provider_ = master_->getDispatcher();
    util_ = master_->getUtilInterface();
    // isc_sqlcode is optional as well; without it, errorFrom reports an SQL code of 0.
    sqlCode_ = reinterpret_cast<SqlCodeFunction>(library_.resolve("isc_sqlcode"));
}

Error Client::errorFrom(Firebird::IStatus *status) const
{
    char text[4096];
    // formatStatus can report more than the buffer holds, so the length is clamped to the buffer's
    // size below.
    const unsigned length = util_->formatStatus(text, sizeof text, status);
    const ISC_STATUS *vector = status->getErrors();
    // The GDS code is taken only when the vector opens with isc_arg_gds; otherwise it is 0.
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
    // The builder is disposed here, before the member status_ is destroyed and disposes its own
    // status.
    builder_->dispose();
}

void ParamBlock::addString(unsigned char tag, const QByteArray &value)
{
    // Every builder call goes through status_, so a failure is raised as fb::Error.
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
