#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// A cadrelle-cli command: one .cpp file per command registers itself with CADRELLE_CLI_COMMAND.
// `run` receives the arguments after the command name and returns the process exit code; it may throw,
// and main prints the error text on stderr with exit code 1.
struct CliCommand {
    QString name;
    QString usage; // one line: "create-db PATH [--demo]"
    std::function<int(const QStringList &args, QTextStream &out, QTextStream &err)> run;
    QString summary; // what the command does, in French, printed under its usage line and in the manual page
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

namespace fb
{
class Database;
}
// The program's connection on `databaseName`, with the account of "--user" and "--password" when given.
void cliConfigureConnection(fb::Database &db, const QString &databaseName, const QStringList &args);

#define CADRELLE_CLI_COMMAND(id, ...) static const bool id##_registered = registerCliCommand(CliCommand{__VA_ARGS__});
