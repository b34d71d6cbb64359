/*
 * Holds the program's single AppValues, created on the first call to App, and derives its folder
 * paths.
 */
#include "session/AppValues.h"

#include "platform/desktop/Desktop.h"

AppValues &App()
{
    static AppValues values;
    return values;
}

void initAppPaths(AppValues &values)
{
    values.adAppli = platform::resourceFolder();
    values.adUserPath = platform::roamingDataFolder() + "Cadrelle_Datas/";
    values.UserPrefs = values.adUserPath + "Cadrelle_Transport.xml";
    values.adBDD = values.adUserPath + "BRISANE_DEMO.BRZ";
}
