#pragma once

#include <QString>

class QWidget;
struct AppValues;

// The user guide: HTML pages in help/ of the program's resource folder, one section per window, its anchor the
// window's identifier (<h2 id="calcul-prix">). "Aide" opens its table of contents, F1 on a window its section.
namespace session {

// The guide's folder, with a trailing separator: help/ of the program folder of `values` (the program's resource
// folder when they name none).
QString helpFolder(const AppValues &values);

// The address of the guide at the section of `windowId`: a file URL to the page that holds the anchor, with the
// anchor; the table of contents (index.html) when `windowId` is empty or no page holds it.
QString helpAddress(const AppValues &values, const QString &windowId = {});

// Opens the guide at the section of `windowId` in the desktop's browser. When the guide is missing or nothing can
// open it, a message says where the guide is. False when nothing opened.
bool openHelp(const AppValues &values, const QString &windowId = {});

// F1 on `window` or on any of its controls opens the guide of `values` at the section of `windowId`.
void installHelpKey(QWidget *window, const QString &windowId, const AppValues &values);

} // namespace session
