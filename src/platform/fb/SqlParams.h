#pragma once

#include <QString>
#include <QStringList>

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

} // namespace fb
