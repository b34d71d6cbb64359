#pragma once

#include "platform/dataware/WindowBinder.h"

#include <QStringList>
#include <QWidget>

class TwmzDBDateTimePicker;
namespace platform {
class DBComboBox;
class DBMemo;
class RecordSet;
} // namespace platform

// The "Logistique" page of the order window: its dates, its follow-up status, what is carried (count, packing,
// weight, pallets, dimensions, nature), the client's references and the comments.
class OrderGoodsPage : public QWidget
{
    Q_OBJECT
public:
    // `natures`: the goods natures offered, the most used first.
    OrderGoodsPage(const platform::WindowBinder &binder, platform::RecordSet *order, const QStringList &natures);

    // The nature a new order starts with (the first offered; empty when none is).
    QString firstNature() const;

private:
    void buildPickers(const platform::WindowBinder &binder, platform::RecordSet *order);
    void buildLists(const platform::WindowBinder &binder, platform::RecordSet *order, const QStringList &natures);
    QLayout *buildFields(const platform::WindowBinder &binder, platform::RecordSet *order);

    // Controls: private; tests and other code find them by object name
    TwmzDBDateTimePicker *dtpDateCreation;
    TwmzDBDateTimePicker *dtpDateRamasse;
    TwmzDBDateTimePicker *dtpDateLivraison;
    platform::DBComboBox *cbSuivi;
    platform::DBComboBox *cbNature;
    platform::DBComboBox *cbColisPal;
    platform::DBMemo *dbS_COMMENTAIRE_INTERNE;
};
