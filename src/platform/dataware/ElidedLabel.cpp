/*
 * Keeps the whole text while painting a shortened copy of it. shownText elides text() to the width
 * of textRect, which takes off the contents rect, the margin and the indent. paintEvent leaves
 * painting to QLabel when nothing is cut. The tooltip is refreshed after each text, size, font or
 * style change, so it holds the whole text exactly while the text is elided.
 */
#include "platform/dataware/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace platform
{

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    // a value is shown as it stands: a name holding "<" must not turn into markup
    setTextFormat(Qt::PlainText);
    // shownText elides a single line, so wrapping stays off.
    setWordWrap(false);
}

void ElidedLabel::setText(const QString &text)
{
    QLabel::setText(text);
    updateToolTip();
}

QRect ElidedLabel::textRect() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // A negative indent means the default; with a frame it becomes half the width of "x", for
    // example 3 pixels when "x" is 7 wide.
    int shift = indent();
    if (shift < 0 && frameWidth() > 0)
        shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    // The indent narrows only the side the text is aligned to; centred text keeps the full rect.
    if (shift > 0) {
        const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment());
        if (horizontal & Qt::AlignLeft)
            r.setLeft(r.left() + shift);
        else if (horizontal & Qt::AlignRight)
            r.setRight(r.right() - shift);
    }
    return r;
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
}

bool ElidedLabel::isElided() const
{
    return shownText() != text();
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    // The frame term covers everything outside the contents rect on both sides.
    const int frame = width() - contentsRect().width();
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("…"));
    // The width is the smaller of the whole text's need and "…" plus frame and margins; with a
    // 10-pixel "…", a frame of 2 and a margin of 1, that is 14 unless the text needs less.
    return {qMin(whole.width(), ellipsis + frame + 2 * margin()), whole.height()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    if (!isElided()) {
        QLabel::paintEvent(event); // whole text, with the selection when the user selects
        return;
    }
    // The frame is drawn through QFrame so that QLabel does not paint the whole text; only the
    // elided copy is drawn over it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

void ElidedLabel::updateToolTip()
{
    // Both start empty, so the label manages its tooltip until the owner sets a different one.
    if (toolTip() != tipShown_)
        return; // the owner's own tooltip
    // The new value is stored first, so that the next comparison recognises it as this label's
    // own; an unelided text clears it.
    tipShown_ = isElided() ? text() : QString();
    setToolTip(tipShown_);
}

} // namespace platform
