#pragma once

#include <QString>
#include <QStringList>

// Named visual styles of the program. "Windows" is the platform's own look; the others are Fusion with a
// palette and a small style sheet of their own.
namespace platform {

QStringList styleNames();

// Applies the named style to the whole application. An empty or unknown name gives the platform's own look
// and returns false; no error is raised.
bool applyStyle(const QString &name);

// The name of the style applied last ("" for the platform's own look).
QString currentStyle();

} // namespace platform
