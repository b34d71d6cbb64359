/*
 * Shows a record set as cards in a scroll area: a column of DBCard panels, one per row, followed
 * by a stretch. setDataSource connects to the set's signals. Inserts, removals, resets and
 * destruction run rebuild, value changes refresh one card, and a move of the current row updates
 * the outlines and the scroll. rebuild reuses the existing cards, builds missing ones with the
 * host's builder, and deletes extra ones. A card click sets the current row through runDataAction,
 * and the change comes back through currentChanged.
 */
#include "platform/dataware/DBCardList.h"

#include "platform/dataware/DBCard.h"
#include "platform/dataware/DataAction.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace platform
{

DBCardList::DBCardList(QWidget *parent) : QScrollArea(parent), content_(new QWidget), column_(new QVBoxLayout(content_))
{
    column_->setContentsMargins(6, 6, 6, 6);
    column_->setSpacing(6);
    // The stretch stays last because buildCard inserts each card at its row's index, so the cards
    // pack at the top.
    column_->addStretch(1);
    setWidget(content_);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void DBCardList::setDataSource(RecordSet *set)
{
    // Signals from the previous set no longer reach this list.
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    set_ = set;
    if (set_) {
        connections_ << connect(set_, &RecordSet::viewReset, this, &DBCardList::rebuild)
                     << connect(set_, &RecordSet::rowInserted, this, &DBCardList::rebuild)
                     << connect(set_, &RecordSet::rowRemoved, this, &DBCardList::rebuild)
                     << connect(set_, &RecordSet::rowChanged, this, &DBCardList::refreshRow)
                     << connect(set_, &RecordSet::fieldChanged, this, [this](int row, int) { refreshRow(row); })
                     << connect(set_, &RecordSet::currentChanged, this, &DBCardList::currentMoved)
                     << connect(set_, &QObject::destroyed, this, &DBCardList::rebuild);
    }
    dropCards(0); // the cards read the record set they were built on
    rebuild();
}

void DBCardList::setCardBuilder(CardBuilder builder)
{
    builder_ = std::move(builder);
    dropCards(0); // cards of the old builder
    rebuild();
}

// The cards follow the rows: the ones already built show their new row, the missing ones are built, the extra
// ones go. Building a card is the costly part of a reload.
void DBCardList::rebuild()
{
    // A missing or inactive set counts as zero rows, so every card goes.
    const int rows = set_ && set_->isActive() ? set_->rowCount() : 0;
    dropCards(rows);
    for (int row = 0; row < cards_.size(); ++row)
        cards_.at(row)->setRow(row);
    for (int row = static_cast<int>(cards_.size()); row < rows; ++row)
        cards_.append(buildCard(row));
    // The outline is applied again after each rebuild. Row -1, used when there is no set, matches
    // no card.
    currentMoved(set_ ? set_->currentRow() : -1);
}

void DBCardList::dropCards(int keep)
{
    while (cards_.size() > keep)
        delete cards_.takeLast();
}

DBCard *DBCardList::buildCard(int row)
{
    auto *card = new DBCard(set_, row, content_);
    card->setObjectName(QStringLiteral("card%1").arg(row));
    if (builder_)
        builder_(*card);
    // addField filled the values before the builder set onRefresh, so it runs here once to apply
    // the derived look to the first values.
    if (card->onRefresh)
        card->onRefresh(*card);
    connect(card, &DBCard::clicked, this, &DBCardList::cardClicked);
    // The row is made current before the host's double-click handler runs.
    connect(card, &DBCard::doubleClicked, this, [this](int r) {
        cardClicked(r);
        if (onCardDoubleClick)
            onCardDoubleClick(r);
    });
    column_->insertWidget(row, card);
    return card;
}

void DBCardList::refreshRow(int row)
{
    if (DBCard *c = card(row))
        c->refresh();
}

void DBCardList::currentMoved(int row)
{
    for (DBCard *c : std::as_const(cards_))
        c->setCurrent(c->row() == row);
    if (DBCard *c = card(row))
        keepInView(c);
}

// Scrolls up or down to the card; the sideways scroll stays where the user left it.
void DBCardList::keepInView(DBCard *c)
{
    constexpr int margin = 6;
    QScrollBar *bar = verticalScrollBar();
    const int top = c->y() - margin;
    const int bottom = c->y() + c->height() + margin;
    const int room = viewport()->height();
    // Example: a card at y=400 with height 100, a viewport of 300 and the bar at 0 gives top 394
    // and bottom 506. Since 506 > 300, the bar moves to min(394, 206) = 206, so the bottom shows.
    // For a card taller than the viewport, the top wins.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + room)
        bar->setValue(qMin(top, bottom - room));
}

void DBCardList::cardClicked(int row)
{
    // Clicking the current card does nothing. A failure when moving is handled by runDataAction.
    if (set_ && set_->isActive() && row != set_->currentRow())
        runDataAction([&] { set_->setCurrentRow(row); });
}

} // namespace platform
