#pragma once

#include <QDateTime>
#include <QFrame>
#include <QPixmap>
#include <QStringList>
#include <functional>

class QLabel;
class QToolButton;
class TVisuelEvent;

// Hours shown by a time line.
enum class nbTimeByDay { nb24, nb25 };

// A horizontal 24-hour (or 25-hour) time scale: hour labels and ticks on a white plan, with icon blocks (events)
// that the user drags along it, and buttons that move the start a day or an hour back and forth.
class TTimeLine : public QFrame
{
    Q_OBJECT
public:
    using NotifyHandler = std::function<void(QObject *sender)>;
    using DragDropHandler = std::function<void(QObject *sender, QObject *source, int x, int y)>;
    using MouseHandler =
        std::function<void(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

    explicit TTimeLine(QWidget *parent = nullptr);

    // Builds the labels and ticks for the current start and number of hours.
    void CreateTimeLine();
    // Frees every label and tick; the event blocks stay.
    void deleteTimeLine();
    // Lays labels, ticks and events out again for the plan's current width.
    void reziseTimeLime();
    // Rewrites and re-places the labels for the current start (ticks and events stay).
    void RefreshTimeline();
    // Shows the scale from vdate on.
    void SetTimeLime(const QDateTime &vdate);
    // Adds an event block at vDate when it lies within the 24 hours shown; returns it (nullptr otherwise).
    TVisuelEvent *addEventDay1(const QStringList &vsl_ID, const QStringList &info, const QDateTime &vDate,
                               const QPixmap &vPicture, int vTopEvent);

    QDateTime startTime() const { return startTime_; }
    void setStartTime(const QDateTime &value) { startTime_ = value; }
    nbTimeByDay TimebyDay() const { return timeByDay_; }
    void setTimebyDay(nbTimeByDay value);
    int hours() const { return timeByDay_ == nbTimeByDay::nb25 ? 25 : 24; }

    bool bPrevDayVisible() const;
    void setbPrevDayVisible(bool visible);
    bool bNextdayVisible() const;
    void setbNextdayVisible(bool visible);
    bool bPrevTimeVisible() const;
    void setbPrevTimeVisible(bool visible);
    bool bNextTimeVisible() const;
    void setbNextTimeVisible(bool visible);

    int tHeureDebut = 0; // the hour being labelled while the scale is built
    int ID = 0;          // kept for the host
    int Tag = 0;         // kept for the host
    int nbEvent = 0;     // events added since creation; never reset by the time line itself

    QToolButton *bPrevDay;
    QToolButton *bPrevTime;
    QWidget *pHorizPlan;
    QToolButton *bNextTime;
    QToolButton *bNextday;

    NotifyHandler OnClick;
    DragDropHandler HorizPlanOnDragDrop;
    MouseHandler VisuelEventMouveUP;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutParts();
    void shiftStart(qint64 seconds, int days);
    void addLabel(int i, int left);
    void addTick(const QString &name, int left, int top, int height);
    void writeLabel(QLabel *label, int i, int startHour);
    bool planEvent(QEvent *event);
    void pHorizPlanDragDrop(QDropEvent *event);
    void pHorizPlanpDragOver(QDragMoveEvent *event);
    void eventBlockReleased(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    QDateTime startTime_;
    nbTimeByDay timeByDay_ = nbTimeByDay::nb24;
};
