#pragma once

#include "platform/dataware/WindowBinder.h"

#include <QWidget>
#include <functional>

class CarrierPicker;
namespace fb {
class Database;
}
namespace platform {
class RecordSet;
}

// The "Transporteurs" page of the order window: the carrier chosen for the order (its number, name, fax, receipt
// number and the partner's number of a transmitted order) beside the list to choose another from.
class OrderTransportPage : public QWidget
{
    Q_OBJECT
public:
    OrderTransportPage(const platform::WindowBinder &binder, platform::RecordSet *order, fb::Database *database);

    // The list of carriers; a click on one calls `onCarrierClicked`.
    CarrierPicker &picker() { return *carriers; }
    std::function<void()> onCarrierClicked;

private:
    QWidget *buildChosen(const platform::WindowBinder &binder, platform::RecordSet *order);

    // Controls: private; tests and other code find them by object name
    CarrierPicker *carriers;
};
