/*
 * Paints a tool window's frame, title band and two boxes itself, and handles its own mouse input.
 * All of this follows from a few states: the title bar's position, the border width from ctl3D_,
 * whether the buttons show, and whether the window is expanded. recreate and updateBoxes derive
 * the contents margins, the minimum size and the box rectangles from these states. A press is
 * classified by hitTest: a box acts at once, while any other part records where a drag starts, and
 * mouseMoveEvent then applies the drag through dragTo. Application-wide focus changes decide
 * whether the title is painted as active.
 */
#include "platform/widgets/TFloatingWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace
{

constexpr int bandSize = 16;
constexpr int boxSize = 12;
constexpr int cornerSize = 16;
constexpr int gripSize = 4; // the sizing edge reaches a little into the window for an easier grip
const QColor hoverColour(0x00, 0xFF, 0x00);

// Mixes the two colours channel by channel: a share of 0 gives a, 1 gives b, and 0.25 lies a
// quarter of the way toward b.
QColor blend(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(a.redF() * (1 - share) + b.redF() * share, a.greenF() * (1 - share) + b.greenF() * share,
                            a.blueF() * (1 - share) + b.blueF() * share);
}

// Gives each frame part the resize cursor of its direction; the caption, the boxes and the client
// area keep the arrow.
Qt::CursorShape cursorFor(TFloatingWindow::Hit hit)
{
    using H = TFloatingWindow::Hit;
    switch (hit) {
    case H::Left:
    case H::Right:
        return Qt::SizeHorCursor;
    case H::Top:
    case H::Bottom:
        return Qt::SizeVerCursor;
    case H::TopLeft:
    case H::BottomRight:
        return Qt::SizeFDiagCursor;
    case H::TopRight:
    case H::BottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

TFloatingWindow::TFloatingWindow(QWidget *parent) : QWidget(parent), saveHeight(105)
{
    setAutoFillBackground(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    resize(185, 105);
    recreate();
    // Application-wide focus changes drive the active state, so focus moving into a child also
    // counts as being inside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

void TFloatingWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    update();
}

void TFloatingWindow::setShowButtons(bool show)
{
    showButtons_ = show;
    updateBoxes();
    update();
}

void TFloatingWindow::setTitleBarPosition(TTitleBarPosition position)
{
    // Keeps the window above the minimum that recreate sets for each position: a height of 33 for
    // the left bar, a width of 105 for the top bar.
    if (height() <= 32)
        resize(width(), 33);
    if (width() < 105)
        resize(105, height());
    titleBarPosition_ = position;
    recreate();
}

void TFloatingWindow::setCtl3D(bool ctl3D)
{
    ctl3D_ = ctl3D;
    recreate();
}

// Frame, limits and boxes follow the title bar's position and the border.
void TFloatingWindow::recreate()
{
    const int b = borderWidth();
    // thin is the two borders plus the band: 2*2+16 = 20 with ctl3D, 2*1+16 = 18 without. It
    // equals nonClientExtent, so a rolled-up window sits exactly at its minimum.
    const int thin = 2 * b + bandSize;
    if (titleBarPosition_ == TTitleBarPosition::tbTop) {
        setContentsMargins(b, b + bandSize, b, b);
        setMinimumSize(105, thin);
    } else {
        setContentsMargins(b + bandSize, b, b, b);
        setMinimumSize(thin, 33);
    }
    updateBoxes();
    update();
}

QRect TFloatingWindow::titleBand() const
{
    const int b = borderWidth();
    if (titleBarPosition_ == TTitleBarPosition::tbTop)
        return QRect(b, b, width() - 2 * b, bandSize);
    return QRect(b, b, bandSize, height() - 2 * b);
}

void TFloatingWindow::updateBoxes()
{
    if (!showButtons_) {
        rCloseButton = rExpandButton = QRect();
        return;
    }
    const int b = borderWidth();
    if (titleBarPosition_ == TTitleBarPosition::tbTop) {
        // With ctl3D on a 185 px window, the close box starts at x 171 and the expand box at x
        // 160, both 2 px below the top border.
        rCloseButton = QRect(width() - b - 12, b + 2, boxSize, boxSize);
        rExpandButton = QRect(width() - b - 23, b + 2, boxSize, boxSize);
    } else {
        // On the left bar the boxes stack downwards, 11 px apart, so the two 12 px squares share
        // one pixel row.
        rCloseButton = QRect(b + 2, b, boxSize, boxSize);
        rExpandButton = QRect(b + 2, b + 11, boxSize, boxSize);
    }
}

void TFloatingWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateBoxes();
}

void TFloatingWindow::Show()
{
    show();
    raise();
    if (OnShow)
        OnShow(this);
}

void TFloatingWindow::Hide()
{
    hide();
    // Cleared so that the close box is not drawn highlighted when the window is shown again.
    isOverCloseButton = false;
    if (OnHide)
        OnHide(this);
}

void TFloatingWindow::setExpanded(bool expanded)
{
    // Setting the current state again does nothing, so OnExpand fires only on a real change.
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    if (expanded)
        unroll();
    else
        rollUp();
    if (OnExpand)
        OnExpand(this);
}

// Rolled up, only the frame and its title bar remain; the content is hidden until the window unrolls.
void TFloatingWindow::rollUp()
{
    // Only visible direct children that are not windows are hidden and remembered, so children
    // that were already hidden stay hidden after unrolling.
    rolledUpChildren_.clear();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->isHidden())
            continue;
        rolledUpChildren_.append(child);
        child->hide();
    }
    if (titleBarPosition_ == TTitleBarPosition::tbTop) {
        saveHeight = height();
        // Shrinks to just the two borders and the band, which is 20 px with ctl3D.
        resize(width(), nonClientExtent());
    } else {
        saveHeight = width();
        resize(nonClientExtent(), height());
    }
}

void TFloatingWindow::unroll()
{
    if (titleBarPosition_ == TTitleBarPosition::tbTop)
        resize(width(), saveHeight);
    else
        resize(saveHeight, height());
    // QPointer turns children deleted while the window was rolled up into nulls, and those are
    // skipped.
    for (const QPointer<QWidget> &child : std::as_const(rolledUpChildren_))
        if (child)
            child->show();
    rolledUpChildren_.clear();
}

TFloatingWindow::Hit TFloatingWindow::hitTest(const QPoint &point) const
{
    // The boxes are tested first, so they win over the band and the frame; with the buttons
    // hidden, their rectangles are empty and never match.
    if (rCloseButton.contains(point))
        return Hit::Close;
    if (rExpandButton.contains(point))
        return Hit::RollUp;
    if (sizeable_) {
        // The edge is at least gripSize deep even with a 1 or 2 px border.
        const int edge = std::max(gripSize, borderWidth());
        const bool left = point.x() < edge, right = point.x() >= width() - edge;
        const bool top = point.y() < edge, bottom = point.y() >= height() - edge;
        const bool nearLeft = point.x() < cornerSize, nearRight = point.x() >= width() - cornerSize;
        const bool nearTop = point.y() < cornerSize, nearBottom = point.y() >= height() - cornerSize;
        // A corner is an edge point within cornerSize of the edge across from it. Example: on a
        // 185 px wide window, (175, 2) is top (y < 4) and nearRight (x ≥ 169), so it is TopRight.
        if ((top && nearLeft) || (left && nearTop))
            return Hit::TopLeft;
        if ((top && nearRight) || (right && nearTop))
            return Hit::TopRight;
        if ((bottom && nearLeft) || (left && nearBottom))
            return Hit::BottomLeft;
        if ((bottom && nearRight) || (right && nearBottom))
            return Hit::BottomRight;
        if (left)
            return Hit::Left;
        if (right)
            return Hit::Right;
        if (top)
            return Hit::Top;
        if (bottom)
            return Hit::Bottom;
    }
    // With sizing off, the border points fall through to the band or to the client area.
    if (titleBand().contains(point))
        return Hit::Caption;
    return Hit::Client;
}

void TFloatingWindow::focusMoved(QWidget *now)
{
    // A null widget counts as outside.
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside == active)
        return;
    active = inside;
    if (active)
        raise();
    update();
}

