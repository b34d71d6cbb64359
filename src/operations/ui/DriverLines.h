#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;
class TTimeLine;
namespace platform
{
class RecordSet;
}

// The drivers' rows of the tours window: for each available driver, his photo and nickname (whose context menu
// prints his tour sheet or rebuilds the rows) beside a 24-hour time line of the day.
class DriverLines : public QWidget
{
    Q_OBJECT
public:
    explicit DriverLines(QWidget *parent = nullptr);

    // Removes every row.
    void Vider();
    // Makes the rows again for the drivers of `drivers` marked "dispo", their lines on `day`.
    void Construire(const platform::RecordSet &drivers, const QDate &day);
    // The time lines, in row order; the line of one driver (null: he has no row).
    QList<TTimeLine *> timeLines() const;
    TTimeLine *timeLineOf(int idChauffeur) const;

    // What the rows ask of the window: a driver's tour sheet, the rows made again (once the menu has closed),
    // the assignment icon dropped on a line's plan, a block's picture released at x, y.
    std::function<void(int idChauffeur)> onImprimer;
    std::function<void()> onReconstruire;
    std::function<void(QObject *plan, QObject *source, int x, int y)> onDepot;
    std::function<void(QObject *image, int x, int y)> onRelache;

private:
    QWidget *ligne(int id, const QString &surnom, const QByteArray &photo, const QDate &day);

    QVBoxLayout *lignes_;
    QList<QPointer<TTimeLine>> timeLines_;
};
