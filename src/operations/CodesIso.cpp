/*
 * Turns free-typed country names and currency words into ISO codes, and reduces typed numbers to
 * their digits or VAT numbers to capital letters and digits. A country name is first brought to a
 * comparison key by key(), looked up in a fixed table of French names, and only when that fails
 * matched against Qt's English territory names or taken as a two-letter code. Currencies are
 * upper-cased, then mapped from known signs and words or accepted only when they are in a fixed
 * list of codes. Every table is a function-local static built on first use.
 */
#include "operations/CodesIso.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace operations
{

namespace
{

// Lower case, without accents, with single spaces in place of hyphens and apostrophes.
QString key(const QString &name)
{
    // NFD splits each accented letter into its base letter and a combining mark, so dropping the
    // non-spacing marks turns "é" into "e".
    QString plain;
    for (const QChar c : name.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    plain = plain.toLower();
    // Straight and typographic apostrophes, dots and underscores count as separators; simplified()
    // then trims and collapses runs of spaces, so "Côte-d'Ivoire" becomes "cote d ivoire", as in
    // the table.
    plain.replace(QRegularExpression(QStringLiteral("[-'’._]")), QStringLiteral(" "));
    return plain.simplified();
}

// The keys are written already in key() form, so a lookup only matches after the typed name has
// passed through key().
const QHash<QString, QString> &frenchNames()
{
    static const QHash<QString, QString> names = [] {
        const std::pair<const char *, const char *> list[] = {
            {"france", "FR"},
            {"france metropolitaine", "FR"},
            {"corse", "FR"},
            {"allemagne", "DE"},
            {"italie", "IT"},
            {"espagne", "ES"},
            {"portugal", "PT"},
            {"belgique", "BE"},
            {"luxembourg", "LU"},
            {"pays bas", "NL"},
            {"hollande", "NL"},
            {"suisse", "CH"},
            {"autriche", "AT"},
            {"royaume uni", "GB"},
            {"grande bretagne", "GB"},
            {"angleterre", "GB"},
            {"ecosse", "GB"},
            {"irlande", "IE"},
            {"danemark", "DK"},
            {"suede", "SE"},
            {"norvege", "NO"},
            {"finlande", "FI"},
            {"islande", "IS"},
            {"pologne", "PL"},
            {"republique tcheque", "CZ"},
            {"tchequie", "CZ"},
            {"slovaquie", "SK"},
            {"hongrie", "HU"},
            {"roumanie", "RO"},
            {"bulgarie", "BG"},
            {"grece", "GR"},
            {"croatie", "HR"},
            {"slovenie", "SI"},
            {"serbie", "RS"},
            {"bosnie herzegovine", "BA"},
            {"montenegro", "ME"},
            {"albanie", "AL"},
            {"macedoine du nord", "MK"},
            {"macedoine", "MK"},
            {"estonie", "EE"},
            {"lettonie", "LV"},
            {"lituanie", "LT"},
            {"chypre", "CY"},
            {"malte", "MT"},
            {"monaco", "MC"},
            {"andorre", "AD"},
            {"liechtenstein", "LI"},
            {"saint marin", "SM"},
            {"vatican", "VA"},
            {"turquie", "TR"},
            {"ukraine", "UA"},
            {"moldavie", "MD"},
            {"bielorussie", "BY"},
            {"russie", "RU"},
            {"maroc", "MA"},
            {"algerie", "DZ"},
            {"tunisie", "TN"},
            {"egypte", "EG"},
            {"senegal", "SN"},
            {"cote d ivoire", "CI"},
            {"etats unis", "US"},
            {"etats unis d amerique", "US"},
            {"usa", "US"},
            {"canada", "CA"},
            {"mexique", "MX"},
            {"bresil", "BR"},
            {"chine", "CN"},
            {"japon", "JP"},
            {"inde", "IN"},
            {"australie", "AU"},
            {"afrique du sud", "ZA"},
            {"israel", "IL"},
            {"liban", "LB"},
            {"reunion", "RE"},
            {"la reunion", "RE"},
            {"guadeloupe", "GP"},
            {"martinique", "MQ"},
            {"guyane", "GF"},
            {"guyane francaise", "GF"},
            {"mayotte", "YT"},
            {"nouvelle caledonie", "NC"},
            {"polynesie francaise", "PF"},
            {"saint pierre et miquelon", "PM"},
        };
        QHash<QString, QString> map;
        for (const auto &[name, code] : list)
            map.insert(QString::fromLatin1(name), QString::fromLatin1(code));
        return map;
    }();
    return names;
}

// English names as Qt knows them, and the alpha-2 codes themselves.
QString fromQt(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    // Two letters that Qt knows as a territory code are returned upper-cased, so "de" gives "DE";
    // other two-letter entries go on to the name lookup.
    if (trimmed.size() == 2) {
        const QLocale::Territory territory = QLocale::codeToTerritory(trimmed.toUpper());
        if (territory != QLocale::AnyTerritory)
            return trimmed.toUpper();
    }
    // Filled once from every locale Qt provides; locales that share a territory insert the same
    // key with the same code again, and territories without a two-letter code are skipped.
    static const QHash<QString, QString> english = [] {
        QHash<QString, QString> map;
        for (const QLocale &locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString code = QLocale::territoryToCode(locale.territory());
            if (code.size() == 2)
                map.insert(key(QLocale::territoryToString(locale.territory())), code);
        }
        return map;
    }();
    // A name found in neither table gives an empty string.
    return english.value(key(trimmed));
}

} // namespace

QString CodePaysIso(const QString &pays)
{
    // An empty or blank country is taken as France.
    if (pays.trimmed().isEmpty())
        return QStringLiteral("FR");
    // French names take priority, so "Allemagne" gives "DE" from the table, while "Germany" misses
    // it and is found through Qt's English names.
    const QString french = frenchNames().value(key(pays));
    return french.isEmpty() ? fromQt(pays) : french;
}

QString CodeMonnaieIso(const QString &monnaie)
{
    static const QHash<QString, QString> signs{
        {QStringLiteral("€"), QStringLiteral("EUR")},    {QStringLiteral("E"), QStringLiteral("EUR")},
        {QStringLiteral("EURO"), QStringLiteral("EUR")}, {QStringLiteral("EUROS"), QStringLiteral("EUR")},
        {QStringLiteral("£"), QStringLiteral("GBP")},    {QStringLiteral("$"), QStringLiteral("USD")},
        {QStringLiteral("US$"), QStringLiteral("USD")},  {QStringLiteral("FS"), QStringLiteral("CHF")},
        {QStringLiteral("SFR"), QStringLiteral("CHF")},  {QStringLiteral("¥"), QStringLiteral("JPY")},
    };
    static const QStringList codes{
        QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP"), QStringLiteral("CHF"),
        QStringLiteral("JPY"), QStringLiteral("CNY"), QStringLiteral("CAD"), QStringLiteral("AUD"),
        QStringLiteral("SEK"), QStringLiteral("NOK"), QStringLiteral("DKK"), QStringLiteral("ISK"),
        QStringLiteral("PLN"), QStringLiteral("CZK"), QStringLiteral("HUF"), QStringLiteral("RON"),
        QStringLiteral("BGN"), QStringLiteral("RSD"), QStringLiteral("TRY"), QStringLiteral("UAH"),
        QStringLiteral("MAD"), QStringLiteral("TND"), QStringLiteral("DZD"), QStringLiteral("XOF"),
        QStringLiteral("XPF"), QStringLiteral("ZAR"), QStringLiteral("INR"), QStringLiteral("BRL"),
        QStringLiteral("MXN")};
    // Signs and words are matched after upper-casing, so "euro" and "e" both give "EUR"; anything
    // that is neither a sign nor a listed code, such as "ABC", gives an empty string.
    const QString typed = monnaie.trimmed().toUpper();
    if (signs.contains(typed))
        return signs.value(typed);
    return codes.contains(typed) ? typed : QString();
}

QString SigneMonnaie(const QString &codeIso)
{
    // Only the euro is shown as a sign; any other code, e.g. "USD", is shown as it is.
    return codeIso == QLatin1String("EUR") ? QStringLiteral("€") : codeIso;
}

QString Chiffres(const QString &typed)
{
    QString digits;
    // Keeps each character that QChar::isDigit accepts, so "01 23-45" gives "012345".
    for (const QChar c : typed)
        if (c.isDigit())
            digits += c;
    return digits;
}

QString NumeroTvaCompact(const QString &typed)
{
    // Upper-cases before removing, so lower-case letters survive: "fr 12 345.678 901" gives
    // "FR12345678901".
    QString v = typed.toUpper();
    v.remove(QRegularExpression(QStringLiteral("[^A-Z0-9]")));
    return v;
}

} // namespace operations
