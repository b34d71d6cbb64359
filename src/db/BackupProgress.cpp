/*
 * Turns gbak output lines into French progress lines by means of a table of anchored,
 * case-insensitive patterns. ProgressLine strips the prefix and the blanks, tries each rule in
 * table order and fills %1, %2 from the captures. A rule with empty text hides a detail line, and
 * a line that no rule matches gets a fixed warning text. Order matters: the specific rules come
 * before the broad "writing .*" and "restoring .*" rules, which would otherwise swallow them.
 */
#include "db/BackupProgress.h"

#include <QList>
#include <QRegularExpression>

namespace backup
{

namespace
{

const QString EnginePrefix = QStringLiteral("gbak:");

// One kind of engine line: its pattern (on the line without "gbak:" and blanks at both ends) and the French
// text, where %1, %2 stand for the pattern's captures; an empty text marks a line of detail. The first rule that
// matches gives the line.
struct Rule {
    QRegularExpression pattern;
    QString french;
};

Rule rule(const char *pattern, const char *french)
{
    // With ^ and $ the whole trimmed line must match, so "writing tables" does not fall under
    // "writing table (\S+)", which needs a space after "table". Patterns are Latin-1; the French
    // texts are UTF-8 because of their accents.
    return {QRegularExpression(QStringLiteral("^") + QString::fromLatin1(pattern) + QStringLiteral("$"),
                               QRegularExpression::CaseInsensitiveOption),
            QString::fromUtf8(french)};
}

const QList<Rule> &rules()
{
    // Built once. Within each pair the singular "1 records? written" comes before "(\d+) records?
    // written", and the closing rule with a byte count comes before the one without it; swapping
    // either pair would give "1 enregistrements" or lose the count.
    static const QList<Rule> table{
        // backup
        rule(R"(readied database (.+) for backup)", "Base %1 prête à être sauvegardée"),
        rule(R"(creating file .+)", "Écriture du fichier de sauvegarde"),
        rule(R"(starting transaction)", "Lecture de la base"),
        rule(R"(database (.+) has a page size of (\d+) bytes\.?)", "Base %1 : pages de %2 octets"),
        rule(R"(writing domains)", "Sauvegarde des domaines"),
        rule(R"(writing tables)", "Sauvegarde de la structure des tables"),
        rule(R"(writing table (\S+))", "Structure de la table %1"),
        rule(R"(writing data for table (\S+))", "Données de la table %1"),
        rule(R"(1 records? written)", "1 enregistrement écrit"),
        rule(R"((\d+) records? written)", "%1 enregistrements écrits"),
        rule(R"(writing index(es)?)", "Sauvegarde des index"),
        rule(R"(writing generators)", "Sauvegarde des générateurs"),
        rule(R"(writing triggers)", "Sauvegarde des déclencheurs"),
        rule(R"(writing stored procedures)", "Sauvegarde des procédures"),
        rule(R"(writing views)", "Sauvegarde des vues"),
        rule(R"(closing file, committing, and finishing\.? ?(\d+) bytes written)",
             "Fichier de sauvegarde terminé : %1 octets écrits"),
        rule(R"(closing file, committing, and finishing.*)", "Fichier de sauvegarde terminé"),
        // restore
        rule(R"(opened file (.+))", "Lecture du fichier de sauvegarde %1"),
        rule(R"(transportable backup -- data in XDR format)", "Sauvegarde transportable (format XDR)"),
        rule(R"(backup file is compressed)", "Le fichier de sauvegarde est compressé"),
        rule(R"(created database (.+), page_size (\d+) bytes)", "Base %1 créée : pages de %2 octets"),
        rule(R"(started transaction)", "Écriture de la base"),
        rule(R"(restoring table (\S+))", "Structure de la table %1"),
        rule(R"(restoring data for table (\S+))", "Données de la table %1"),
        rule(R"(1 records? restored)", "1 enregistrement restauré"),
        rule(R"((\d+) records? restored)", "%1 enregistrements restaurés"),
        rule(R"(creating indexes)", "Création des index"),
        rule(R"(committing metadata)", "Enregistrement de la structure"),
        rule(R"(adjusting the ONLINE and FORCED WRITES flags)", "Mise en service de la base"),
        rule(R"(finishing, closing, and going home)", "Restauration terminée"),
        // details: one object among many, or the engine's own housekeeping
        rule(R"(writing .*)", ""),
        rule(R"(restoring .*)", ""),
        rule(R"(activating and creating deferred index .*)", ""),
        rule(R"(backup version is .*)", ""),
        rule(R"(table \S+ is now .*)", ""),
        rule(R"((fixing views dbkey|updating ownership|adding missing privileges|adjusting system generators).*)", ""),
    };
    return table;
}

QString fill(const Rule &r, const QRegularExpressionMatch &match)
{
    QString text = r.french;
    // "database EMP.FDB has a page size of 8192 bytes" captures EMP.FDB and 8192 and gives "Base
    // EMP.FDB : pages de 8192 octets". A capture with no %n in the text, as in "writing
    // index(es)?", changes nothing.
    for (int i = 1; i <= match.lastCapturedIndex(); ++i)
        text.replace(QStringLiteral("%") + QString::number(i), match.captured(i));
    return text;
}

} // namespace

bool IsEngineLine(const QString &line)
{
    // The match is case-sensitive and must start at the first character.
    return line.startsWith(EnginePrefix);
}

QString ProgressLine(const QString &engineLine)
{
    // The program's own lines come back unchanged.
    if (!IsEngineLine(engineLine))
        return engineLine;
    // "gbak:   52 records restored" becomes "52 records restored", which matches "(\d+) records?
    // restored" and gives "52 enregistrements restaurés".
    const QString said = engineLine.mid(EnginePrefix.size()).trimmed();
    // A bare "gbak:" gives empty text, so it is shown as nothing, like a detail line.
    if (said.isEmpty())
        return {};
    for (const Rule &r : rules()) {
        const QRegularExpressionMatch match = r.pattern.match(said);
        if (match.hasMatch())
            return fill(r, match);
    }
    // a line of the engine that no rule knows (a warning, a newer engine): its words are in the day's log
    return QStringLiteral("Avertissement ou étape du moteur : détail dans le journal du jour");
}

} // namespace backup
