#include "deliveries/ui/LivraisonCard.h"

#include "db/OrderStatus.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/ElidedLabel.h"

#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>

#include <array>
#include <utility>

using platform::DBCard;

namespace
{

// One block of the card (a party, the logistics, the dates, the prices): four lines in a widget of its own, so
// that its width is set by the card and never by the values it shows, and the blocks line up from one card to
// the next. A block sized to its content keeps that width; a shared block takes a part of what is left.
class Block
{
public:
    Block(DBCard &card, int column, int stretch) : card_(card), widget_(new QWidget(&card)), grid_(new QGridLayout)
    {
        widget_->setLayout(grid_);
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setHorizontalSpacing(4);
        grid_->setVerticalSpacing(1);
        widget_->setSizePolicy(stretch ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Preferred);
        card.grid()->addWidget(widget_, 0, column);
        card.grid()->setColumnStretch(column, stretch);
    }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;

    DBCard &card() const { return card_; }
    QGridLayout *grid() const { return grid_; }
    QWidget *widget() const { return widget_; }
    // A shared block never gets less than its fixed parts need, nor less than `sample` is wide. The width is the
    // same on every card for a block of the same `kind` (its captions and fixed widths, not its values, set it):
    // it is measured on the first card, and again when the font or the style changes.
    void keepAtLeast(const QString &kind, const QString &sample)
    {
        static QHash<QString, int> widths;
        const QString key = kind + QLatin1Char('|') + widget_->font().key() + QLatin1Char('|') +
                            widget_->style()->name() + QLatin1Char('|') + sample;
        auto known = widths.constFind(key);
        if (known == widths.constEnd()) {
            grid_->activate();
            known = widths.insert(key, qMax(grid_->minimumSize().width(),
                                            widget_->fontMetrics().horizontalAdvance(sample)));
        }
        widget_->setMinimumWidth(*known);
    }

private:
    DBCard &card_;
    QWidget *widget_;
    QGridLayout *grid_;
};

// A caption or a value placed in a cell of a block (taken out of the card's own grid).
QLabel *place(Block &block, QLabel *label, int row, int column)
{
    block.card().grid()->removeWidget(label);
    block.grid()->addWidget(label, row, column);
    return label;
}

void setBold(QLabel *label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

// A short value in a width made for `sample` (dates, prices, codes); a longer one ends with "…".
QLabel *fixedWidth(QLabel *label, const QString &sample)
{
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(sample) + 2);
    return label;
}

// One line of a block: captions and values side by side, packed to the left. A value shows whole when the line
// has room for it; a value added with `rest` only gets what the others leave (it is the first to end with "…").
class Line
{
public:
    Line(Block &block, int row) : block_(block), layout_(new QHBoxLayout)
    {
        layout_->setSpacing(4);
        block.grid()->addLayout(layout_, row, 0, 1, -1);
    }
    ~Line()
    {
        if (!rest_)
            layout_->addStretch(1);
    }
    Line(const Line &) = delete;
    Line &operator=(const Line &) = delete;

    Line &caption(const QString &text)
    {
        move(block_.card().addCaption(text, 0, 0));
        return *this;
    }
    // A caption that may end with "…" when the block is narrow.
    Line &title(const QString &text)
    {
        auto *label = new platform::ElidedLabel(&block_.card());
        label->setText(text);
        setBold(label);
        move(label);
        return *this;
    }
    Line &field(const QString &name, bool strong = false)
    {
        QLabel *label = block_.card().addField(name, 0, 0);
        if (strong)
            setBold(label);
        move(label);
        return *this;
    }
    Line &rest(const QString &name, bool strong = false)
    {
        field(name, strong);
        last_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout_->setStretchFactor(last_, 1);
        rest_ = true;
        return *this;
    }
    Line &value(const QString &name, const QString &sample)
    {
        move(fixedWidth(block_.card().addField(name, 0, 0), sample));
        return *this;
    }
    QLabel *last() const { return last_; }

private:
    void move(QLabel *label)
    {
        block_.card().grid()->removeWidget(label);
        layout_->addWidget(label);
        last_ = label;
    }

