#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the user's roaming data folder (XDG_DATA_HOME) at a fresh temporary folder while it lives, and frees
// the configuration object on both ends so that each test starts like a first start.
class TempUserFolder
{
public:
    TempUserFolder();
    ~TempUserFolder();
    TempUserFolder(const TempUserFolder &) = delete;
    TempUserFolder &operator=(const TempUserFolder &) = delete;

    QString roaming() const;     // with trailing '/'
    QString dataFolder() const;  // roaming() + "Cadrelle_Datas/"

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};
