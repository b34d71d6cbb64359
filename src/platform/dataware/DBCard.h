#pragma once

#include <QFrame>
#include <QMap>
#include <QPointer>
#include <functional>

#include "platform/dataware/ElidedLabel.h"
#include "platform/recordset/RecordSet.h"

class QGridLayout;
class QLabel;

namespace platform
{

// The panel of one record in a card list: fixed captions and labels bound to fields of its own record,
// laid out on a grid.
class DBCard : public QFrame
{
    Q_OBJECT
public:
    DBCard(RecordSet *set, int row, QWidget *parent = nullptr);

    QLabel *addCaption(const QString &text, int gridRow, int gridColumn, int rowSpan = 1, int columnSpan = 1);
    // A label showing the field's display text; its object name is the field's name. A text wider than the
    // label ends with "…" and shows whole in the label's tooltip (the label is an ElidedLabel).
    QLabel *addField(const QString &fieldName, int gridRow, int gridColumn, int rowSpan = 1, int columnSpan = 1);
    QLabel *fieldLabel(const QString &fieldName) const { return fields_.value(fieldName.toUpper()); }
    QGridLayout *grid() const { return grid_; }

    int row() const { return row_; }
    void setRow(int row);
    void refresh(); // reads the record's values again, then calls onRefresh
    // What the card builder derives from the values (a colour, a visibility), run after each refresh.
    std::function<void(DBCard &)> onRefresh;
    void setCurrent(bool current);
    bool isCurrent() const { return current_; }

signals:
    void clicked(int row);
    void doubleClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A click on a value or a caption of the card is a click on the card: its labels take the mouse for
    // themselves (a value's text can be selected), so the card watches them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchChildren();

    void showValue(const QString &fieldName, ElidedLabel *label) const;

    QPointer<RecordSet> set_;
    int row_;
    bool current_ = false;
    QGridLayout *grid_;
    QMap<QString, ElidedLabel *> fields_; // by upper-case field name
};

} // namespace platform
