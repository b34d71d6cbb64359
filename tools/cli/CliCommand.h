#pragma once

#include "db/DatabaseAccount.h"
#include "platform/Error.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// An option of a command: a switch ("--all") or an option followed by its value ("--site ID"). A value compared
// with a column of the database is refused when longer than the column (`maxLength`, 0 for no limit).
struct CliOption {
    QString name;
    bool takesValue = true;
    int maxLength = 0;
};
// The widths of the columns that option values are compared with.
namespace CliColumn
{
inline constexpr int CompanyCode = 15; // ENTREPRISES_CATEGORIES.ID_COURANT: a client's or a carrier's code
inline constexpr int PostCode = 10;    // R_CODE_POSTAL, L_CODE_POSTAL
inline constexpr int City = 60;        // L_VILLE
inline constexpr int Country = 30;     // R_PAYS, L_PAYS, PAYS
} // namespace CliColumn

inline CliOption cliSwitch(const QString &name) { return {name, false, 0}; }
inline CliOption cliValue(const QString &name, int maxLength = 0) { return {name, true, maxLength}; }
// --user and --password, the account of a server database, which every command on a database takes.
QList<CliOption> cliAccountOptions();

// A cadrelle-cli command: one .cpp file per command registers itself with CADRELLE_CLI_COMMAND.
// `run` receives the arguments after the command name and returns the process exit status (CliStatus); it may
// throw: main prints the error text on stderr and exits with status 2 for a CliRefusal, 1 for any other error.
// Before `run`, main refuses (status 2) an option that the command does not declare in `options`, an option given
// twice, one without its value, and a value longer than its column.
// A command stopped by SIGINT or SIGTERM exits with 130 or 143 whatever it returned.
struct CliCommand {
    QString name;
    QString usage; // one line: "create-db PATH [--demo]"
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
    QString summary; // what the command does, in French, printed under its usage line and in the manual page
    QList<CliOption> options;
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

// Refuses (CliRefusal) arguments that `command` cannot take: an option it does not declare, one given twice, one
// without its value (none follows, or another option does), a value longer than its column. Run before any work.
void cliCheckOptions(const CliCommand &command, const QStringList &args);

// Small helpers for option parsing: "--name value" pairs and "--flag" switches.
QString cliOption(const QStringList &args, const QString &name, const QString &fallback = QString());
bool cliFlag(const QStringList &args, const QString &name);
QStringList cliPositional(const QStringList &args, const QStringList &switches = {});
// A date typed JJ/MM/AAAA; an invalid date when the text is not one.
QDate cliDate(const QString &text);
// Refuses (CliRefusal) a "--pdf" file that is the database itself, an existing file that is not a PDF, or one in a
// folder that does not exist or cannot be written: the PDF goes to a new file or replaces a PDF, never a document or
// a device.
void cliCheckPdfOutput(const QString &pdf, const QString &database, const QString &option = QStringLiteral("--pdf"));
// The same for an XML file: a new file or one that holds XML.
void cliCheckXmlOutput(const QString &xml, const QString &database, const QString &option = QStringLiteral("--xml"));

// The first argument that is not UTF-8 text, shown as it is with each byte that is not UTF-8 written \xHH
// ("tarif-\xE9t\xE9.xlsx"); empty when every argument is. Qt reads arguments as UTF-8, so a file of such a name
// could only be reported as missing: the command refuses it under its real name instead.
QString cliNonUtf8Argument(int argc, char **argv);

// The account `databaseName` is opened with. A plain path opens with the embedded engine, which needs no password
// (--user, when given, names the user). A server ("host:path") takes --user and --password, else Firebird's
// ISC_USER and ISC_PASSWORD, else the user's own preference file; without a password from any of them the request
// is refused (CliRefusal) with where to give one. Nothing is built in.
DatabaseAccount cliAccount(const QString &databaseName, const QStringList &args);

namespace fb
{
class Database;
}
// The program's connection on `databaseName`, with cliAccount's account; a local database that does not exist is
// an error.
void cliConfigureConnection(fb::Database &db, const QString &databaseName, const QStringList &args);

#define CADRELLE_CLI_COMMAND(id, ...) static const bool id##_registered = registerCliCommand(CliCommand{__VA_ARGS__});
