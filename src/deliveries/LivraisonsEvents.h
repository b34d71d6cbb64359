#pragma once

#include <QObject>

// Tells the open windows that an order was saved or that its window closed, so that lists showing orders
// read them again.
class LivraisonsEvents : public QObject
{
    Q_OBJECT
public:
    static LivraisonsEvents &instance();

signals:
    void orderChanged(qint64 sId);
};
