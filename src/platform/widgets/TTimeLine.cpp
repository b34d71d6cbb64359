/*
 * Draws a scale of 24 or 25 hours on a white plan between two pairs of buttons that move its
 * start. CreateTimeLine fills the plan with labels named "lHoraire<i>" and ticks named
 * "ShapeHeure<k>", "ShapeDemiHeure<k>" and "ShapeQuartHeure<k>". Later passes find these children
 * only by those names: deleteTimeLine removes them, RefreshTimeline rewrites the labels and
 * reziseTimeLime places everything again from the index after the prefix. Event blocks are
 * TVisuelEvent children named "PInfos<n>", placed from their minute offset in Tag. tHeureDebut is
 * a counter shared by every label pass: each pass sets it to the start hour, and each writeLabel
 * call advances it.
 */
#include "platform/widgets/TTimeLine.h"

#include "platform/widgets/TVisuelEvent.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/FieldType.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>
#include <map>

namespace
{

// Gap between the frame's edge and the buttons and plan; the frame's red background shows through
// it.
constexpr int innerMargin = 2;
// An event's x is the plan width divided by this, times its minute offset.
constexpr int minutesPerDay = 24 * 60;

// Times are compared and shifted on the wall clock, as a calendar does: a day is 24 hours whatever the season.
QDateTime wallClock(const QDateTime &t)
{
    // Same date and time relabelled as UTC, so secsTo, addSecs and addDays never meet a
    // daylight-saving jump.
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

QDateTime sameZone(const QDateTime &wall, const QDateTime &like)
{
    // Puts the wall-clock result back in the time spec of the original. A spec of OffsetFromUTC
    // carries no offset by itself, so the offset is copied next.
    QDateTime out(wall.date(), wall.time(), like.timeSpec());
    if (like.timeSpec() == Qt::OffsetFromUTC)
        out.setOffsetFromUtc(like.offsetFromUtc());
    return out;
}

QString shortDate(const QDateTime &t)
{
    return platform::frenchLocale().toString(t.date(), QLocale::ShortFormat);
}

int truncated(double value)
{
    // Truncates toward zero, so -0.5 gives 0 and 16.9 gives 16.
    return static_cast<int>(value);
}

// Index that follows the prefix of an object name ("lHoraire12" → 12), -1 when the name does not match.
int indexAfter(const QString &name, const QString &prefix, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (!name.startsWith(prefix, cs))
        return -1;
    bool ok = false;
    // The rest must be a whole number: "lHoraire" alone or "lHoraireX" gives -1.
    const int index = name.mid(prefix.size()).toInt(&ok);
    return ok ? index : -1;
}

QToolButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &hint, int width)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    // The given width, or more when the style's padding would clip the arrows.
    button->setFixedWidth(std::max(width, button->fontMetrics().horizontalAdvance(text) + 10));
    button->setAutoRaise(false);
    return button;
}

} // namespace

TTimeLine::TTimeLine(QWidget *parent)
    : QFrame(parent), bPrevDay(makeButton(this, "bPrevDay", "<<", "- 1 Jour", 19)),
      bPrevTime(makeButton(this, "bPrevTime", "<", "- 1 heure", 20)), pHorizPlan(new QWidget(this)),
      bNextTime(makeButton(this, "bNextTime", ">", "+ 1 Heure", 23)),
      bNextday(makeButton(this, "bNextday", ">>", "+ 1 Jour", 23)), startTime_(platform::ZeroDate, QTime(0, 0))
{
    setObjectName("pBarreDeTemps");
    // Starting geometry only; any later resize goes through resizeEvent and layoutParts.
    setGeometry(0, 421, 921, 95);

    pHorizPlan->setObjectName("pHorizPlan");
    QPalette plan = pHorizPlan->palette();
    plan.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
    plan.setColor(QPalette::WindowText, Qt::black);
    pHorizPlan->setPalette(plan);
    pHorizPlan->setAutoFillBackground(true);
    pHorizPlan->setAcceptDrops(true);
    // Sends the plan's own events to planEvent, through eventFilter.
    pHorizPlan->installEventFilter(this);

    // The day buttons shift the start by whole days, the hour buttons by 3600 seconds. Each one
    // ends in RefreshTimeline.
    connect(bPrevDay, &QToolButton::clicked, this, [this] { shiftStart(0, -1); });
    connect(bPrevTime, &QToolButton::clicked, this, [this] { shiftStart(-3600, 0); });
    connect(bNextTime, &QToolButton::clicked, this, [this] { shiftStart(3600, 0); });
    connect(bNextday, &QToolButton::clicked, this, [this] { shiftStart(0, 1); });

    layoutParts();
    CreateTimeLine();
}

