#pragma once

#include "db/TStore.h"

#include <QDate>
#include <utility>

// Past transport orders (LIVRAISONS0) read for the price decision aid: those of one client, or those to one
// department within a weight range, created within a period of whole days, oldest first. Read only.
class TcdsHistoriqueTransports : public TStore
{
    Q_OBJECT
public:
    explicit TcdsHistoriqueTransports(QObject *owner = nullptr);

    // The transports of the client `client` (the delivery party's company code).
    void ChargerClient(const QString &client, const QDate &du, const QDate &au);
    // The transports whose delivery postal code starts with `dep` and whose weight lies within [poidsMin,
    // poidsMax].
    void ChargerPoidsEtDep(const QString &dep, int poidsMin, int poidsMax, const QDate &du, const QDate &au);

    // The weight range of w ± p %, both bounds cut to whole kilograms (1000 ± 1 % is 990 to 1010).
    static std::pair<int, int> BornesPoids(int poids, int pourCent);

protected:
    QString updateText() const override { return QString(); }
    void bindSelectParams(fb::Statement &statement) const override;

private:
    void load(const QString &where);

    QString client_;
    QString dep_;
    int poidsMin_ = 0;
    int poidsMax_ = 0;
    QDate du_;
    QDate au_;
};
