#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

#include "platform/recordset/RecordSet.h"

class QVBoxLayout;

namespace platform
{

class DBCard;

// One panel (card) per record of a record set, one under the other, each filled by the host's card builder
// with captions and bound labels. A click on a card makes its record current; the current card is outlined
// and kept in view (scrolling up or down only: the sideways scroll is the user's).
class DBCardList : public QScrollArea
{
    Q_OBJECT
public:
    using CardBuilder = std::function<void(DBCard &card)>;

    explicit DBCardList(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set);
    RecordSet *dataSource() const { return set_; }
    void setCardBuilder(CardBuilder builder);

    int cardCount() const { return static_cast<int>(cards_.size()); }
    DBCard *card(int row) const { return row >= 0 && row < cards_.size() ? cards_.at(row) : nullptr; }

    std::function<void(int row)> onCardDoubleClick;

private:
    void rebuild();
    void dropCards(int keep);
    DBCard *buildCard(int row);
    void refreshRow(int row);
    void currentMoved(int row);
    void keepInView(DBCard *card);
    void cardClicked(int row);

    QPointer<RecordSet> set_;
    CardBuilder builder_;
    QWidget *content_;
    QVBoxLayout *column_;
    QList<DBCard *> cards_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace platform
