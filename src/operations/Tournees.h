#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace fb
{
class Database;
}
namespace platform
{
class RecordSet;
}

// The day's tours of the company's own drivers: the open stages carried by the main carrier, the drivers, the
// stages of one driver on one day grouped into the blocks of a time line, the writes of the planning (times,
// driver) and the rows of a driver's tour sheet. The tour planning window reads and writes through these
// functions only.
namespace operations
{

// Which open stages the list shows.
enum class FiltreEtapes { NonAffectee, Affectee, Toutes };
// The two passes of a time line: pickups (blocks below) and deliveries (blocks above).
enum class Passage { Ramasse, Livraison };

// Stops of one driver closer than this to the start of a block join that block.
inline constexpr int SecondesRegroupement = 15 * 60;

// The name of the main carrier (the carrier marked "Principal"); empty when there is none.
QString TransporteurPrincipal(fb::Database &db);

// The driver view: ID, SURNOM, NOM, PRENOM, dispo (available today), PHOTO.
void DefinirVueChauffeur(platform::RecordSet &vue);
// Fills the driver view from CHAUFFEURS: the first three drivers read are available, the others not.
void ChargerChauffeurs(fb::Database &db, platform::RecordSet &vue);

// The stage view: the pickup and delivery places with their one-line summaries (ramasse, livraison), the goods
// summary (logistique), the stage's numbers, dates, status, client and driver.
void DefinirVueTournee(platform::RecordSet &vue);
// Fills the stage view with the open stages of the main carrier (neither picked up nor delivered), by pickup
// time; the list is not limited to a day.
void ChargerEtapesEnCours(fb::Database &db, platform::RecordSet &vue, FiltreEtapes filtre);

// One stage as a time line and a tour sheet show it.
struct EtapeTournee {
    qint64 id = 0;
    qint64 sIdLivraisons = 0;
    QDateTime enlevement;
    QDateTime livraison;
    int dId = 0;
    QString dSurnom;
    QString pIdCourant;
    QString clientNom; // the name of the company of code pIdCourant
    QString rNom, rRue1, rRue2, rCodePostal, rVille, rPays, rHoraires, rInfos1, rInfos2;
    QString lNom, lRue1, lRue2, lCodePostal, lVille, lPays, lHoraires, lInfos1, lInfos2;
    QString nombreColis, colisPal, poids, nature;

    QDateTime heure(Passage passage) const { return passage == Passage::Ramasse ? enlevement : livraison; }
};

// The goods in one line: parcels "-" packaging "-" weight " Kg-" nature.
QString ResumeLogistique(const EtapeTournee &etape);

// The stages of a driver on a day for one pass: picked up from the day's start and delivered before its end,
// by pickup time (pickups) or delivery time (deliveries).
QList<EtapeTournee> EtapesDuJour(fb::Database &db, int idChauffeur, const QDate &jour, Passage passage);

// One block of a time line: its time, the stages it stands for ("<ID>,ramasse" or "<ID>,livraison") and its
// hint lines.
struct BlocTournee {
    QDateTime debut;
    QStringList ids;
    QStringList infos;
};

// Groups the day's stages (in time order) into blocks: a stop more than 15 minutes after the start of the
// current block starts a new block at its own time. The first block starts at the day's first minute.
QList<BlocTournee> GrouperEtapes(const QList<EtapeTournee> &etapes, const QDate &jour, Passage passage);

// The driver of a stage; its time in one pass.
void AffecterChauffeur(fb::Database &db, qint64 idEtape, int idChauffeur, const QString &surnom);
void ChangerHeureEtape(fb::Database &db, qint64 idEtape, Passage passage, const QDateTime &heure);

// Moves the stops of a block ("<ID>,ramasse" / "<ID>,livraison") to a new time, each in its own write; a stop
// that cannot be written is left as it was. Returns the new hint lines of the block.
QStringList DeplacerBloc(fb::Database &db, const QStringList &ids, const QDateTime &heure);

// One row of a tour sheet: what is picked up and what is delivered at one time.
struct LigneFeuilleTournee {
    QDateTime vDatetime;
    QString Ramasses;
    QString Livraisons;
};

// The rows of a driver's tour sheet (by nickname) for one day, in time order: one row per time, holding the
// pickups and the deliveries at that time.
QList<LigneFeuilleTournee> LignesFeuilleTournee(fb::Database &db, const QString &surnom, const QDate &jour);

} // namespace operations
