/*
 * Builds the tours window's driver rows inside a vertical layout that ends in a stretch. Each
 * available driver gets a fixed-height row: an identity frame with photo, nickname and a
 * right-click menu, beside a TTimeLine set to the day's midnight. The lines are held as guarded
 * pointers, so Vider, timeLines and timeLineOf skip any line already deleted. Line and menu events
 * go to the public std::function members, which are checked when the event fires.
 */
#include "operations/ui/DriverLines.h"

#include "platform/recordset/RecordSet.h"
#include "platform/widgets/TTimeLine.h"

#include <QAction>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace
{
constexpr int kHauteurLigne = 95;
constexpr int kLargeurIdentite = 72;
} // namespace

DriverLines::DriverLines(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pLignes"));
    lignes_ = new QVBoxLayout(this);
    lignes_->setContentsMargins(0, 0, 0, 0);
    lignes_->setSpacing(2);
    // The stretch stays last, and rows are inserted before it, so they pack at the top.
    lignes_->addStretch();
}

void DriverLines::Vider()
{
    for (const QPointer<TTimeLine> &line : std::as_const(timeLines_))
        if (line)
            delete line->parentWidget(); // the row and everything in it
    timeLines_.clear();
}

void DriverLines::Construire(const platform::RecordSet &drivers, const QDate &day)
{
    Vider();
    const int idField = drivers.field(QStringLiteral("ID")).index();
    const int surnomField = drivers.field(QStringLiteral("SURNOM")).index();
    const int dispoField = drivers.field(QStringLiteral("dispo")).index();
    const int photoField = drivers.field(QStringLiteral("PHOTO")).index();
    // position counts inserted rows, so rows keep the record order above the stretch. For example,
    // if the second of three drivers is unavailable, the first and third go in at positions 0 and
    // 1.
    int position = 0;
    for (int row = 0; row < drivers.rowCount(); ++row) {
        if (!drivers.valueAt(row, dispoField).toBool())
            continue;
        lignes_->insertWidget(position++,
                              ligne(drivers.valueAt(row, idField).toInt(), drivers.valueAt(row, surnomField).toString(),
                                    drivers.valueAt(row, photoField).toByteArray(), day));
    }
    // the lines take their width before their blocks are placed
    adjustSize();
    lignes_->activate();
}

QList<TTimeLine *> DriverLines::timeLines() const
{
    QList<TTimeLine *> lines;
    for (const QPointer<TTimeLine> &line : timeLines_)
        if (line)
            lines << line.data();
    return lines;
}

TTimeLine *DriverLines::timeLineOf(int idChauffeur) const
{
    // Returns the first line whose ID matches, or null when the driver was not available at the
    // last build.
    for (TTimeLine *line : timeLines())
        if (line->ID == idChauffeur)
            return line;
    return nullptr;
}

QWidget *DriverLines::ligne(int id, const QString &surnom, const QByteArray &photo, const QDate &day)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("pChauffeur%1").arg(id));
    ligne->setFixedHeight(kHauteurLigne);

    auto *identite = new QFrame;
    identite->setObjectName(QStringLiteral("pIdentite"));
    identite->setFixedWidth(kLargeurIdentite);
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("iPhoto"));
    image->setFixedSize(kLargeurIdentite, kLargeurIdentite);
    image->setScaledContents(true);
    QPixmap portrait;
    // An empty or unreadable photo leaves the label blank and keeps its size.
    if (!photo.isEmpty() && portrait.loadFromData(photo))
        image->setPixmap(portrait);
    auto *nom = new QLabel(surnom);
    nom->setObjectName(QStringLiteral("lSurnom"));
    nom->setAlignment(Qt::AlignCenter);
    auto *colonne = new QVBoxLayout(identite);
    colonne->setContentsMargins(0, 2, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(image, 0, Qt::AlignHCenter);
    colonne->addWidget(nom);
    identite->setToolTip(QStringLiteral("Clic droit : imprimer la feuille de tournée de %1").arg(surnom));
    identite->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *imprimer = new QAction(QStringLiteral("Imprimer"), identite);
    imprimer->setObjectName(QStringLiteral("aImprimer"));
    // id is captured by value, so each row's Imprimer prints its own driver's sheet.
    connect(imprimer, &QAction::triggered, this, [this, id] {
        if (onImprimer)
            onImprimer(id);
    });
    auto *rafraichir = new QAction(QStringLiteral("Rafraichir liste de chauffeur"), identite);
    rafraichir->setObjectName(QStringLiteral("aRafraichirChauffeurs"));
    // the row goes with the rebuild: let the menu close first
    connect(rafraichir, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (onReconstruire)
                    onReconstruire();
            },
            Qt::QueuedConnection);
    });
    identite->addActions({imprimer, rafraichir});

    auto *line = new TTimeLine;
    line->setObjectName(QStringLiteral("TimeLine%1").arg(id));
    line->setbPrevDayVisible(false);
    line->setbPrevTimeVisible(false);
    line->setbNextTimeVisible(false);
    line->setbNextdayVisible(false);
    line->ID = id;
    line->Tag = id;
    // The line starts at midnight of the given day.
    line->SetTimeLime(QDateTime(day, QTime(0, 0)));
    // Both callbacks read the member when the event happens, so handlers assigned after the build
    // still apply.
    line->HorizPlanOnDragDrop = [this](QObject *sender, QObject *source, int x, int y) {
        if (onDepot)
            onDepot(sender, source, x, y);
    };
    line->VisuelEventMouveUP = [this](QObject *sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        if (onRelache)
            onRelache(sender, x, y);
    };
    timeLines_ << line;

    auto *h = new QHBoxLayout(ligne);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(identite);
    // The identity frame has a fixed width, and stretch factor 1 gives the time line all the
    // remaining width.
    h->addWidget(line, 1);
    return ligne;
}
