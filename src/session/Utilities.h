#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Program version text ("1.0.0.0"); raises "Les informations de version de sont pas inclues" without one.
QString GetAppVersion();

// The next day after d that is neither a week-end day nor a French public holiday (time of day kept).
QDateTime NextWorkingDay(const QDateTime &d);
bool IsFrenchPublicHoliday(const QDate &day);
QDate EasterSunday(int year);

// The text after the first delimiter (empty when absent), and before it (empty when absent or at the start).
QString TextAfter(const QString &delimiter, const QString &text);
QString TextBefore(const QString &delimiter, const QString &text);
