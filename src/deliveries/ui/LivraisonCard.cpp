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

// One line of a block: captions and bound values side by side, packed to the left.
class Line
{
public:
    Line(DBCard &card, int row, int column) : card_(card), layout_(new QHBoxLayout)
    {
        layout_->setSpacing(4);
        card.grid()->addLayout(layout_, row, column);
    }
    ~Line() { layout_->addStretch(1); }
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;

    Line &caption(const QString &text)
    {
        QLabel *label = card_.addCaption(text, 0, 0);
        move(label);
        return *this;
    }
    // A value that gives way (clipped) when the block is narrow.
    Line &field(const QString &name, bool strong = false)
    {
        QLabel *label = card_.addField(name, 0, 0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(8);
        if (strong) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        move(label, strong ? 3 : 1);
        return *this;
    }
    // A short value shown whole.
    Line &value(const QString &name)
    {
        move(card_.addField(name, 0, 0));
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
};

void separator(DBCard &card, int column)
{
    auto *line = new QFrame(&card);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    card.grid()->addWidget(line, 0, column, 3, 1);
}

// "Client :", "Adresse de Ramasse :", "Adresse de Livraison :": the party's category and code, name, town.
void partyBlock(DBCard &card, int column, const QString &title, const QString &prefix)
{
    Line(card, 0, column)
        .caption(title)
        .value(prefix + "TYPE")
        .caption(QStringLiteral("Code :"))
        .value(prefix + "ID_COURANT");
    Line(card, 1, column).field(prefix + "NOM", true);
    Line(card, 2, column).field(prefix + "CODE_POSTAL").field(prefix + "VILLE").field(prefix + "PAYS");
}

void logisticsBlock(DBCard &card, int column)
{
    {
        Line line(card, 0, column);
        line.caption(QStringLiteral("Logistique :")).caption(QStringLiteral("ID : ")).value("S_ID").value("S_SUIVI");
        QLabel *status = line.last();
        const QColor colour = StatusColour(status->text());
        status->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 3px; "
                                             "padding: 0px 6px; font-weight: bold; }")
                                  .arg(colour.name()));
    }
    Line(card, 1, column).caption(QStringLiteral("Transporteur :")).field("T_NOM", true);
    Line(card, 2, column)
        .caption(QStringLiteral("Colis/palettes :"))
        .value("C_NOMBRE_COLIS")
        .caption(QStringLiteral("Poids :"))
        .value("C_POIDS")
        .caption(QStringLiteral("volume :"))
        .field("C_DIMENSION");
}

void datesBlock(DBCard &card, int column)
{
    Line(card, 0, column)
        .caption(QStringLiteral("Dates :"))
        .caption(QStringLiteral("Edition :"))
        .value("S_DATE_CREATION");
    Line(card, 1, column).caption(QStringLiteral("Ramasse :")).value("S_DATE_ENLEVEMENT");
    Line(card, 2, column).caption(QStringLiteral("Livraison :")).value("S_DATE_LIVRAISON");
}

void pricesBlock(DBCard &card, int column)
{
    Line(card, 0, column)
        .caption(QStringLiteral("Port Avancé :"))
        .value("C_PORT_AVANCE")
        .value("C_MONNAIE_PORT_AVANCE");
    Line(card, 1, column).caption(QStringLiteral("Devis :")).value("C_PRIX_CONVENU").value("C_MONNAIE_CONVENU");
    Line(card, 2, column).caption(QStringLiteral("Coût réel :")).value("C_PRIX_FACTURE").value("C_MONNAIE_FACTURE");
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
    const int stretches[] = {4, 0, 4, 0, 4, 0, 5, 0, 3, 0, 3};
    for (int column = 0; column < 11; ++column)
        grid->setColumnStretch(column, stretches[column]);
}