// The buttons "<<" and "<" on the left, the plan in the middle, ">" and ">>" on the right (with margins 2),
// everything inside a 2-pixel margin of the time line's own surface.
void TTimeLine::layoutParts()
{
    // With the starting 921-pixel width, inner runs from x 2 to 918.
    const QRect inner = rect().adjusted(innerMargin, innerMargin, -innerMargin, -innerMargin);
    int left = inner.left();
    for (QToolButton *b : {bPrevDay, bPrevTime}) {
        if (b->isHidden())
            continue;
        // Left buttons take the full inner height with no gap between them. Hidden buttons give
        // their width to the plan.
        b->setGeometry(left, inner.top(), b->width(), inner.height());
        left += b->width();
    }
    int right = inner.right() + 1;
    for (QToolButton *b : {bNextday, bNextTime}) {
        if (b->isHidden())
            continue;
        // Each right button has 2 pixels on both sides. With widths 23 and 23, right goes 919 →
        // 894 for ">>", then 892 → 867 for ">", ending at 865.
        right -= 2 + b->width();
        b->setGeometry(right, inner.top() + 2, b->width(), inner.height() - 4);
        right -= 2;
    }
    // With left widths 19 and 20 the plan starts at 41; in the case above it is 824 pixels wide.
    // It is never negative when the frame is too narrow.
    pHorizPlan->setGeometry(left, inner.top(), std::max(0, right - left), inner.height());
}

void TTimeLine::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutParts();
}

void TTimeLine::setTimebyDay(nbTimeByDay value)
{
    timeByDay_ = value;
    // The number of labels and ticks depends on the hour count, so the scale is rebuilt rather
    // than moved.
    deleteTimeLine();
    CreateTimeLine();
}

bool TTimeLine::bPrevDayVisible() const
{
    return !bPrevDay->isHidden();
}
bool TTimeLine::bNextdayVisible() const
{
    return !bNextday->isHidden();
}
bool TTimeLine::bPrevTimeVisible() const
{
    return !bPrevTime->isHidden();
}
bool TTimeLine::bNextTimeVisible() const
{
    return !bNextTime->isHidden();
}

void TTimeLine::setbPrevDayVisible(bool visible)
{
    bPrevDay->setVisible(visible);
    // Resizing the plan also reaches reziseTimeLime through the plan's Resize event.
    layoutParts();
}

void TTimeLine::setbNextdayVisible(bool visible)
{
    bNextday->setVisible(visible);
    layoutParts();
}

void TTimeLine::setbPrevTimeVisible(bool visible)
{
    bPrevTime->setVisible(visible);
    layoutParts();
}

void TTimeLine::setbNextTimeVisible(bool visible)
{
    bNextTime->setVisible(visible);
    layoutParts();
}

// Texts of the hour labels: "7\nH" at both ends, "8H" in between; the start date under the first hour, the next
// day's date two lines under midnight.
void TTimeLine::writeLabel(QLabel *label, int i, int startHour)
{
    // Hour 24 is shown as 0, so a scale starting at 7 reads 7 … 23, 0 … 7.
    if (tHeureDebut == 24)
        tHeureDebut = 0;
    QString text = QString::number(tHeureDebut);
    // With 24 hours, the labels at i 0 and 24 get an extra line break.
    if (i == 0 || i == 24)
        text += '\n';
    text += 'H';
    // When the start is not midnight, the start date goes under the label at i 1.
    if (i == 1 && startHour != 0)
        text += '\n' + shortDate(startTime_);
    if (startHour == 0 && tHeureDebut == 0 && i != 24)
        text += '\n' + shortDate(startTime_);
    // Midnight on a scale that does not start at midnight gets the next day's date two lines down.
    // For a 7:00 start, that is the label at i 17.
    if (startHour != 0 && tHeureDebut == 0 && i != 24)
        text += "\n\n" + shortDate(sameZone(wallClock(startTime_).addDays(1), startTime_));
    label->setText(text);
    label->adjustSize();
    // Callers reset tHeureDebut before a pass, as CreateTimeLine and RefreshTimeline do; otherwise
    // the hours carry on from the last pass.
    tHeureDebut += 1;
}

