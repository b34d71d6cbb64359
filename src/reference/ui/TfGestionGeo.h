#pragma once

#include "db/ui/EditWindow.h"

class QLineEdit;
class TCDSCodePostal0;
namespace platform {
class DataGrid;
class DataNavigator;
class DBEdit;
} // namespace platform

// "Gestion des villes": the postal codes and their towns. The grid opens empty; typing three characters or more
// of a postal code in the search field lists every row whose postal code contains them; the navigator and the
// edit fields add, change and delete rows.
class TfGestionGeo : public EditWindow
{
    Q_OBJECT
public:
    explicit TfGestionGeo(const WorkContext &context, QWidget *parent = nullptr);

    TCDSCodePostal0 *CDSCodePostal01;

    void eCodePostalChange(const QString &text);

private:
    void buildControls();

    // Controls: private; tests and other code find them by object name
    platform::DataGrid *DBGrid1;
    platform::DataNavigator *DBNavigator1;
    QLineEdit *eCodePostal;
    platform::DBEdit *dbeVille;
    platform::DBEdit *dbeCodePostal;
    platform::DBEdit *dbeCodeInsee;
    platform::DBEdit *dbeCodeRegion;
    platform::DBEdit *dbeLatitude;
    platform::DBEdit *dbeLongitude;
    platform::DBEdit *dbePays;
    platform::DBEdit *dbeRegion;
};
