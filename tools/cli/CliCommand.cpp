/*
 * Keeps the list of cadrelle-cli commands and the helpers they share for reading arguments,
 * checking them and opening a database. Each command file's CADRELLE_CLI_COMMAND appends to the
 * list during static initialisation; main then reads it through cliCommands. Argument checking
 * happens in two steps: cliCheckOptions validates options against the command's declarations
 * before the command runs, and the command then picks values and positional arguments with
 * cliOption, cliFlag and cliPositional. Output paths are vetted before any work, and the account
 * is chosen from the options, the environment or the preference file according to whether the
 * database is on a server.
 */
#include "CliCommand.h"

#include "db/Connection.h"
#include "platform/fb/Services.h"
#include "session/AppValues.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {
// A function-local static is built on first use. Commands register from other translation units
// during static initialisation, whose order across files is unspecified, so a namespace-scope list
// might not be constructed yet.
QList<CliCommand> &registry()
{
    static QList<CliCommand> commands;
    return commands;
}
} // namespace

// The true result lets the macro store the call in a static bool, which forces the call to run at
// static initialisation. Commands appear in registration order.
bool registerCliCommand(CliCommand command)
{
    registry().append(std::move(command));
    return true;
}

const QList<CliCommand> &cliCommands() { return registry(); }

// Neither option has a length limit (maxLength 0).
QList<CliOption> cliAccountOptions()
{
    return {cliValue("--user"), cliValue("--password")};
}

namespace
{

// An argument that is an option's name rather than a value or a positional argument.
bool isOptionName(const QString &argument)
{
    return argument.startsWith(QLatin1String("--"));
}

} // namespace

// Only arguments starting with "--" are examined. Each must be declared and appear once. A
// value-taking option consumes the next argument (++i), so a value is never read as an option
// name. As a result, a value that itself begins with "--" is refused as missing.
void cliCheckOptions(const CliCommand &command, const QStringList &args)
{
    const QString usage = QStringLiteral("\nutilisation : cadrelle-cli ") + command.usage;
    QStringList seen;
    for (int i = 0; i < args.size(); ++i) {
        const QString &argument = args.at(i);
        if (!isOptionName(argument))
            continue;
        const auto declared = std::find_if(command.options.cbegin(), command.options.cend(),
                                           [&](const CliOption &option) { return option.name == argument; });
        if (declared == command.options.cend())
            throw CliRefusal(QStringLiteral("option inconnue de %1 : %2").arg(command.name, argument) + usage);
        if (seen.contains(argument))
            throw CliRefusal(QStringLiteral("option donnée deux fois : %1").arg(argument) + usage);
        seen << argument;
        if (!declared->takesValue)
            continue;
        // For example, ["db", "--site", "--all"] is refused because "--all" is taken as the next
        // option rather than a value.
        if (i + 1 >= args.size() || isOptionName(args.at(i + 1)))
            throw CliRefusal(QStringLiteral("valeur manquante après l'option %1").arg(argument) + usage);
        const QString &value = args.at(++i);
        // Lengths count QString characters (UTF-16 units). For example, a 31-character --country
        // against CliColumn::Country (30) gives "--country : 30 caractères au plus (31 donnés)",
        // without the usage line.
        if (declared->maxLength > 0 && value.size() > declared->maxLength)
            throw CliRefusal(QStringLiteral("%1 : %2 caractères au plus (%3 donnés)")
                                 .arg(argument)
                                 .arg(declared->maxLength)
                                 .arg(value.size()));
    }
}

// Takes the first occurrence. Since cliCheckOptions refuses duplicates and missing values, that is
// the only occurrence. The fallback is returned when the name is absent or is the last argument.
QString cliOption(const QStringList &args, const QString &name, const QString &fallback)
{
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : fallback;
}

bool cliFlag(const QStringList &args, const QString &name) { return args.contains(name); }

// Every "--" argument not listed in `switches` is treated as taking a value, so its successor is
// skipped. A command must list all its switches here, or the positional argument after one is
// lost.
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
    // Tries prefixes of 1 to 4 bytes with a new stateless decoder each time, so a truncated
    // sequence counts as an error instead of waiting for more input. For example, E9 74 fails at
    // every length and gives 0.
    for (int length = 1; length <= 4 && length <= bytes.size(); ++length) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(bytes.first(length));
        if (!decoder.hasError())
            return length;
    }
    return 0;
}
} // namespace

