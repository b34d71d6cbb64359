#pragma once

#include "platform/recordset/RecordSet.h"

#include <QPixmap>
#include <memory>

// The small record sets and pictures the gallery shows.
std::unique_ptr<platform::RecordSet> makeDeliveries();
QPixmap makeIcon(const QColor &colour, const QString &letters, int size = 32);
