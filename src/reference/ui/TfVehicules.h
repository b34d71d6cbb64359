#pragma once

#include "platform/dataware/DataWindow.h"
#include "session/WorkContext.h"

class TCDSVehicules;
namespace platform {
class DataGrid;
class DataNavigator;
class DBImage;
} // namespace platform

// "Véhicules": the company's own vehicles, newest first, with the photograph of the current one. Opening it on
// a database without the vehicles table creates the table.
class TfVehicules : public platform::DataWindow
{
    Q_OBJECT
public:
    explicit TfVehicules(const WorkContext &context, QWidget *parent = nullptr);

    TCDSVehicules *CDSVehicules1;
    platform::DataNavigator *DBNavigator1;
    platform::DataGrid *DBGrid1;
    platform::DBImage *DBImage1;

    QSize sizeHint() const override { return {820, 420}; }
};
