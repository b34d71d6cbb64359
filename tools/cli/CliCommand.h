#pragma once

#include "platform/Error.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// A cadrelle-cli command: one .cpp file per command registers itself with CADRELLE_CLI_COMMAND.
// `run` receives the arguments after the command name and returns the process exit status (CliStatus); it may
// throw: main prints the error text on stderr and exits with status 2 for a CliRefusal, 1 for any other error.
// A command stopped by SIGINT or SIGTERM exits with 130 or 143 whatever it returned.
struct CliCommand {
    QString name;
    QString usage; // one line: "create-db PATH [--demo]"
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
    QString summary; // what the command does, in French, printed under its usage line and in the manual page
};

// The exit statuses of cadrelle-cli.
namespace CliStatus
{
inline constexpr int Success = 0;
inline constexpr int Failure = 1;         // the work failed (database, file, partner, engine)
inline constexpr int Refused = 2;         // usage error or impossible request: nothing was done
inline constexpr int MaybeReceived = 3;   // send-order: the partner may hold the order, its answer was unusable
} // namespace CliStatus

// An impossible request (an option value out of range, a text longer than its column): nothing is done, status 2.
class CliRefusal : public platform::Error
{
public:
    using platform::Error::Error;
};

// An exit status of cadrelle-cli and what it means, as the usage and the manual page state it.
struct CliExitStatus {
    int code;
    QString meaning;
};
const QList<CliExitStatus> &cliExitStatuses();

// The full usage: every command with its options and what it does, then the exit statuses.
void printCliUsage(QTextStream &stream);

// The same text, one record per line for the build, which turns it into the manual page cadrelle-cli(1):
// "synopsis<TAB>text", "command<TAB>usage<TAB>summary", "status<TAB>code<TAB>meaning".
void printCliManualSource(QTextStream &stream);
inline const QString CliManualSourceOption = QStringLiteral("--manual-source");

bool registerCliCommand(CliCommand command);
const QList<CliCommand> &cliCommands();

// Small helpers for option parsing: "--name value" pairs and "--flag" switches.
QString cliOption(const QStringList &args, const QString &name, const QString &fallback = QString());
bool cliFlag(const QStringList &args, const QString &name);
QStringList cliPositional(const QStringList &args, const QStringList &switches = {});
// The value of a text option, refused (CliRefusal) when longer than `maxLength` characters, the size of the column
// it is compared with.
QString cliTextOption(const QStringList &args, const QString &name, int maxLength, const QString &fallback = QString());
// A date typed JJ/MM/AAAA; an invalid date when the text is not one.
QDate cliDate(const QString &text);
// Refuses (CliRefusal) a "--pdf" file that is the database itself, an existing file that is not a PDF, or one in a
// folder that does not exist or cannot be written: the PDF goes to a new file or replaces a PDF, never a document or
// a device.
void cliCheckPdfOutput(const QString &pdf, const QString &database);

// The first argument that is not UTF-8 text, shown as it is with each byte that is not UTF-8 written \xHH
// ("tarif-\xE9t\xE9.xlsx"); empty when every argument is. Qt reads arguments as UTF-8, so a file of such a name
// could only be reported as missing: the command refuses it under its real name instead.
QString cliNonUtf8Argument(int argc, char **argv);

namespace fb
{
class Database;
}
// The program's connection on `databaseName`, with the account of "--user" and "--password" when given; a local
// database that does not exist is an error.
void cliConfigureConnection(fb::Database &db, const QString &databaseName, const QStringList &args);

#define CADRELLE_CLI_COMMAND(id, ...) static const bool id##_registered = registerCliCommand(CliCommand{__VA_ARGS__});
