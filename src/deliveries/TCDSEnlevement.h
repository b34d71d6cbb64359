#pragma once

#include "db/OrderStatus.h"
#include "db/TStore.h"

#include <QDateTime>
#include <unordered_map>
#include <utility>

// The lists of pickups the store loads, and its two writes.
enum class TTypeSqlEnlevement {
    fEnCoursEnl,
    fPreteEnl,
    fRamasseeEnl,
    fProblemeEnl,
    fInsertOrUpdateEnl,
    fDeleteEnl,
    fSelectByIDCourant,
    fEmpty,
};

// The pickups: transport orders that no carrier performs, the client collecting the goods itself at one of the
// sites (carrier "Enlèvement"). The store loads and writes the few columns of LIVRAISONS0 a pickup uses, with
// the client's name and city read through its company code. Every write sets the carrier to "Enlèvement", and
// the first save as "Ramassée" stamps the pickup date with today.
class TCDSEnlevement : public TStore
{
    Q_OBJECT
public:
    explicit TCDSEnlevement(QObject *owner = nullptr);

    // Pickup statuses, and the carrier that marks a pickup.
    static inline const QString &EnCours = OrderStatus::EnCours, &Prete = OrderStatus::Prete,
                                &Ramassee = OrderStatus::Ramassee, &Probleme = OrderStatus::Probleme,
                                &Enlevement = OrderStatus::Enlevement;

    static QString getSqlEnlevement(TTypeSqlEnlevement kind);

    // The list opening the store loads.
    TTypeSqlEnlevement SelectEnlevement = TTypeSqlEnlevement::fPreteEnl;
    // The period of the dated lists, whole days: from the start of DateDebut's day to the end of DateFin's.
    QDateTime DateDebut;
    QDateTime DateFin;

    // Empties the store and fills it from an executed query whose rows carry the pickup columns.
    void NewGetData(fb::Statement &query);
    // The pickups collected by the company of code `cle` and created in the period (whole days).
    void SelectByIDCourant(const QString &cle, const QDate &debut, const QDate &fin);

    // The name of the company of the site whose address is `siteId`; empty when there is none.
    static QString SiteName(fb::Database &db, int siteId);
    // The last instant of a day, for periods compared with "<=".
    static QDateTime DayEnd(const QDate &day);

private:
    void loadList();
    void writePickup();
    void deletePickup();
    void runSelect(const QString &sql, const std::function<void(fb::Statement &)> &bind);
    QDateTime keptTime(const char *name, int which) const;

    // The dates load as their day; the creation and pickup times read (by S_ID) are kept so that a save that
    // leaves a day alone writes it back with its time instead of midnight.
    std::unordered_map<qint64, std::pair<QDateTime, QDateTime>> loadedTimes_;
};
