#include "Screenshots.h"

#include <QDir>
#include <QWidget>

bool SaveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("CADRELLE_SHOTS");
    if (folder.isEmpty())
        return true;
    QDir().mkpath(folder);
    const QString file = name.endsWith(".png") ? name : name + ".png";
    return window.grab().save(folder + "/" + file);
}