    Block &block_;
    QHBoxLayout *layout_;
    QLabel *last_ = nullptr;
    bool rest_ = false;
};

const QString kDay = QStringLiteral("00/00/0000");
const QString kPrice = QStringLiteral("00000,00");
const QString kCurrency = QStringLiteral("FFF");
const QString kPostalCode = QStringLiteral("00000");
const QString kPartyAtLeast = QStringLiteral("00000 Nantes");
// A name that a wide card shows whole: a party's, in bold, and the carrier's beside its caption.
const QString kLongName = QStringLiteral("Courrier Express Documents");
constexpr int kPartyStretch = 3;
constexpr int kLogisticsStretch = 4;

QWidget *separator(DBCard &card, int column)
{
    auto *line = new QFrame(&card);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    card.grid()->addWidget(line, 0, column);
    return line;
}

// The card's two arrangements: its six blocks on one row when the card is wide enough for every name whole;
// otherwise the three parties above, and the logistics, the dates and the prices below them. The card changes
// arrangement as its width changes (a smaller screen, a narrower window).
class CardArrangement : public QObject
{
public:
    // `kind` names what sets the wide width besides the font and the style (the price captions): it is measured
    // on the first card of a kind.
    CardArrangement(DBCard &card, const QList<QWidget *> &blocks, const QList<QWidget *> &separators,
                    const QString &kind)
        : QObject(&card), card_(card), blocks_(blocks), separators_(separators)
    {
        card.installEventFilter(this);
        static QHash<QString, int> widths;
        const QString key = kind + QLatin1Char('|') + card.font().key() + QLatin1Char('|') + card.style()->name();
        auto known = widths.constFind(key);
        if (known == widths.constEnd())
            known = widths.insert(key, wideWidth(card, blocks, separators));
        wideWidth_ = *known;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &card_ && event->type() == QEvent::Resize)
            arrange(card_.width() >= wideWidth_);
        return false;
    }

private:
    static int wideWidth(DBCard &card, const QList<QWidget *> &blocks, const QList<QWidget *> &separators)
    {
        QFont bold = card.font();
        bold.setBold(true);
        const int name = QFontMetrics(bold).horizontalAdvance(kLongName);
        const int carrier = card.fontMetrics().horizontalAdvance(QStringLiteral("Transporteur : ")) + name;
        QGridLayout *grid = card.grid();
        const QMargins margins = grid->contentsMargins();
        int width = margins.left() + margins.right() + 3 * name + carrier + blocks.at(4)->sizeHint().width() +
                    blocks.at(5)->sizeHint().width() + 10 * grid->horizontalSpacing();
        for (QWidget *line : separators)
            width += line->sizeHint().width();
        return width;
    }

    void arrange(bool wide)
    {
        if (wide == wide_)
            return;
        wide_ = wide;
        QGridLayout *grid = card_.grid();
        for (QWidget *w : blocks_ + separators_)
            grid->removeWidget(w);
        for (int column = 0; column < 2 * blocks_.size(); ++column)
            grid->setColumnStretch(column, 0);
        if (wide) {
            for (int i = 0; i < blocks_.size(); ++i)
                grid->addWidget(blocks_.at(i), 0, 2 * i);
            for (int i = 0; i < separators_.size(); ++i) {
                grid->addWidget(separators_.at(i), 0, 2 * i + 1);
                separators_.at(i)->show();
            }
            for (int column : {0, 2, 4})
                grid->setColumnStretch(column, kPartyStretch);
            grid->setColumnStretch(6, kLogisticsStretch);
            return;
        }
        for (int i = 0; i < blocks_.size(); ++i) // the dates and the prices keep their width, at the left
            grid->addWidget(blocks_.at(i), i / 3, 2 * (i % 3), i < 4 ? Qt::Alignment() : Qt::AlignLeft | Qt::AlignTop);
        for (int i = 0; i < separators_.size(); ++i) {
            if (i < 2)
                grid->addWidget(separators_.at(i), 0, 2 * i + 1, 2, 1);
            separators_.at(i)->setVisible(i < 2);
        }
        for (int column : {0, 2, 4})
            grid->setColumnStretch(column, 1);
    }

