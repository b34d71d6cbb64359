#pragma once

#include <QFrame>
#include <QPoint>

class QLabel;
class QMouseEvent;

// A panel with a title bar that the user drags around inside its window (Shift held: resizes it).
// A layout set on the panel lays its content out below the title bar.
class TFloatingPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TFloatingPanel(QWidget *parent = nullptr);

    QString TitleCaption() const;
    void setTitleCaption(const QString &caption);

    QWidget *pTitle;
    QLabel *LTitle;
    bool inReposition = false;
    QPoint oldPos; // last cursor point in the parent's coordinates

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pressTitle(QMouseEvent *event);
    void moveTitle(QWidget *grip, QMouseEvent *event);
    void releaseTitle();
    QPoint cursorInParent(QWidget *grip, QMouseEvent *event) const;
};
