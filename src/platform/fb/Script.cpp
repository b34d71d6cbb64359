/*
 * Cuts isql-style script text into statements and runs them. Splitter scans one character at a
 * time and skips quoted strings and comments, so a terminator inside them does not count. It
 * tracks line numbers and cuts a statement at each terminator. isql commands are handled as they
 * are cut: SET TERM changes the terminator for the text after it, display settings are dropped,
 * and COMMIT or ROLLBACK become entries of their own. Script::run executes the entries in one
 * snapshot write transaction. It commits after each DDL statement and at the end, and prefixes
 * every error with its line.
 */
#include "platform/fb/Script.h"

#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QFile>
#include <QRegularExpression>

namespace fb
{

namespace
{

// Cuts a script into terminated statements, following SET TERM.
class Splitter
{
public:
    explicit Splitter(const QString &text) : text_(text) {}

    QVector<ScriptStatement> run()
    {
        // Each pass consumes a whole quoted string, a whole comment or one character.
        while (pos_ < text_.size()) {
            if (!skipQuoted() && !skipComment())
                advanceOne();
        }
        // Text after the last terminator still becomes a statement.
        emitPending(text_.size());
        return result_;
    }

private:
    void advanceOne()
    {
        // After "SET TERM ^ ;", a ";" inside a procedure body is an ordinary character, and only
        // "^" ends the statement.
        if (QStringView(text_).mid(pos_, terminator_.size()) == terminator_) {
            emitPending(pos_);
            pos_ += terminator_.size();
            start_ = pos_;
            startLine_ = line_;
            return;
        }
        if (text_[pos_] == '\n')
            ++line_;
        ++pos_;
    }

    bool skipQuoted()
    {
        const QChar quote = text_[pos_];
        if (quote != '\'' && quote != '"')
            return false;
        ++pos_;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (c == '\n')
                ++line_;
            if (c == quote) {
                // A doubled quote is an escaped quote, so 'it''s' stays one string.
                if (pos_ < text_.size() && text_[pos_] == quote) {
                    ++pos_;
                    continue;
                }
                break;
            }
        }
        // A quote that is never closed runs to the end of the text.
        return true;
    }

    bool skipComment()
    {
        if (QStringView(text_).mid(pos_, 2) == u"--") {
            const qsizetype end = text_.indexOf('\n', pos_);
            // Stops before the newline so that advanceOne counts that line.
            pos_ = end < 0 ? text_.size() : end;
            return true;
        }
        if (QStringView(text_).mid(pos_, 2) == u"/*") {
            const qsizetype end = text_.indexOf("*/", pos_ + 2);
            // A block comment that is never closed consumes the rest of the text.
            const qsizetype stop = end < 0 ? text_.size() : end + 2;
            line_ += int(QStringView(text_).mid(pos_, stop - pos_).count('\n'));
            pos_ = stop;
            return true;
        }
        return false;
    }

    // The statement between start_ and end, once comments and blanks around it are gone.
    void emitPending(qsizetype end)
    {
        QString sql = text_.mid(start_, end - start_);
        const int firstLine = lineOfFirstStatementChar(start_, end);
        sql = stripLeadingComments(sql).trimmed();
        if (sql.isEmpty())
            return;
        // The command that changes the terminator is itself cut by the old one: "SET TERM ^ ;"
        // arrives here as "SET TERM ^".
        if (handleCommand(sql))
            return;
        result_.append(ScriptStatement{ScriptStatement::Sql, sql, firstLine});
    }

    static QString stripLeadingComments(QString sql)
    {
        static const QRegularExpression leading(R"(^(?:\s+|--[^\n]*(?:\n|$)|/\*.*?\*/)*)",
                                                QRegularExpression::DotMatchesEverythingOption);
        return sql.remove(leading);
    }

    int lineOfFirstStatementChar(qsizetype from, qsizetype end) const
    {
        const QString piece = text_.mid(from, end - from);
        const qsizetype skipped = piece.size() - stripLeadingComments(piece).size();
        return startLine_ + int(QStringView(piece).left(skipped).count('\n'));
    }

    // isql commands: SET TERM changes the terminator, COMMIT/ROLLBACK end the transaction, display settings go.
    bool handleCommand(const QString &sql)
    {
        static const QRegularExpression setTerm(R"(^SET\s+TERM\s+(\S+)\s*$)",
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ignored(
            R"(^SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|ECHO|LIST|BAIL|COUNT|HEADING|STATS|TIME|PLAN|PLANONLY|WARNINGS|BLOB|WIDTH|ROWCOUNT|BLOBDISPLAY|NOWARNINGS|EXEC_PATH_DISPLAY|KEEP_TRAN_PARAMS)\b)",
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression commit(R"(^COMMIT(\s+WORK)?$)", QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression rollback(R"(^ROLLBACK(\s+WORK)?$)", QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch term = setTerm.match(sql);
        if (term.hasMatch()) {
            terminator_ = term.captured(1);
            return true;
        }
        if (ignored.match(sql).hasMatch())
            return true;
        if (commit.match(sql).hasMatch()) {
            result_.append(ScriptStatement{ScriptStatement::Commit, sql, startLine_});
            return true;
        }
        if (rollback.match(sql).hasMatch()) {
            result_.append(ScriptStatement{ScriptStatement::Rollback, sql, startLine_});
            return true;
        }
        return false;
    }

    const QString &text_;
    QString terminator_ = ";";
    qsizetype pos_ = 0;
    qsizetype start_ = 0;
    int line_ = 1;
    int startLine_ = 1;
    QVector<ScriptStatement> result_;
};

} // namespace

Script::Script(Database &database) : database_(database) {}

QVector<ScriptStatement> Script::split(const QString &text)
{
    return Splitter(text).run();
}

void Script::runFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QString("Impossible de lire le script « %1 » : %2").arg(path, file.errorString()));
    run(QString::fromUtf8(file.readAll()));
}

void Script::run(const QString &text)
{
    Transaction transaction(database_, SnapshotWrite);
    for (const ScriptStatement &piece : split(text)) {
        if (piece.kind == ScriptStatement::Commit) {
            transaction.commit();
            continue;
        }
        if (piece.kind == ScriptStatement::Rollback) {
            transaction.rollback();
            continue;
        }
        try {
            // The statement lives only for this entry, so its resources are released before the
            // next one runs.
            Statement statement(transaction);
            statement.setReused(false);
            statement.prepare(piece.sql);
            statement.execute();
            // DDL is committed at once so that the following statements see the new metadata.
            if (statement.type() == StatementType::Ddl)
                transaction.commit();
        } catch (const Error &e) {
            const QString message = QString("Ligne %1 : %2").arg(piece.line).arg(e.message());
            if (!onError_) {
                // With no handler, the uncommitted work is rolled back. The error is then raised
                // again with its codes and script line kept.
                transaction.rollback();
                throw Error(message, e.gdsCode(), e.sqlCode(), piece.line);
            }
            // With a handler, the transaction is not rolled back and the loop goes on with the
            // next entry.
            onError_(message, piece.line);
        }
    }
    // Work left after the last COMMIT entry or DDL statement is committed here.
    transaction.commit();
}

} // namespace fb
