#include "deliveries/ui/LivraisonCard.h"

#include "platform/dataware/DBCard.h"

#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using platform::DBCard;

namespace
{

// One line of a block: captions and bound values side by side, packed to the left. Every card of the board
// gets the same widths whatever its values, so that the blocks line up from one card to the next.
class Line
{
public:
    Line(DBCard &card, int row, int column) : card_(card), layout_(new QHBoxLayout)
    {
        layout_->setSpacing(4);
        card.grid()->addLayout(layout_, row, column);
    }
    ~Line()
    {
        if (!stretches_)
            layout_->addStretch(1);
    }
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;

    Line &caption(const QString &text)
    {
        move(card_.addCaption(text, 0, 0));
        return *this;
    }
    // A value that shares the rest of the line (clipped when the block is narrow).
    Line &field(const QString &name, int stretch = 1, bool strong = false)
    {
        QLabel *label = card_.addField(name, 0, 0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(8);
        if (strong) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        move(label, stretch);
        stretches_ = true;
        return *this;
    }
    // A short value in a width made for `sample`.
    Line &value(const QString &name, const QString &sample)
    {
        QLabel *label = card_.addField(name, 0, 0);
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(sample));
        move(label);
        return *this;
    }
    QLabel *last() const { return last_; }

private:
    void move(QLabel *label, int stretch = 0)
    {
        card_.grid()->removeWidget(label);
        layout_->addWidget(label, stretch);
        last_ = label;
    }

    DBCard &card_;
    QHBoxLayout *layout_;
    QLabel *last_ = nullptr;
    bool stretches_ = false; // a value takes the rest of the line
};

const QString kDay = QStringLiteral("00/00/00000");
const QString kPrice = QStringLiteral("00 000,000");
const QString kCurrency = QStringLiteral("FFF");

void separator(DBCard &card, int column)
{
    auto *line = new QFrame(&card);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    card.grid()->addWidget(line, 0, column, 4, 1);
}

// "Client :", "Adresse de Ramasse :", "Adresse de Livraison :": the party's category and code, name, town.
void partyBlock(DBCard &card, int column, const QString &title, const QString &prefix)
{
    Line(card, 0, column).caption(title).field(prefix + "TYPE");
    Line(card, 1, column).caption(QStringLiteral("Code :")).field(prefix + "ID_COURANT");
    Line(card, 2, column).field(prefix + "NOM", 1, true);
    Line(card, 3, column)
        .value(prefix + "CODE_POSTAL", QStringLiteral("000000"))
        .field(prefix + "VILLE", 3)
        .field(prefix + "PAYS", 2);
}

void statusBadge(QLabel *status)
{
    status->setFixedWidth(status->fontMetrics().horizontalAdvance(QStringLiteral("Commandée")) + 24);
    status->setAlignment(Qt::AlignCenter);
    status->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 3px; "
                                         "font-weight: bold; }")
                              .arg(StatusColour(status->text()).name()));
}

void logisticsBlock(DBCard &card, int column)
{
    {
        Line line(card, 0, column);
        line.caption(QStringLiteral("Logistique :"))
            .caption(QStringLiteral("ID : "))
            .value("S_ID", QStringLiteral("0000000"))
            .value("S_SUIVI", QString());
        statusBadge(line.last());
    }
    Line(card, 1, column).caption(QStringLiteral("Transporteur :")).field("T_NOM", 1, true);
    Line(card, 2, column)
        .caption(QStringLiteral("Colis/palettes :"))
        .value("C_NOMBRE_COLIS", QStringLiteral("0000"))
        .caption(QStringLiteral("Poids :"))
        .value("C_POIDS", QStringLiteral("0000000"));
    Line(card, 3, column).caption(QStringLiteral("volume :")).field("C_DIMENSION");
}

void datesBlock(DBCard &card, int column)
{
    Line(card, 0, column).caption(QStringLiteral("Dates :"));
    Line(card, 1, column).caption(QStringLiteral("Edition :")).value("S_DATE_CREATION", kDay);
    Line(card, 2, column).caption(QStringLiteral("Ramasse :")).value("S_DATE_ENLEVEMENT", kDay);
    Line(card, 3, column).caption(QStringLiteral("Livraison :")).value("S_DATE_LIVRAISON", kDay);
}

// Prices right-aligned in one column, the currency beside each.
void priceLine(DBCard &card, int row, int column, const QString &caption, const QString &price, const QString &currency)
{
    Line line(card, row, column);
    line.caption(caption).value(price, kPrice);
    line.last()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line.value(currency, kCurrency);
}

void pricesBlock(DBCard &card, int column)
{
    priceLine(card, 1, column, QStringLiteral("Port Avancé :"), "C_PORT_AVANCE", "C_MONNAIE_PORT_AVANCE");
    priceLine(card, 2, column, QStringLiteral("Devis :"), "C_PRIX_CONVENU", "C_MONNAIE_CONVENU");
    priceLine(card, 3, column, QStringLiteral("Coût réel :"), "C_PRIX_FACTURE", "C_MONNAIE_FACTURE");
}

} // namespace

QColor StatusColour(const QString &status)
{
    if (status.startsWith(QStringLiteral("R_")))
        return QColor(0xc6, 0x28, 0x28); // complaints
    if (status == QStringLiteral("Prête"))
        return QColor(0x1e, 0x6f, 0xb8);
    if (status == QStringLiteral("Commandée") || status == QStringLiteral("CdeTCP"))
        return QColor(0xd0, 0x7a, 0x00);
    if (status == QStringLiteral("TCPok"))
        return QColor(0x6a, 0x4c, 0xa8);
    if (status == QStringLiteral("Ramassée"))
        return QColor(0x00, 0x83, 0x8f);
    if (status == QStringLiteral("Livrée"))
        return QColor(0x2e, 0x7d, 0x32);
    return QColor(0x61, 0x61, 0x61);
}

void BuildLivraisonCard(DBCard &card)
{
    QGridLayout *grid = card.grid();
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(1);
    partyBlock(card, 0, QStringLiteral("Client :"), QStringLiteral("P_"));
    separator(card, 1);
    partyBlock(card, 2, QStringLiteral("Adresse de Ramasse :"), QStringLiteral("R_"));
    separator(card, 3);
    partyBlock(card, 4, QStringLiteral("Adresse de Livraison :"), QStringLiteral("L_"));
    separator(card, 5);
    logisticsBlock(card, 6);
    separator(card, 7);
    datesBlock(card, 8);
    separator(card, 9);
    pricesBlock(card, 10);
    const int stretches[] = {5, 0, 5, 0, 5, 0, 4, 0, 0, 0, 0};
    for (int column = 0; column < 11; ++column)
        grid->setColumnStretch(column, stretches[column]);
}
