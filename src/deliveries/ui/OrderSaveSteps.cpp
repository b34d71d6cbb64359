/*
 * Runs the extra steps of saving an order, in three calls made in order: before, then writeStage
 * inside the order's transaction, then after. before resets the state, reads the stored order and
 * its first stage when an existing order is edited, and chooses the stage plan. writeStage records
 * that it ran and any refusal, and after writes the stage on its own when writeStage did not, then
 * reports a refusal. Without a database, before and after return at once and the plan stays
 * Unknown, so writeStage does nothing.
 */
#include "deliveries/ui/OrderSaveSteps.h"

#include "deliveries/LivraisonEdition.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/ui/OrderFormParts.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/stop/Stop.h"
#include "session/TConfig.h"

OrderSaveSteps::OrderSaveSteps(fb::Database *database, TcdsLivraisons2013 &order) : database_(database), order_(order)
{
}

void OrderSaveSteps::before(bool offerRecalculation)
{
    // Every save starts from a clean state, so a plan, flag or failure left by the previous save
    // cannot carry over.
    stageBefore_ = {};
    stagePlan_ = StagePlan::Unknown;
    stageWritten_ = false;
    stageFailure_.clear();
    if (!database_)
        return;
    std::optional<livraisons::NotePrix> note;
    try {
        // Only a row in Edit state has a stored version to read. An inserted order keeps the reset
        // stage, so the next line chooses Create unless that stage's id is above 0.
        if (order_.state() == platform::RecordSet::State::Edit) {
            livraisons::AvantEnregistrement avant =
                livraisons::LireAvantEnregistrement(*database_, orderform::OrderId(order_));
            stageBefore_ = avant.etape;
            note = avant.note;
        }
        // When the read throws, this line is skipped and the plan stays Unknown. writeStage then
        // skips the stage, and after creates one on its own. The error is only logged and the save
        // goes on.
        stagePlan_ = stageBefore_.id > 0 ? StagePlan::Follow : StagePlan::Create;
        if (offerRecalculation)
            this->offerRecalculation(note);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("TfLivraisonsEdit2013.beforeSave erreur: ") + platform::errorText(e));
    }
    // The transmission warning and the stage check run even when the read failed.
    warnTransmitted();
    // Only a Follow plan is questioned. It becomes None, so the stage is left as it is, when the
    // stage changed on its own and the addresses did not change, a stop is pending, or the user
    // declines.
    if (stagePlan_ == StagePlan::Follow && !stageFollowsOrder())
        stagePlan_ = StagePlan::None;
}

void OrderSaveSteps::offerRecalculation(const std::optional<livraisons::NotePrix> &note)
{
    // A null agreed price is passed as a default Currency. An empty list of changes from
    // PrixPerime means the price is not stale, and nothing is asked.
    const platform::Field &agreed = order_.field("C_PRIX_CONVENU");
    const platform::Currency prix = agreed.isNull() ? platform::Currency() : agreed.asCurrency();
    const QStringList changes = livraisons::PrixPerime(note, prix, livraisons::BasePrix::De(order_));
    if (changes.isEmpty() || platform::stopRequested())
        return;
    if (!platform::Confirm(livraisons::QuestionPrixPerime(prix, changes, QStringLiteral("Recalculer le prix ?")),
                           QStringLiteral("Recalculer"), QStringLiteral("Garder le prix")))
        return;
    // The recalculation runs only after the user picks "Recalculer", and only when a callback is
    // set.
    if (recalculate)
        recalculate();
}

void OrderSaveSteps::warnTransmitted()
{
    // The warning needs a partner number above 0 and unsaved changes on the order. It only informs
    // and never stops the save.
    const qint64 partner = order_.field("S_ID_PARTENAIRE").asInt64();
    if (partner <= 0 || !order_.isModified() || platform::stopRequested())
        return;
    platform::ShowWarning(QStringLiteral("Cette livraison a été transmise au partenaire (son n° %1) : il ne recevra "
                                         "pas cette modification. Prévenez-le de ce qui change.")
                              .arg(partner));
}

// The first stage follows the order while it holds the order's values; changed on its own, it takes the order's
// new addresses only when the user says so.
bool OrderSaveSteps::stageFollowsOrder() const
{
    // aJour means the stage still holds the order's values, so it follows without a question.
    // Otherwise the user is asked only when the addresses changed and no stop is pending.
    if (stageBefore_.aJour)
        return true;
    return livraisons::AdressesChangees(stageBefore_, order_) && !platform::stopRequested() &&
           platform::Confirm(QStringLiteral("La première étape de cette livraison a été modifiée à part.\n"
                                            "Y reporter les adresses, les dates et les marchandises de la "
                                            "livraison ?"),
                             QStringLiteral("Mettre à jour l'étape"), QStringLiteral("Laisser l'étape"));
}

void OrderSaveSteps::writeStage(fb::Transaction &transaction)
{
    if (stagePlan_ != StagePlan::Create && stagePlan_ != StagePlan::Follow)
        return;
    // The flag is set before the attempt, so after does not write a refused stage a second time.
    // The error text is kept for after, and the exception does not leave this method, so the
    // order's write goes on.
    stageWritten_ = true;
    try {
        if (stagePlan_ == StagePlan::Create)
            livraisons::CreerPremiereEtape(transaction, order_);
        else
            livraisons::MettreAJourPremiereEtape(transaction, stageBefore_.id, order_);
    } catch (const std::exception &e) {
        stageFailure_ = platform::errorText(e);
    }
}

void OrderSaveSteps::after()
{
    if (!database_)
        return;
    try {
        // writeStageApart runs when writeStage was never called, or returned early for an Unknown
        // or None plan. Its errors and a kept refusal, rethrown as platform::Error, end in the
        // same message and log.
        if (!stageWritten_)
            writeStageApart();
        if (!stageFailure_.isEmpty())
            throw platform::Error(stageFailure_);
    } catch (const std::exception &e) {
        platform::ShowError(QStringLiteral("Création étape de livraison KO"));
        // The log write has its own guard, so a failing log cannot escape after.
        try {
            WriteLog(QStringLiteral("TfLivraisonsEdit2013.CDSLivraisonsEditAfterPost erreur: ") + platform::errorText(e));
        } catch (...) {
        }
    }
    // The stored stage is cleared whether the stage was written or not.
    stageBefore_ = {};
}

// When the order's write did not take the stage along (the order as stored could not be read, or its write was
// refused): on its own, as the order now stands.
void OrderSaveSteps::writeStageApart()
{
    // Follow updates the stage by its stored id, Create and Unknown both create one, and None
    // writes nothing.
    if (stagePlan_ == StagePlan::Follow)
        livraisons::MettreAJourPremiereEtape(*database_, stageBefore_.id, order_);
    else if (stagePlan_ != StagePlan::None)
        livraisons::CreerPremiereEtape(*database_, order_);
}
