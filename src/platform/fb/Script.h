#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace fb
{

class Database;

// One piece of a script as the splitter finds it.
struct ScriptStatement {
    enum Kind { Sql, Commit, Rollback };
    Kind kind = Sql;
    QString sql;  // without its terminator
    int line = 1; // line of its first character
};

// Runs an isql-style script on a database: "--" and "/* */" comments, statements ended by ";", SET TERM blocks
// for triggers and procedures, COMMIT and ROLLBACK; SET SQL DIALECT, SET NAMES and isql's display settings are
// ignored. Each DDL statement is committed before the next one runs; the rest is committed at the end.
class Script
{
public:
    // Receives the message of a failing statement (with its line) when the script goes on after errors.
    using ErrorHandler = std::function<void(const QString &message, int line)>;

    explicit Script(Database &database);

    // Without a handler the first failing statement stops the script: its work since the last commit is rolled
    // back and fb::Error is raised with the statement's line number.
    void setContinueOnError(ErrorHandler handler) { onError_ = std::move(handler); }

    void run(const QString &text);
    // Reads a UTF-8 file and runs it.
    void runFile(const QString &path);

    // The statements of a script text, in order.
    static QVector<ScriptStatement> split(const QString &text);

private:
    Database &database_;
    ErrorHandler onError_;
};

} // namespace fb
