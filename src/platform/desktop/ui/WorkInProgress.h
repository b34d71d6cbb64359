#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform
{

// Runs `work` in a worker thread while the window stays painted and a window-modal progress dialog (object name
// "dlgTravailEnCours", shown after a short moment) says `label` and offers "Annuler"; returns once the work has
// returned. `work` receives a check that turns true once the user cancelled: it must look at it often and give up.
// `work` must not touch widgets nor the program's database connection.
void runWithProgress(QWidget *parent, const QString &label,
                     const std::function<void(const std::function<bool()> &cancelled)> &work);

} // namespace platform
