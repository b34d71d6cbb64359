#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

enum class TTitleBarPosition { tbTop, tbLeft };

// An in-window tool window: a panel with its own painted title bar (on top or on the left), a close box and a
// roll-up box, and borders by which the user sizes it. The title bar moves it inside its parent. A layout set
// on it lays the content out inside the frame, below (or beside) the title bar.
class TFloatingWindow : public QWidget
{
    Q_OBJECT
public:
    using NotifyHandler = std::function<void(QObject *sender)>;
    // What a point of the window is: the parts of the frame, the boxes, or the client area.
    enum class Hit {
        Client,
        Caption,
        Close,
        RollUp,
        Left,
        Right,
        Top,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };

    explicit TFloatingWindow(QWidget *parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption);
    bool Expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    bool Sizeable() const { return sizeable_; }
    void setSizeable(bool sizeable) { sizeable_ = sizeable; }
    bool ShowButtons() const { return showButtons_; }
    void setShowButtons(bool show);
    TTitleBarPosition TitleBarPosition() const { return titleBarPosition_; }
    void setTitleBarPosition(TTitleBarPosition position);
    bool Ctl3D() const { return ctl3D_; }
    void setCtl3D(bool ctl3D);

    void Show(); // shows the window, then OnShow
    void Hide(); // hides the window, then OnHide

    int borderWidth() const { return ctl3D_ ? 2 : 1; }
    QRect titleBand() const;
    Hit hitTest(const QPoint &point) const;

    NotifyHandler OnExpand;
    NotifyHandler OnHide;
    NotifyHandler OnShow;

    int saveHeight;      // height (width with the title on the left) before rolling up
    bool active = false; // the focus is in the window
    bool isOverCloseButton = false;
    bool isOverExpandButton = false;
    QRect rCloseButton; // the boxes in the window's coordinates; empty when the buttons are hidden
    QRect rExpandButton;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void recreate();
    void updateBoxes();
    void setHover(bool overClose, bool overExpand);
    void focusMoved(QWidget *now);
    void dragTo(const QPoint &cursorInParent);
    void rollUp();
    void unroll();
    QColor titleBackground() const;
    QColor titleText() const;
    void paintBorder(QPainter &p) const;
    void paintCaption(QPainter &p) const;
    void paintBoxes(QPainter &p) const;
    int nonClientExtent() const { return 2 * borderWidth() + 16; }

    bool expanded_ = true;
    bool sizeable_ = true;
    bool showButtons_ = true;
    bool ctl3D_ = true;
    TTitleBarPosition titleBarPosition_ = TTitleBarPosition::tbTop;

    Hit dragHit_ = Hit::Client;
    QPoint dragStart_;   // cursor in the parent's coordinates when the drag began
    QRect dragGeometry_; // geometry when the drag began
    QList<QPointer<QWidget>> rolledUpChildren_;
};