void TTimeLine::addLabel(int i, int left)
{
    auto *label = new QLabel(pHorizPlan);
    // The "lHoraire<i>" name is how every later pass finds this label.
    label->setObjectName(QStringLiteral("lHoraire%1").arg(i));
    label->setStyleSheet(QStringLiteral("color: #000000; background: transparent;")); // black on the white plan
                                                                                      // in every style
    writeLabel(label, i, startTime_.time().hour());
    // Labels sit at y 40, under the ticks that end there. RefreshTimeline keeps this y.
    label->move(left, 40);
    label->show();
}

void TTimeLine::addTick(const QString &name, int left, int top, int height)
{
    auto *tick = new QFrame(pHorizPlan);
    tick->setObjectName(name);
    QPalette black = tick->palette();
    black.setColor(QPalette::Window, Qt::black);
    tick->setPalette(black);
    tick->setAutoFillBackground(true);
    tick->setGeometry(left, top, 1, height);
    tick->show();
}

namespace
{
// With W 824 and 24 hours, r is 34.33, so i 5 gives 171.67 − 6.87 → 164. The last label goes to W
// − 15 = 809.
int labelLeft(int i, int hours, int width)
{
    const double r = double(width) / hours;
    if (i == 0)
        return 1;
    if (i == hours)
        return width - 15;
    return truncated(r * i - 0.2 * r);
}
} // namespace

void TTimeLine::CreateTimeLine()
{
    // The frame itself is red. It shows only in the margins and gaps around the plan and buttons.
    QPalette own = palette();
    own.setColor(QPalette::Window, QColor(0xFF, 0, 0));
    setPalette(own);
    setAutoFillBackground(true);

    const int H = hours();
    const int W = pHorizPlan->width();
    const double r = double(W) / H;
    tHeureDebut = startTime_.time().hour();
    // Builds H + 1 labels, i 0 to H, with the hour counter starting at the start hour.
    for (int i = 0; i <= H; ++i)
        addLabel(i, labelLeft(i, H, W));
    // Quarter ticks run from y 35 to 41, 4H of them, some on the same x as hour ticks. With r
    // 34.33, k 1 gives 7.58 → 7.
    for (int k = 1; k <= 4 * H; ++k)
        addTick(QStringLiteral("ShapeQuartHeure%1").arg(k), truncated(k * r / 4 - 1), 35, 6);
    // Half-hour ticks run from 25 to 40, one per hour. k 1 gives 17.17 − 1 → 16.
    for (int k = 1; k <= H; ++k)
        addTick(QStringLiteral("ShapeDemiHeure%1").arg(k), truncated(k * r - 0.5 * r - 1), 25, 15);
    for (int k = 0; k <= H; ++k) {
        // Hour ticks run from 10 to 40. The first sits at 0 and the last at W − 4, so both stay
        // inside the plan.
        const int left = k == 0 ? 0 : k == H ? W - 4 : truncated(k * r - 1);
        addTick(QStringLiteral("ShapeHeure%1").arg(k), left, 10, 30);
    }
}

void TTimeLine::deleteTimeLine()
{
    const QList<QWidget *> children = pHorizPlan->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        const QString name = child->objectName();
        // Only labels and ticks are deleted. "PInfos" event blocks keep their place.
        if (name.startsWith("lHoraire") || name.startsWith("Shape"))
            delete child;
    }
}

void TTimeLine::RefreshTimeline()
{
    // Keyed by the numeric index, so "lHoraire10" comes after "lHoraire2", as it would not in text
    // order.
    std::map<int, QLabel *> labels;
    for (QLabel *label : pHorizPlan->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const int j = indexAfter(label->objectName(), "lHoraire");
        if (j >= 0)
            labels[j] = label;
    }
    const int H = hours();
    const int W = pHorizPlan->width();
    const int startHour = startTime_.time().hour();
    tHeureDebut = startHour;
    int i = 0;
    for (const auto &[j, label] : labels) {
        // i counts positions from 0 in index order. The same hour-counter walk as CreateTimeLine
        // writes the texts.
        writeLabel(label, i, startHour);
        label->move(labelLeft(i, H, W), label->y());
        ++i;
    }
}

