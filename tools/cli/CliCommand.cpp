#include "CliCommand.h"

#include "db/Connection.h"
#include "platform/fb/Services.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
QList<CliCommand> &registry()
{
    static QList<CliCommand> commands;
    return commands;
}
} // namespace

bool registerCliCommand(CliCommand command)
{
    registry().append(std::move(command));
    return true;
}

const QList<CliCommand> &cliCommands() { return registry(); }

QString cliOption(const QStringList &args, const QString &name, const QString &fallback)
{
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : fallback;
}

QString cliTextOption(const QStringList &args, const QString &name, int maxLength, const QString &fallback)
{
    const QString value = cliOption(args, name, fallback);
    if (value.size() > maxLength)
        throw CliRefusal(QStringLiteral("%1 : %2 caractères au plus (%3 donnés)").arg(name).arg(maxLength).arg(value.size()));
    return value;
}

bool cliFlag(const QStringList &args, const QString &name) { return args.contains(name); }

QStringList cliPositional(const QStringList &args, const QStringList &switches)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.startsWith("--")) {
            if (!switches.contains(a))
                ++i; // skip the option's value
            continue;
        }
        positional << a;
    }
    return positional;
}

namespace {
// The UTF-8 character at the start of `bytes`, as its length in bytes; 0 when the bytes there are not UTF-8.
int utf8CharacterLength(QByteArrayView bytes)
{
    for (int length = 1; length <= 4 && length <= bytes.size(); ++length) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes.first(length));
        if (!decoder.hasError())
            return length;
    }
    return 0;
}
} // namespace

QString cliNonUtf8Argument(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(argument);
        if (!decoder.hasError())
            continue;
        QString shown;
        for (qsizetype at = 0; at < argument.size();) {
            const int length = utf8CharacterLength(argument.sliced(at));
            if (length > 0) {
                shown += QString::fromUtf8(argument.sliced(at, length));
                at += length;
            } else {
                shown += QStringLiteral("\\x") + QString::number(uchar(argument.at(at)), 16).toUpper().rightJustified(2, u'0');
                ++at;
            }
        }
        return shown;
    }
    return {};
}

QDate cliDate(const QString &text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

void cliCheckPdfOutput(const QString &pdf, const QString &database)
{
    const QFileInfo target(pdf);
    if (!target.exists()) {
        // refused before any work: an invoice or a status change must not be left behind a PDF never written
        const QFileInfo folder(target.absolutePath());
        if (!folder.isDir() || !folder.isWritable())
            throw CliRefusal(
                QStringLiteral("--pdf : le dossier « %1 » n'existe pas ou n'est pas accessible en écriture")
                    .arg(folder.filePath()));
        return;
    }
    const QFileInfo db(database);
    if (db.exists() && target.canonicalFilePath() == db.canonicalFilePath())
        throw CliRefusal(QStringLiteral("--pdf désigne la base de données elle-même : « %1 »").arg(pdf));
    QFile existing(pdf);
    const bool isPdf = target.isFile() && existing.open(QIODevice::ReadOnly) && existing.read(5) == "%PDF-";
    if (!isPdf)
        throw CliRefusal(QStringLiteral("--pdf désigne un fichier existant qui n'est pas un PDF : « %1 »").arg(pdf));
}

void cliConfigureConnection(fb::Database &db, const QString &databaseName, const QStringList &args)
{
    // said in our words: the engine reports a missing file as an English input/output error
    if (!fb::Services::onServer(databaseName) && !QFileInfo::exists(databaseName))
        throw platform::Error(QStringLiteral("la base de données « %1 » est introuvable").arg(databaseName));
    ConfigureConnection(db, databaseName, cliOption(args, "--user", DefaultUser),
                        cliOption(args, "--password", DefaultPassword));
}
