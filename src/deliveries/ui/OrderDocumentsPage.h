#pragma once

#include "platform/dataware/WindowBinder.h"

#include <QWidget>

class TfrOLEBD;
namespace platform {
class DataGrid;
class DataNavigator;
class RecordSet;
} // namespace platform

// The "Documents" page of the order window: the documents attached to the order, added, removed and shown.
class OrderDocumentsPage : public QWidget
{
    Q_OBJECT
public:
    OrderDocumentsPage(const platform::WindowBinder &binder, platform::RecordSet *documents);

private:
    // Controls: private; tests and other code find them by object name
    platform::DataGrid *dbgDocuments;
    platform::DataNavigator *dbnDocuments;
    TfrOLEBD *frDocuments;
};
