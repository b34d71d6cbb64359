#pragma once

#include <QString>

// Run-time values of the main window that the other parts of the program read.
struct AppValues {
    QString aVersion;   // program version, "1.0.0.0"
    QString adAppli;    // folder of the program's run-time files (platform::resourceFolder()), trailing separator
    QString adUserPath; // user data folder: roaming folder + "Cadrelle_Datas/"
    QString UserPrefs;  // adUserPath + "Cadrelle_Transport.xml"
    QString adBDD;      // adUserPath + "BRISANE_DEMO.BRZ"
    int aID_Sites = 0;  // current site, set by the login
    QString aMonnaie;   // currency text
    QString aLogin;     // user name of the accepted login
    QString aSave;      // backup file path, set by the database module
    int aPrint = 0;     // print counter
};

// The one instance of the program.
AppValues &App();

// Fills the folder values from the roaming folder and the program's resource folder (no file is touched).
void initAppPaths(AppValues &values);
