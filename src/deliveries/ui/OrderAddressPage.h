#pragma once

#include "platform/dataware/WindowBinder.h"

#include <QWidget>
#include <functional>

class QPushButton;
namespace platform {
class RecordSet;
}

// A page of the order window over one of its places: the pickup ("R_" columns) or the delivery ("L_"), typed in
// or chosen among the companies' addresses with "Editer".
class OrderAddressPage : public QWidget
{
    Q_OBJECT
public:
    // `prefix` "R_" or "L_"; `nameCaption` the caption of the place's name; `editName` the object name of "Editer".
    OrderAddressPage(const platform::WindowBinder &binder, platform::RecordSet *order, const QString &prefix,
                     const QString &nameCaption, const char *editName);

    // "Editer": choose the address.
    std::function<void()> onEdit;

private:
    QLayout *buildFields(const platform::WindowBinder &binder, platform::RecordSet *order, const QString &prefix,
                         const QString &nameCaption);

    // Controls: private; tests and other code find them by object name
    QPushButton *bEditer; // "bRamasse" or "AdvSBEditLivraison"
};
