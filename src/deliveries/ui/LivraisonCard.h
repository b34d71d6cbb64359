#pragma once

class QColor;
class QString;
namespace platform
{
class DBCard;
}

// The detailed panel of one order on the board: who pays, where the goods are picked up and delivered, the
// order's number, status, carrier and goods, its dates and its prices: blocks of four lines side by side.
void BuildLivraisonCard(platform::DBCard &card);

// The colour that marks a follow-up status on the board (complaints in red, delivered in green, ...).
QColor StatusColour(const QString &status);
