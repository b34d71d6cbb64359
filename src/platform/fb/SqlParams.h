#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace fb
{

// A statement text with its named parameters (":sID") turned into positional markers ("?").
struct ParsedSql {
    QString sql;       // the text sent to the server
    QStringList names; // one entry per marker, in order; empty for a plain "?"
};

// Rewrites named parameters to markers. Strings, quoted identifiers and comments are left alone, and so are the
// bodies of procedures, triggers and blocks, where ":name" is a local variable.
ParsedSql parseParams(const QString &sql);

// The text with its k-th "?" marker (strings, quoted identifiers and comments left alone) replaced by name(k).
QString replaceMarkers(const QString &sql, const std::function<QString(int)> &name);

// What a statement changes in the database's definition: nothing for a statement that is no definition
// (`definition` false); else the tables and views it changes (a trigger's table too), none when it only creates a
// new object, or `everything` when it cannot be told which ones (a procedure, a domain, an index dropped...).
struct DefinitionChange {
    bool definition = false;
    bool everything = false;
    QStringList objects;
};
DefinitionChange definitionChange(const QString &sql);

} // namespace fb
