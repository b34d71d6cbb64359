/*
 * Points XDG_DATA_HOME at the temporary folder for the object's lifetime. On destruction it
 * restores the previous value, or unsets the variable when none was set before.
 */
#include "TempUserFolder.h"

#include "session/TConfig.h"

TempUserFolder::TempUserFolder() : previous_(qgetenv("XDG_DATA_HOME")), hadPrevious_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    FreeConfig();
}

TempUserFolder::~TempUserFolder()
{
    FreeConfig();
    if (hadPrevious_)
        qputenv("XDG_DATA_HOME", previous_);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempUserFolder::roaming() const { return dir_.path() + '/'; }
QString TempUserFolder::dataFolder() const { return roaming() + "Cadrelle_Datas/"; }
