#pragma once

#include <QObject>

// Tells the open windows that an order was saved or that its window closed, so that lists showing orders
// read them again. The work context carries one, shared by every window opened with it.
class LivraisonsEvents : public QObject
{
    Q_OBJECT
signals:
    void orderChanged(qint64 sId);
};