    DBCard &card_;
    QList<QWidget *> blocks_;     // the parties, the logistics, the dates, the prices
    QList<QWidget *> separators_; // between them, on one row
    int wideWidth_ = 0;
    bool wide_ = true; // as the card is built
};

// "Client :", "Adresse de Ramasse :", "Adresse de Livraison :": the party's category and code, name, town.
// The town shows whole before the country, the block's title before the category.
QWidget *partyBlock(DBCard &card, int column, const QString &title, const QString &prefix)
{
    Block block(card, column, kPartyStretch);
    Line(block, 0).title(title).rest(prefix + "TYPE");
    Line(block, 1).caption(QStringLiteral("Code :")).rest(prefix + "ID_COURANT");
    Line(block, 2).rest(prefix + "NOM", true);
    Line(block, 3).value(prefix + "CODE_POSTAL", kPostalCode).field(prefix + "VILLE").rest(prefix + "PAYS");
    block.keepAtLeast(title, kPartyAtLeast);
    return block.widget();
}

void colourBadge(QLabel *status)
{
    status->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 3px; "
                                         "font-weight: bold; }")
                              .arg(StatusColour(status->text()).name()));
}

// The status as a coloured badge; its colour follows the status each time the card shows its record again.
void statusBadge(DBCard &card, QLabel *status)
{
    fixedWidth(status, QStringLiteral("Commandée"));
    status->setFixedWidth(status->width() + 10);
    status->setAlignment(Qt::AlignCenter);
    colourBadge(status);
    card.onRefresh = [status](DBCard &) { colourBadge(status); };
}

// An order sent to the partner shows the partner's own number beside its carrier; the others show nothing there.
void showWhenSent(DBCard &card, QLabel *caption, QLabel *number)
{
    caption->setObjectName(QStringLiteral("lPartenaire"));
    const auto show = [caption, number] {
        const QString text = number->text().trimmed();
        const bool sent = !text.isEmpty() && text != QStringLiteral("0");
        caption->setVisible(sent);
        number->setVisible(sent);
    };
    card.onRefresh = [previous = card.onRefresh, show](DBCard &c) {
        if (previous)
            previous(c);
        show();
    };
}

QWidget *logisticsBlock(DBCard &card, int column)
{
    Block block(card, column, kLogisticsStretch);
    {
        Line line(block, 0);
        line.caption(QStringLiteral("Logistique :"))
            .caption(QStringLiteral("ID : "))
            .value("S_ID", QStringLiteral("000000"))
            .field("S_SUIVI");
        statusBadge(card, line.last());
    }
    Line(block, 1).caption(QStringLiteral("Transporteur :")).rest("T_NOM", true);
    Line(block, 2)
        .caption(QStringLiteral("Colis/palettes :"))
        .value("C_NOMBRE_COLIS", QStringLiteral("0000"))
        .caption(QStringLiteral("Poids :"))
        .value("C_POIDS", QStringLiteral("000000"));
    {
        // the volume gives way to the partner's number of an order sent to the partner
        Line line(block, 3);
        line.caption(QStringLiteral("volume :")).rest("C_DIMENSION").caption(QStringLiteral("N° partenaire :"));
        QLabel *caption = line.last();
        line.value("S_ID_PARTENAIRE", QStringLiteral("0000000"));
        showWhenSent(card, caption, line.last());
    }
    block.keepAtLeast(QStringLiteral("logistics"), QString());
    return block.widget();
}

