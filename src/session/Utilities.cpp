/*
 * Holds the version text, French working-day helpers and delimiter splitting. NextWorkingDay skips
 * week-ends and the days that IsFrenchPublicHoliday reports, which takes its movable feasts from
 * EasterSunday.
 */
#include "session/Utilities.h"

#include "platform/Error.h"
#include "platform/desktop/Desktop.h"

QString GetAppVersion()
{
    const QString version = platform::programVersion();
    if (version.isEmpty())
        throw platform::Error("Les informations de version de sont pas inclues");
    return version;
}

QDate EasterSunday(int year)
{
    const int c = year / 100;
    const int s = (3 * c + 3) / 4 - 12;
    int m = (11 * (year % 19) + (8 * c + 13) / 25 - s + 26) % 30;
    // C++ % keeps the sign of the dividend, so a negative sum leaves m negative; adding 30 brings
    // it into 0..29.
    if (m < 0)
        m += 30;
    if (m == 24 || (m == 25 && year % 19 > 10))
        m += 1;
    int n = 44 - m;
    if (n <= 20)
        n = 74 - m;
    const int q = (5 * year) / 4 - s - 10;
    const int e = n - (n + q) % 7 + 7;
    // e counts March days and runs past 31 into April: e = 33 gives 2 April.
    return e <= 31 ? QDate(year, 3, e) : QDate(year, 4, e - 31);
}

bool IsFrenchPublicHoliday(const QDate &day)
{
    static const int fixed[][2] = {{1, 1}, {5, 1}, {5, 8}, {7, 14}, {8, 15}, {11, 1}, {11, 11}, {12, 25}};
    for (const auto &md : fixed)
        if (day.month() == md[0] && day.day() == md[1])
            return true;
    const QDate easter = EasterSunday(day.year());
    // Easter Monday, Ascension (+39) and Whit Monday (+50), counted from the Easter that
    // EasterSunday gives.
    return day == easter.addDays(1) || day == easter.addDays(39) || day == easter.addDays(50);
}

QDateTime NextWorkingDay(const QDateTime &d)
{
    QDateTime r = d.addDays(1);
    // Qt::Saturday is 6 and Sunday is 7, so >= covers both. The search starts the day after d, so
    // d itself is never returned.
    while (r.date().dayOfWeek() >= Qt::Saturday || IsFrenchPublicHoliday(r.date()))
        r = r.addDays(1);
    return r;
}

QString TextAfter(const QString &delimiter, const QString &text)
{
    const int at = text.indexOf(delimiter);
    // Only the first occurrence counts: TextAfter("-", "a-b-c") gives "b-c".
    return at < 0 ? QString() : text.mid(at + delimiter.size());
}

QString TextBefore(const QString &delimiter, const QString &text)
{
    const int at = text.indexOf(delimiter);
    // at <= 0 also makes a leading delimiter give empty: TextBefore("-", "-x") is "".
    return at <= 0 ? QString() : text.left(at);
}
