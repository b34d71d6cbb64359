#pragma once

#include "platform/fb/Error.h"

#include <firebird/Interface.h>

#include <QLibrary>
#include <QString>

namespace fb
{

// The file to load for a configured client library name. Windows names of old preference files ("fbclient.dll",
// "fbembed.dll", "gds32.dll") stand for libfbclient.so in the same folder; when that file is missing the program
// folder's libfbclient.so is used, then the system's libfbclient.so.2. An empty name means the same fall-backs.
// Any other name is used as it stands.
QString resolveClientLibrary(const QString &configured);

// Points FIREBIRD_LOCK at a folder of the user's own when it is not set, so that embedded databases can be
// opened by an ordinary user. Done before the first library is loaded.
void prepareLockFolder();

// Sets the embedded engine up so that several processes share a database file: unless FIREBIRD is set, FIREBIRD
// points at a folder of the user's own (beside the lock folder) that mirrors the engine's root folder `root`
// (messages, plugins, character sets) with a firebird.conf of its own that sets ServerMode = SuperClassic. The
// engine reads its configuration at the first attachment, so this is done before. False when no engine root
// folder is found (then a second process on the same file waits for the first, see Database::connect).
bool prepareSharedEngine(const QString &root);

// The engine root folder of a client library file: "firebird/3.0" beside it (Debian), its parent folder or its own
// folder (a bundled engine), the first that holds firebird.msg and plugins/; empty when none does.
QString engineRootFor(const QString &libraryFile);

// "host:path", "host/port:path" and "inet://…" name a database on a server; a plain path (or a drive letter,
// "C:\x") names a file opened by the embedded engine. `host` and `path` receive the parts (path = name when local).
bool namesServer(const QString &name, QString *host = nullptr, QString *path = nullptr);

// Shuts every attachment of the loaded engine down (fb_shutdown), waiting up to `timeoutMilliseconds`.
void shutdownEngines(int timeoutMilliseconds);

// One loaded client library and its interfaces. Loaded once per resolved path and kept for the whole run.
class Client
{
public:
    // The client for a configured library name; raises fb::Error when the library cannot be loaded.
    static Client &forLibrary(const QString &configured);

    const QString &path() const { return path_; }
    Firebird::IMaster *master() const { return master_; }
    Firebird::IProvider *provider() const { return provider_; }
    Firebird::IUtil *util() const { return util_; }

    // Stops the engines and connections of every loaded client, for a process about to end: the embedded engine's
    // threads then no longer run while the process unloads its libraries. Nothing of the binding may be used
    // afterwards.
    static void shutdownAll();

    // The exception for a status vector holding errors.
    Error errorFrom(Firebird::IStatus *status) const;

    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

private:
    explicit Client(const QString &path);

    using SqlCodeFunction = ISC_LONG (*)(const ISC_STATUS *);

    QString path_;
    QLibrary library_;
    Firebird::IMaster *master_ = nullptr;
    Firebird::IProvider *provider_ = nullptr;
    Firebird::IUtil *util_ = nullptr;
    SqlCodeFunction sqlCode_ = nullptr;
};

// Status wrapper for the OO API: every call that leaves errors in the status raises fb::Error.
class Status : public Firebird::BaseStatusWrapper<Status>
{
public:
    explicit Status(const Client &client) : BaseStatusWrapper(client.master()->getStatus()), client_(client) {}
    ~Status() { status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    static void checkException(Status *s)
    {
        if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS))
            s->raise();
    }

    [[noreturn]] void raise() { throw client_.errorFrom(status); }

private:
    const Client &client_;
};

// Releases a reference-counted interface when it goes out of scope.
template <typename T> class Ref
{
public:
    Ref() = default;
    explicit Ref(T *p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    Ref(Ref &&o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref &operator=(Ref &&o) noexcept
    {
        if (this != &o) {
            reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    void reset(T *p = nullptr)
    {
        if (p_)
            p_->release();
        p_ = p;
    }
    T *release()
    {
        T *p = p_;
        p_ = nullptr;
        return p;
    }
    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T *p_ = nullptr;
};

// A parameter block (DPB, SPB, TPB...) built with the client's builder and disposed at the end of its scope.
class ParamBlock
{
public:
    ParamBlock(const Client &client, unsigned kind);
    ~ParamBlock();
    ParamBlock(const ParamBlock &) = delete;
    ParamBlock &operator=(const ParamBlock &) = delete;

    void addString(unsigned char tag, const QByteArray &value);
    void addInt(unsigned char tag, int value);
    void addTag(unsigned char tag);
    unsigned length();
    const unsigned char *buffer();

private:
    Status status_;
    Firebird::IXpbBuilder *builder_;
};

} // namespace fb
