#pragma once

#include <QStyledItemDelegate>

namespace platform
{
class RecordSet;
}

// The "dispo" cells of the drivers' list of the tours window: a check box drawn in each; a click on it, or a key
// other than Tab on the current cell, toggles the driver's availability.
class DriverAvailabilityDelegate : public QStyledItemDelegate
{
public:
    DriverAvailabilityDelegate(platform::RecordSet &vue, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    bool coche(int row) const;
    void basculer(int row);

    platform::RecordSet &vue_;
};
