#pragma once

#include "db/ui/EditWindow.h"

class TCDSVehicules;
namespace platform {
class DataGrid;
class DataNavigator;
class DBImage;
} // namespace platform

// "Véhicules": the company's own vehicles, newest first, with the photograph of the current one. Opening it on
// a database without the vehicles table creates the table.
class TfVehicules : public EditWindow
{
    Q_OBJECT
public:
    explicit TfVehicules(const WorkContext &context, QWidget *parent = nullptr);

    TCDSVehicules *CDSVehicules1;

    QSize sizeHint() const override { return {820, 420}; }

private:
    // Controls: private; tests and other code find them by object name
    platform::DataNavigator *DBNavigator1;
    platform::DataGrid *DBGrid1;
    platform::DBImage *DBImage1;
};
