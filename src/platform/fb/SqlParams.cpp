/*
 * Scans statement text one character at a time, copying strings, quoted identifiers and comments
 * untouched while finding the "?" markers and ":name" parameters outside them. parseParams first
 * asks parameterZoneEnd where parameters stop: 0 for a definition statement, the first whole word
 * AS of an EXECUTE BLOCK, or else the end of the text. It then rewrites each ":name" before that
 * point to "?" and records the names in marker order. replaceMarkers works the other way, putting
 * text in place of each "?" with no zone limit. definitionChange reads only the leading keywords,
 * after any whitespace and comments, through regular expressions.
 */
#include "platform/fb/SqlParams.h"

#include <QRegularExpression>

namespace fb
{

namespace
{

// Where a ":name" parameter may begin: a letter or underscore right after the colon, so ":1" and
// ": x" stay as text.
bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == '_';
}
// The rest of a name may also hold digits and '$'. The same test on the character before ':' keeps
// "a:b" from being read as a parameter.
bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// A character of a word, as a regular expression's \b sees it.
bool isWordCharacter(QChar c)
{
    // Only ASCII letters, digits and underscore count, so an accented letter next to "AS" does not
    // stop it from matching.
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == '_');
}

// Whether `word` (any case) stands at i as a whole word: a character test, where a regular expression tried at each
// position of a long block's text took most of its preparation.
bool isWordAt(const QString &sql, qsizetype i, QLatin1StringView word)
{
    // Example: at the "AS" inside "ALIAS" the test fails on the preceding 'I'. In "as BEGIN" it
    // matches, because the space after it is no word character and the compare ignores case.
    const qsizetype end = i + word.size();
    if (end > sql.size() || (i > 0 && isWordCharacter(sql[i - 1])))
        return false;
    if (QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    return end == sql.size() || !isWordCharacter(sql[end]);
}

// Index just past a literal or comment starting at i, or i when none starts there.
qsizetype skipLiteralOrComment(const QString &sql, qsizetype i)
{
    // next is a null QChar at the last character, so a lone trailing '-' or '/' never starts a
    // comment.
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == '\'' || c == '"') {
        qsizetype j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == c) {
                // A doubled quote is an escaped quote: in 'it''s' the scan steps over the pair and
                // ends just past the final quote.
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // An unterminated literal takes in the rest of the text.
        return sql.size();
    }
    if (c == '-' && next == '-') {
        // The line comment ends before its newline, which the caller then handles as ordinary
        // text.
        const qsizetype end = sql.indexOf('\n', i);
        return end < 0 ? sql.size() : end;
    }
    if (c == '/' && next == '*') {
        const qsizetype end = sql.indexOf("*/", i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

// The offset from which ":name" no longer means a parameter: the body of a DDL statement or of EXECUTE BLOCK.
qsizetype parameterZoneEnd(const QString &sql)
{
    static const QRegularExpression ddl(
        R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*(CREATE|ALTER|RECREATE|DROP|DECLARE|COMMENT|GRANT|REVOKE)\b)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*EXECUTE\s+BLOCK\b)",
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // For any statement that starts with one of these keywords the zone is empty, so parseParams
    // rewrites nothing in it.
    if (ddl.match(sql).hasMatch())
        return 0;
    if (!block.match(sql).hasMatch())
        return sql.size();
    // For EXECUTE BLOCK the zone ends at the first whole word AS outside literals and comments. In
    // "EXECUTE BLOCK (x INT = :x) AS BEGIN y = :x; END" the first :x becomes a marker and the
    // second stays a variable.
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype skipped = skipLiteralOrComment(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (isWordAt(sql, i, QLatin1StringView("AS")))
            return i;
        ++i;
    }
    return sql.size();
}

} // namespace

DefinitionChange definitionChange(const QString &sql)
{
    static const QRegularExpression ddl(
        R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*(?:CREATE\s+OR\s+ALTER|CREATE|ALTER|RECREATE|DROP|DECLARE|COMMENT|GRANT|REVOKE)\b)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression relation(
        R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*(?:CREATE\s+OR\s+ALTER|CREATE|ALTER|RECREATE|DROP)\s+)"
        R"((?:GLOBAL\s+TEMPORARY\s+)?(?:TABLE|VIEW)\s+("[^"]+"|[A-Z0-9_$]+))",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression trigger(
        R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*(?:CREATE\s+OR\s+ALTER|CREATE|RECREATE)\s+TRIGGER\s+("[^"]+"|[A-Z0-9_$]+))"
        R"(\s+FOR\s+("[^"]+"|[A-Z0-9_$]+))",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    DefinitionChange change;
    if (!ddl.match(sql).hasMatch())
        return change;
    // Any leading definition keyword sets definition; the tests below only narrow down which
    // objects it touches.
    change.definition = true;
    // A quoted name keeps its exact case without the quotes; an unquoted one is upper-cased.
    const auto unquoted = [](const QString &name) {
        return name.startsWith('"') ? name.mid(1, name.size() - 2) : name.toUpper();
    };
    static const QRegularExpression creation(
        R"(^(?:\s|--[^\n]*\n|/\*.*?\*/)*CREATE\s+(?!OR\b))",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Tried in order. A table or view statement yields its name, and a CREATE or RECREATE TRIGGER
    // yields the table after FOR. Anything else means everything, unless it is a plain CREATE that
    // is not CREATE OR. So "drop table foo" gives FOO, "CREATE PROCEDURE p" gives nothing, and
    // "DROP INDEX i" or "GRANT ..." give everything.
    if (const QRegularExpressionMatch m = relation.match(sql); m.hasMatch())
        change.objects << unquoted(m.captured(1));
    else if (const QRegularExpressionMatch t = trigger.match(sql); t.hasMatch())
        change.objects << unquoted(t.captured(2));
    else
        change.everything = !creation.match(sql).hasMatch();
    return change;
}

QString replaceMarkers(const QString &sql, const std::function<QString(int)> &name)
{
    QString out;
    // Reserved at twice the size, since each "?" may grow into a longer name.
    out.reserve(sql.size() * 2);
    int marker = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype skipped = skipLiteralOrComment(sql, i);
        if (skipped != i) {
            out += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // Markers are counted from 0 across the whole text. No parameter zone applies here, so a
        // "?" anywhere outside literals and comments is replaced.
        if (sql[i] == '?')
            out += name(marker++);
        else
            out += sql[i];
        ++i;
    }
    return out;
}

ParsedSql parseParams(const QString &sql)
{
    ParsedSql parsed;
    // Computed once up front; the scan below compares each position with it.
    const qsizetype zoneEnd = parameterZoneEnd(sql);
    parsed.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipLiteralOrComment(sql, i);
        if (skipped != i) {
            parsed.sql += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        // Past zoneEnd, both '?' and ':' are copied as they are.
        const bool inZone = i < zoneEnd;
        if (inZone && c == '?') {
            // A plain "?" records an empty name and falls through, so the '?' itself is copied
            // below.
            parsed.names.append(QString());
        } else if (inZone && c == ':' && i + 1 < sql.size() && isIdentifierStart(sql[i + 1]) &&
                   (i == 0 || !isIdentifierPart(sql[i - 1]))) {
            // The name runs to the first character that is not part of an identifier: ":sID, :x"
            // yields "sID" with its case as written.
            qsizetype end = i + 1;
            while (end < sql.size() && isIdentifierPart(sql[end]))
                ++end;
            parsed.names.append(sql.mid(i + 1, end - i - 1));
            parsed.sql += '?';
            i = end;
            continue;
        }
        parsed.sql += c;
        ++i;
    }
    return parsed;
}

} // namespace fb