// argv[0] is skipped. Only the first argument that fails to decode as a whole is rebuilt,
// character by character: valid sequences are kept as text and each stray byte is escaped.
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
                // A byte that starts no valid character is written in upper-case hex. For example,
                // 0xE9 becomes "\xE9" and the loop moves on by one byte.
                shown += QStringLiteral("\\x") + QString::number(uchar(argument.at(at)), 16).toUpper().rightJustified(2, u'0');
                ++at;
            }
        }
        return shown;
    }
    return {};
}

// The text is trimmed before parsing. Text not in this format gives an invalid QDate, which
// callers test with isValid.
QDate cliDate(const QString &text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

namespace
{

// Refuses an output file that is the database itself, an existing file of another kind than `looksRight` accepts,
// or one in a folder that does not exist or cannot be written.
void checkOutput(const QString &path, const QString &database, const QString &option, const QString &kind,
                 const std::function<bool(const QByteArray &start)> &looksRight)
{
    // A path that does not exist yet needs only a writable existing folder. An existing path is
    // then compared with the database and its first bytes are inspected.
    const QFileInfo target(path);
    if (!target.exists()) {
        // refused before any work: an invoice or a status change must not be left behind a file never written
        const QFileInfo folder(target.absolutePath());
        if (!folder.isDir() || !folder.isWritable())
            throw CliRefusal(QStringLiteral("%1 : le dossier « %2 » n'existe pas ou n'est pas accessible en écriture")
                                 .arg(option, folder.filePath()));
        return;
    }
    const QFileInfo db(database);
    // Canonical paths resolve symbolic links and "..", so a link to the database also matches. A
    // database name that is not a local file, such as "host:path", skips this comparison.
    if (db.exists() && target.canonicalFilePath() == db.canonicalFilePath())
        throw CliRefusal(QStringLiteral("%1 désigne la base de données elle-même : « %2 »").arg(option, path));
    QFile existing(path);
    // Only the first 64 bytes are read. A directory, an unreadable file and an empty file (empty
    // start) are all refused like a wrong kind of file.
    const bool right = target.isFile() && existing.open(QIODevice::ReadOnly) && looksRight(existing.read(64));
    if (!right)
        throw CliRefusal(
            QStringLiteral("%1 désigne un fichier existant qui n'est pas un %2 : « %3 »").arg(option, kind, path));
}

} // namespace

void cliCheckPdfOutput(const QString &pdf, const QString &database, const QString &option)
{
    checkOutput(pdf, database, option, QStringLiteral("PDF"),
                [](const QByteArray &start) { return start.startsWith("%PDF-"); });
}

void cliCheckXmlOutput(const QString &xml, const QString &database, const QString &option)
{
    // Leading whitespace is trimmed, so a file that begins with a newline and then "<?xml" is
    // accepted.
    checkOutput(xml, database, option, QStringLiteral("fichier XML"),
                [](const QByteArray &start) { return start.trimmed().startsWith("<"); });
}

DatabaseAccount cliAccount(const QString &databaseName, const QStringList &args)
{
    // Both fields are empty when the options are absent.
    const DatabaseAccount given{cliOption(args, QStringLiteral("--user")),
                                cliOption(args, QStringLiteral("--password"))};
    // A plain path never reaches the password check below, so an embedded database opens without
    // one.
    if (!fb::Services::onServer(databaseName))
        return FirstGivenAccount({given, EmbeddedAccount()});
    // The paths are needed both to read the preference file and to name it in the refusal.
    AppValues paths;
    initAppPaths(paths);
    const DatabaseAccount account =
        FirstGivenAccount({given, EnvironmentAccount(), PreferenceAccount(paths.UserPrefs)});
    // Only the password is checked; an account with an empty user but a password passes.
    if (account.password.isEmpty())
        throw CliRefusal(
            QStringLiteral("aucun mot de passe pour le serveur Firebird de « %1 » : donnez l'utilisateur et le mot de "
                           "passe avec --user et --password, ou par les variables d'environnement ISC_USER et "
                           "ISC_PASSWORD, ou enregistrez-les dans les préférences de base de données du programme "
                           "(« Outils » → « Préférences Base de Données », fichier %2)")
                .arg(databaseName, paths.UserPrefs));
    return account;
}

// The local existence test runs before ConfigureConnection, so a missing file is reported with
// this French message.
void cliConfigureConnection(fb::Database &db, const QString &databaseName, const QStringList &args)
{
    // said in our words: the engine reports a missing file as an English input/output error
    if (!fb::Services::onServer(databaseName) && !QFileInfo::exists(databaseName))
        throw platform::Error(QStringLiteral("la base de données « %1 » est introuvable").arg(databaseName));
    ConfigureConnection(db, databaseName, cliAccount(databaseName, args));
}
