#pragma once

#include <QString>

// The backup and restore services report their progress in the engine's words ("gbak:writing table USERS",
// "gbak:   52 records restored"). The backup window shows them as French progress lines; the engine's own lines
// go to the day's log.
namespace backup
{

// The French progress line of an engine line: the stages and tables of the job and their record counts. A line
// of detail (one domain, column, index or privilege among hundreds) gives an empty text: nothing to show. A line
// that is not the engine's (the program's own, already French) is kept as it is.
QString ProgressLine(const QString &engineLine);

// Whether the line comes from the engine (it starts with "gbak:").
bool IsEngineLine(const QString &line);

} // namespace backup
