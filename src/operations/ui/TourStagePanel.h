#pragma once

#include "operations/Tournees.h"
#include "platform/widgets/TFloatingPanel.h"

#include <QPixmap>
#include <QPoint>
#include <functional>

class QLabel;
class QPushButton;
class TKysDateTimePicker;
namespace platform
{
class RecordSet;
}

// The stage panel of the tours window: the client and number of one stage, a band for its pickup and one for
// its delivery (a picker whose button sets the time, the place's summary, hours and notes), its driver,
// "Modifier", "Annuler" and the assignment icon, which the user drags onto a driver's line.
class TourStagePanel : public TFloatingPanel
{
    Q_OBJECT
public:
    explicit TourStagePanel(QWidget *parent);

    // The assignment icon, also the picture of every block.
    static QPixmap icone();

    // Shows the current stage of `stages` (the rows of the tours window's stage list).
    void Montrer(const platform::RecordSet &stages);
    // The stage shown (0: none yet) and its order.
    qint64 etape() const { return etape_; }
    qint64 livraison() const { return livraison_; }
    // The time the picker of a passage holds.
    QDateTime heure(operations::Passage passage) const;
    // Whether `source` is the assignment icon (what a driver's line accepts as a drop).
    bool estIcone(const QObject *source) const;

    // A picker's button: the stage's time of that passage changes to the picker's.
    std::function<void(operations::Passage)> onHeure;
    // "Modifier": the stage's own window.
    std::function<void()> onModifier;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *bande(const char *nom, TKysDateTimePicker *&picker, const char *nomPicker, QLabel *&resume,
                   const char *nomResume, QLabel *&horaires, const char *nomHoraires, QLabel *&infos1,
                   const char *nomInfos1, QLabel *&infos2, const char *nomInfos2);
    void commencerGlisser();

    // Controls: private; tests and other code find them by object name
    QLabel *lClient;
    QLabel *lID6EtapeFP;
    QWidget *pRamasse;
    TKysDateTimePicker *KysDTPRamasse;
    QLabel *lRamasse;
    QLabel *lR_HORAIRES;
    QLabel *lR_INFOS_1;
    QLabel *lR_INFOS_2;
    QWidget *pLivraison;
    TKysDateTimePicker *KysDTPLivraison;
    QLabel *lLivraison;
    QLabel *lL_HORAIRES;
    QLabel *lL_INFOS_1;
    QLabel *lL_INFOS_2;
    QPushButton *bModifier;
    QLabel *lDriver;
    QLabel *imgAssignTournee;
    QPushButton *bAnnulerEtape;

    qint64 etape_ = 0;
    qint64 livraison_ = 0;
    QPoint pression_; // where the icon was pressed
};