void TFloatingWindow::mousePressEvent(QMouseEvent *event)
{
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    raise();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    dragHit_ = hitTest(at);
    switch (dragHit_) {
    case Hit::Close:
        // Reset so that moves made with the button still held do not start a drag.
        dragHit_ = Hit::Client;
        Hide();
        return;
    case Hit::RollUp:
        dragHit_ = Hit::Client;
        setExpanded(!expanded_);
        return;
    default:
        // The start is kept in parent coordinates, so the drag measures the cursor's travel
        // regardless of the window moving under it.
        dragStart_ = mapToParent(at);
        dragGeometry_ = geometry();
    }
}

void TFloatingWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // During a left drag, the cursor shape and the hover state stay as they were at the press.
    if ((event->buttons() & Qt::LeftButton) && dragHit_ != Hit::Client) {
        dragTo(mapToParent(at));
        return;
    }
    const Hit hit = hitTest(at);
    setCursor(cursorFor(hit));
    if (hit == Hit::Client)
        setHover(false, false);
    else
        setHover(hit == Hit::Close, hit == Hit::RollUp);
}

void TFloatingWindow::mouseReleaseEvent(QMouseEvent *)
{
    // Close and RollUp act on the press, so a release only ends a drag.
    dragHit_ = Hit::Client;
}

void TFloatingWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    // A double click on the title bar does nothing.
}

void TFloatingWindow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    unsetCursor();
    setHover(false, false);
}

void TFloatingWindow::setHover(bool overClose, bool overExpand)
{
    // Repaints only when a flag changes, since every mouse move outside a drag lands here.
    if (overClose == isOverCloseButton && overExpand == isOverExpandButton)
        return;
    isOverCloseButton = overClose;
    isOverExpandButton = overExpand;
    update();
}

// Moves the window by its title bar, or moves the dragged edges; the minimum size holds the opposite edges still.
void TFloatingWindow::dragTo(const QPoint &cursorInParent)
{
    // d is the cursor's travel since the press. Example: dragging Left with the left edge at 100,
    // the right edge at 284 and a minimum width of 105, the left edge stops at 284+1-105 = 180, so
    // the right edge stays put.
    const QPoint d = cursorInParent - dragStart_;
    QRect r = dragGeometry_;
    if (dragHit_ == Hit::Caption) {
        move(r.topLeft() + d);
        return;
    }
    const QSize least = minimumSize();
    if (dragHit_ == Hit::Left || dragHit_ == Hit::TopLeft || dragHit_ == Hit::BottomLeft)
        r.setLeft(std::min(r.left() + d.x(), r.right() + 1 - least.width()));
    if (dragHit_ == Hit::Right || dragHit_ == Hit::TopRight || dragHit_ == Hit::BottomRight)
        r.setRight(r.right() + d.x());
    if (dragHit_ == Hit::Top || dragHit_ == Hit::TopLeft || dragHit_ == Hit::TopRight)
        r.setTop(std::min(r.top() + d.y(), r.bottom() + 1 - least.height()));
    if (dragHit_ == Hit::Bottom || dragHit_ == Hit::BottomLeft || dragHit_ == Hit::BottomRight)
        r.setBottom(r.bottom() + d.y());
    // A right or bottom edge dragged past its opposite edge is caught here: the size is raised to
    // the minimum while the left and top stay where they are.
    setGeometry(r.x(), r.y(), std::max(r.width(), least.width()), std::max(r.height(), least.height()));
}

