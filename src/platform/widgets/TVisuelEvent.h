#pragma once

#include <QFrame>
#include <QPoint>
#include <QStringList>
#include <functional>

class QLabel;
class QMouseEvent;
class QPixmap;

// One event block of a time line: a 32 by 32 picture that the user drags along the plan (Shift held: resizes).
// Its hint tells what it stands for, sl_ID holds the identifiers of the records behind it.
class TVisuelEvent : public QFrame
{
    Q_OBJECT
public:
    // Called when the mouse is released after a press on the picture (moved or not).
    using MouseUpHandler =
        std::function<void(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

    explicit TVisuelEvent(QWidget *plan);

    void setPicture(const QPixmap &picture);
    void setInfo(const QStringList &lines);

    QLabel *iEvent;
    QStringList sl_ID;
    int Tag = 0; // minutes from the time line's start to the event
    bool inReposition = false;
    QPoint oldPos; // last cursor point in the plan's coordinates
    MouseUpHandler onMouseUp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressImage(QMouseEvent *event);
    void moveImage(QMouseEvent *event);
    void releaseImage(QMouseEvent *event);
    QPoint cursorInPlan(QMouseEvent *event) const;
};
