#pragma once

#include "deliveries/PremiereEtape.h"

#include <QString>
#include <functional>

class TcdsLivraisons2013;
namespace fb {
class Database;
class Transaction;
} // namespace fb

// What saving an order in its window does besides writing its row. Before: a stale computed price is offered again,
// a transmitted order is said to be out of the partner's reach, and what becomes of the first stage is decided,
// from the order as stored read with its first stage and its price note in one request. Then the first stage is
// written with the order, in its transaction: made when the order has none, brought up to date while it follows
// the order (changed on its own, only when the user says so). A check that fails never stops the save; a stage
// the database refuses is undone alone and told once the order is saved.
class OrderSaveSteps
{
public:
    OrderSaveSteps(fb::Database *database, TcdsLivraisons2013 &order);

    // Before the order is written; `offerRecalculation`: the price was not computed since the last save, so a
    // stale one is offered again ("Recalculer" then calls `recalculate`).
    void before(bool offerRecalculation);
    // In the order's write, once its row is written.
    void writeStage(fb::Transaction &transaction);
    // Once the order is saved: the stage on its own when the write did not take it along, a refused one told.
    void after();

    std::function<void()> recalculate;

private:
    void offerRecalculation(const std::optional<livraisons::NotePrix> &note);
    void warnTransmitted();
    bool stageFollowsOrder() const;
    void writeStageApart();

    fb::Database *database_;
    TcdsLivraisons2013 &order_;
    livraisons::PremiereEtape stageBefore_; // the first stage and the stored order, read before a save
    // What the save does to the first stage: not known (the order as stored could not be read), nothing, make it,
    // bring it up to date.
    enum class StagePlan { Unknown, None, Create, Follow };
    StagePlan stagePlan_ = StagePlan::Unknown;
    bool stageWritten_ = false; // written with the order
    QString stageFailure_;      // why the stage was refused
};