// Captions in one column, dates in the next.
QWidget *datesBlock(DBCard &card, int column)
{
    Block block(card, column, 0);
    place(block, card.addCaption(QStringLiteral("Dates :"), 0, 0), 0, 0);
    const std::pair<QString, QString> dates[] = {{QStringLiteral("Edition :"), QStringLiteral("S_DATE_CREATION")},
                                                 {QStringLiteral("Ramasse :"), QStringLiteral("S_DATE_ENLEVEMENT")},
                                                 {QStringLiteral("Livraison :"), QStringLiteral("S_DATE_LIVRAISON")}};
    int row = 1;
    for (const auto &[caption, name] : dates) {
        place(block, card.addCaption(caption, 0, 0), row, 0);
        place(block, fixedWidth(card.addField(name, 0, 0), kDay), row++, 1);
    }
    return block.widget();
}

// Captions in one column, prices right-aligned in the next, the currency beside each.
QWidget *pricesBlock(DBCard &card, int column, const QList<CardPrice> &prices)
{
    Block block(card, column, 0);
    place(block, card.addCaption(QString(), 0, 0), 0, 0); // the first line stays empty, level with "Dates :"
    int row = 1;
    for (const CardPrice &line : prices) {
        place(block, card.addCaption(line.caption, 0, 0), row, 0);
        fixedWidth(place(block, card.addField(line.price, 0, 0), row, 1), kPrice)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fixedWidth(place(block, card.addField(line.currency, 0, 0), row++, 2), kCurrency);
    }
    return block.widget();
}

} // namespace

QColor StatusColour(const QString &status)
{
    if (status.startsWith(QStringLiteral("R_")))
        return QColor(0xc6, 0x28, 0x28); // complaints
    if (status == OrderStatus::Prete)
        return QColor(0x1e, 0x6f, 0xb8);
    if (status == OrderStatus::Commandee || status == OrderStatus::CdeTCP)
        return QColor(0xd0, 0x7a, 0x00);
    if (status == OrderStatus::TCPok)
        return QColor(0x6a, 0x4c, 0xa8);
    if (status == OrderStatus::Ramassee)
        return QColor(0x00, 0x83, 0x8f);
    if (status == OrderStatus::Livree)
        return QColor(0x2e, 0x7d, 0x32);
    return QColor(0x61, 0x61, 0x61);
}

QList<CardPrice> BoardCardPrices()
{
    return {{QStringLiteral("Port Avancé :"), QStringLiteral("C_PORT_AVANCE"), QStringLiteral("C_MONNAIE_PORT_AVANCE")},
            {QStringLiteral("Devis :"), QStringLiteral("C_PRIX_CONVENU"), QStringLiteral("C_MONNAIE_CONVENU")},
            {QStringLiteral("Coût réel :"), QStringLiteral("C_PRIX_FACTURE"), QStringLiteral("C_MONNAIE_FACTURE")}};
}

void BuildLivraisonCard(DBCard &card)
{
    BuildLivraisonCard(card, BoardCardPrices());
}

void BuildLivraisonCard(DBCard &card, const QList<CardPrice> &prices)
{
    QGridLayout *grid = card.grid();
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(6);
    const QList<QWidget *> blocks{partyBlock(card, 0, QStringLiteral("Client :"), QStringLiteral("P_")),
                                  partyBlock(card, 2, QStringLiteral("Adresse de Ramasse :"), QStringLiteral("R_")),
                                  partyBlock(card, 4, QStringLiteral("Adresse de Livraison :"), QStringLiteral("L_")),
                                  logisticsBlock(card, 6),
                                  datesBlock(card, 8),
                                  pricesBlock(card, 10, prices)};
    QList<QWidget *> separators;
    for (int column = 1; column < 10; column += 2)
        separators << separator(card, column);
    QString kind;
    for (const CardPrice &line : prices)
        kind += line.caption + QLatin1Char('|');
    new CardArrangement(card, blocks, separators, kind);
}
