#pragma once

#include <QList>
#include <QString>

class QColor;
namespace platform
{
class DBCard;
}

// The detailed panel of one order on the board: who pays, where the goods are picked up and delivered, the
// order's number, status, carrier and goods, its dates and its prices: blocks of four lines side by side.
void BuildLivraisonCard(platform::DBCard &card);

// One line of the card's prices: its caption, the price field and the field of its currency.
struct CardPrice {
    QString caption;
    QString price;
    QString currency;
};
// The board's three: "Port Avancé :", "Devis :", "Coût réel :".
QList<CardPrice> BoardCardPrices();
// The same card with other price lines.
void BuildLivraisonCard(platform::DBCard &card, const QList<CardPrice> &prices);

// The colour that marks a follow-up status on the board (complaints in red, delivered in green, ...).
QColor StatusColour(const QString &status);