void TTimeLine::reziseTimeLime()
{
    const int H = hours();
    const int W = pHorizPlan->width();
    // Pixels per hour, recomputed from the plan's current width.
    const double b = double(W) / H;
    for (QWidget *child : pHorizPlan->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QString name = child->objectName();
        int i = -1;
        if ((i = indexAfter(name, "ShapeHeure")) >= 0)
            child->move(i == 0 ? 2 : i == H ? W - 4 : truncated(b * i - 1), child->y());
        else if ((i = indexAfter(name, "ShapeDemiHeure")) >= 0)
            child->move(truncated(b * i - 0.5 * b - 1), child->y());
        else if ((i = indexAfter(name, "ShapeQuartHeure")) >= 0)
            child->move(truncated(b / 4 * i - 1), child->y());
        else if ((i = indexAfter(name, "lHoraire")) >= 0)
            child->move(i == 0 ? 1 : i == H ? W - 15 : truncated(b * i - 0.2 * b - 1), child->y());
        else if (auto *block = qobject_cast<TVisuelEvent *>(child);
                 block && indexAfter(name, "pinfos", Qt::CaseInsensitive) >= 0)
            block->move(truncated(double(W) / (H * 60) * block->Tag - block->width() / 2.0), block->y());
    }
}

void TTimeLine::SetTimeLime(const QDateTime &vdate)
{
    // Only the labels change: event blocks keep their Tag and x even though the start moved.
    startTime_ = vdate;
    RefreshTimeline();
}

void TTimeLine::shiftStart(qint64 seconds, int days)
{
    // Example: a 23:30 start plus 3600 seconds gives 00:30 on the next day, in the start's
    // original time spec.
    startTime_ = sameZone(wallClock(startTime_).addDays(days).addSecs(seconds), startTime_);
    RefreshTimeline();
}

TVisuelEvent *TTimeLine::addEventDay1(const QStringList &vsl_ID, const QStringList &info, const QDateTime &vDate,
                                      const QPixmap &vPicture, int vTopEvent)
{
    const QDateTime start = wallClock(startTime_);
    const QDateTime at = wallClock(vDate);
    // The window is the 24 hours [start, start + 1 day), even when 25 hours are shown. From 07:00,
    // 06:59 on the next day is taken but 07:00 is refused.
    if (at < start || at >= start.addDays(1))
        return nullptr;
    auto *block = new TVisuelEvent(pHorizPlan);
    block->setPicture(vPicture);
    block->setInfo(info);
    block->sl_ID = vsl_ID;
    // Whole minutes from the start: 10:30 after a 07:00 start gives 210.
    const int m = int(start.secsTo(at) / 60);
    block->Tag = m;
    // Minus 16, half the 32-pixel block, centres it on its minute. With W 824, 210 minutes gives
    // 120.2 − 16 → 104. An event exactly at the start sits at 2.
    const int left = at == start ? 2 : truncated(double(pHorizPlan->width()) / minutesPerDay * m - 16);
    block->move(left, vTopEvent);
    block->onMouseUp = [this](QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        eventBlockReleased(sender, button, shift, x, y);
    };
    block->show();
    block->raise();
    nbEvent += 1;
    // The counter only grows, so each block gets a name not used before by this time line.
    // reziseTimeLime finds blocks by this prefix.
    block->setObjectName(QStringLiteral("PInfos%1").arg(nbEvent));
    return block;
}

void TTimeLine::eventBlockReleased(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (VisuelEventMouveUP)
        VisuelEventMouveUP(sender, button, shift, x, y);
}

bool TTimeLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pHorizPlan)
        return planEvent(event);
    return QFrame::eventFilter(watched, event);
}

// The plan takes any dragged object, keeps its clicks to itself and lays the scale out again when resized.
bool TTimeLine::planEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // Returns false so the plan still handles its own resize after the scale is placed again.
        reziseTimeLime();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // Accepting drag enter and move is what lets Qt deliver the Drop.
        pHorizPlanpDragOver(static_cast<QDragMoveEvent *>(event));
        return true;
    case QEvent::Drop:
        pHorizPlanDragDrop(static_cast<QDropEvent *>(event));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Clicks on the plan stop here. They never reach the plan's own handlers or this frame's
        // mouseReleaseEvent.
        return true;
    default:
        return false;
    }
}

void TTimeLine::pHorizPlanpDragOver(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void TTimeLine::pHorizPlanDragDrop(QDropEvent *event)
{
    event->acceptProposedAction();
    if (HorizPlanOnDragDrop) {
        // Plan coordinates. Qt's source() is null for drags that come from another application.
        const QPoint at = event->position().toPoint();
        HorizPlanOnDragDrop(pHorizPlan, event->source(), at.x(), at.y());
    }
}

void TTimeLine::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Only left releases still inside the frame count. Because the plan eats its own clicks, these
    // land on the margins or gaps.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    platform::ShowMessage("click interne du timeline");
    if (OnClick)
        OnClick(this);
}