QColor TFloatingWindow::titleBackground() const
{
    if (active)
        return palette().color(QPalette::Active, QPalette::Highlight);
    // When inactive, the band is the window colour moved a quarter of the way toward the text
    // colour.
    return blend(palette().color(QPalette::Window), palette().color(QPalette::WindowText), 0.25);
}

QColor TFloatingWindow::titleText() const
{
    if (active)
        return palette().color(QPalette::Active, QPalette::HighlightedText);
    return palette().color(QPalette::WindowText);
}

void TFloatingWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(titleBand(), titleBackground());
    paintBorder(p);
    paintCaption(p);
    paintBoxes(p);
}

void TFloatingWindow::paintBorder(QPainter &p) const
{
    const auto frame = [&p](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    const QPalette &pal = palette();
    if (ctl3D_) {
        frame(rect(), pal.color(QPalette::Button), pal.color(QPalette::Shadow));
        frame(rect().adjusted(1, 1, -1, -1), pal.color(QPalette::Base), pal.color(QPalette::Dark));
    } else {
        frame(rect(), pal.color(QPalette::Shadow), pal.color(QPalette::Shadow));
    }
}

void TFloatingWindow::paintCaption(QPainter &p) const
{
    const QRect band = titleBand();
    p.setPen(titleText());
    p.setFont(font());
    const QFontMetrics metrics(font());
    if (titleBarPosition_ == TTitleBarPosition::tbTop) {
        // The text stops 30 px before the band's end, which leaves room for the boxes that begin
        // 23 px from the right border.
        const QRect text = band.adjusted(4, borderWidth() - 1, -30, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   metrics.elidedText(windowTitle(), Qt::ElideRight, text.width()));
        return;
    }
    // Turned a quarter to the left, the caption reads upwards from the bottom of the band.
    p.save();
    // With the origin at the band's bottom-left corner and a turn of -90°, x points up the band
    // and y points right, so the rectangle's width runs along the band.
    p.translate(band.left(), band.bottom() + 1);
    p.rotate(-90);
    const QRect text(4, 0, band.height() - 30, band.width());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               metrics.elidedText(windowTitle(), Qt::ElideRight, text.width()));
    p.restore();
}

void TFloatingWindow::paintBoxes(QPainter &p) const
{
    if (!showButtons_)
        return;
    const bool top = titleBarPosition_ == TTitleBarPosition::tbTop;
    // The boxes take the title text colour, and switch to hoverColour while under the cursor.
    const auto boxColour = [this](bool over) { return over ? hoverColour : titleText(); };

    p.setPen(boxColour(isOverCloseButton));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rCloseButton.adjusted(0, 0, -1, -1));
    // The box inset 4 px on each side leaves a filled 4 px square in the 12 px box.
    p.fillRect(rCloseButton.adjusted(4, 4, -4, -4), boxColour(isOverCloseButton));

    const QColor expandColour = boxColour(isOverExpandButton);
    p.setPen(expandColour);
    p.drawRect(rExpandButton.adjusted(0, 0, -1, -1));
    QPolygon triangle;
    // The points are offsets inside the box. With the top bar, the triangle points down when
    // expanded and up when rolled up; with the left bar, it points right when expanded and left
    // when rolled up.
    if (top)
        triangle = expanded_ ? QPolygon({QPoint(2, 4), QPoint(8, 4), QPoint(5, 7)})
                             : QPolygon({QPoint(2, 7), QPoint(8, 7), QPoint(5, 4)});
    else
        triangle = expanded_ ? QPolygon({QPoint(4, 2), QPoint(4, 8), QPoint(7, 5)})
                             : QPolygon({QPoint(7, 2), QPoint(7, 8), QPoint(4, 5)});
    p.setBrush(expandColour);
    p.drawPolygon(triangle.translated(rExpandButton.topLeft()));
}
