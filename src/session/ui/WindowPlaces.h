#pragma once

#include <QRect>
#include <QString>
#include <optional>

class QWidget;
struct AppValues;

// Where each window was last left, per user: the place (position and size) of every window that the window
// registry opens is kept in "Fenetres.ini" of the user data folder, one group per login, one key per window
// identifier, and a window opens again where its user left it. The folder and the login are those of the
// run-time values given.
namespace session
{

// The file of the places: the user data folder + "Fenetres.ini".
QString windowPlacesFile(const AppValues &values);

// The place where the current user last left the window `id`; none when it never was.
std::optional<QRect> savedPlace(const AppValues &values, const QString &id);
void savePlace(const AppValues &values, const QString &id, const QRect &place);

// Puts the shown window `window` where its user left it last, and from now on keeps where it stands; the
// place is written when the window closes (or goes with the program).
void keepPlace(QWidget *window, const QString &id, const AppValues &values);

} // namespace session
