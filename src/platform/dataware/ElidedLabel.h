#pragma once

#include <QLabel>

namespace platform
{

// A one-line label that never cuts its text in the middle of a letter: when the text is wider than the label,
// it paints the beginning followed by "…" and carries the whole text as its tooltip. text() keeps the whole text;
// the label can shrink down to the width of "…", so a layout may give it less room than its text asks for.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setText(const QString &text); // hides QLabel::setText so that the tooltip follows the text
    bool isElided() const;
    QString shownText() const; // the text as painted at the label's current width

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect textRect() const;
    void updateToolTip();

    QString tipShown_; // the tooltip this label set itself, so that one set by its owner is left alone
};

} // namespace platform
