/*
 * Builds the order's price panel as one grid in three blocks. Each add* method takes the next free
 * row and returns the row after its last, so the blocks stack and the empty row after the buttons
 * takes all spare height. The amounts, currencies and details are bound to the order through
 * binder_ and order_, which currency, amount and detail use. Each button calls its std::function
 * only when one is set. showWithoutPrice fills, sizes and shows the red reason label.
 */
#include "deliveries/ui/OrderPricePanel.h"

#include "deliveries/LivraisonEdition.h"
#include "deliveries/ui/OrderFormParts.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/WindowParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

OrderPricePanel::OrderPricePanel(const platform::WindowBinder &binder, platform::RecordSet *order)
    : QGroupBox(QStringLiteral("Prix")), binder_(binder), order_(order)
{
    setObjectName(QStringLiteral("pPrix"));
    auto *grid = new QGridLayout(this);
    grid->setVerticalSpacing(5);
    // The row number threads through the blocks. addPrices fills rows 0 to 4 and returns 5, and
    // addFigures fills 5 to 10 and returns 11. addButtons fills 11 and 12 and returns 13, the
    // empty row given the stretch.
    int r = addPrices(grid, 0);
    r = addFigures(grid, r);
    r = addButtons(grid, r);
    grid->setRowStretch(r, 1);
    // addPrices and addButtons create lPrixClient, lDevis and bAidePort with empty text, so their
    // captions are set here, after the grid exists.
    lPrixClient->setText(QStringLiteral("Prix Client HT :"));
    lDevis->setText(QStringLiteral("Devis Affrêté : "));
    bAidePort->setText(QStringLiteral("Aide prix client"));
    // This fixed width is also the width showWithoutPrice measures the reason against.
    setFixedWidth(330);
}

// Every currency list offers the same livraisons::Monnaies() items as a fixed list, 56 wide. It is
// named "cb" plus its column, e.g. "cbS_MONNAIE_CA".
platform::DBComboBox *OrderPricePanel::currency(const char *fieldName)
{
    auto *c = new platform::DBComboBox;
    c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(fieldName));
    c->addItems(livraisons::Monnaies());
    c->setFixedList(true);
    binder_.bind(c, order_);
    c->setDataField(QString::fromLatin1(fieldName));
    c->setFixedWidth(56);
    return c;
}

// Amounts align right and are at least 90 wide. In this panel only the margin is asked for
// read-only.
platform::DBEdit *OrderPricePanel::amount(const char *fieldName, bool readOnly)
{
    auto *e = orderform::Edit(binder_, QString::fromLatin1(fieldName), order_, readOnly);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(90);
    return e;
}

// A price's detail, whole in the hint.
platform::DBEdit *OrderPricePanel::detail(const char *fieldName, const QString &hint)
{
    // The hint serves twice: as setHintWithValue's text and as the placeholder shown while the
    // detail is empty.
    auto *e = orderform::Edit(binder_, QString::fromLatin1(fieldName), order_);
    e->setHintWithValue(hint);
    e->setPlaceholderText(hint);
    return e;
}

// The client's price and the carrier's, each with its currency and detail, then why no price was found.
int OrderPricePanel::addPrices(QGridLayout *grid, int r)
{
    lPrixClient = platform::fieldCaption(QString());
    lPrixClient->setObjectName(QStringLiteral("lPrixClient"));
    lDevis = platform::fieldCaption(QString());
    lDevis->setObjectName(QStringLiteral("lDevis"));
    grid->addWidget(lPrixClient, r, 0);
    grid->addWidget(amount("C_PORT_AVANCE"), r, 1);
    // The r++ on a row's last widget moves to the next row. A price's amount and currency share
    // row r, and its detail goes one row down across columns 1 and 2.
    grid->addWidget(currency("C_MONNAIE_PORT_AVANCE"), r++, 2);
    grid->addWidget(detail("C_PORT_AVANCE_DETAIL", QStringLiteral("Détail prix client")), r++, 1, 1, 2);
    grid->addWidget(lDevis, r, 0);
    grid->addWidget(amount("C_PRIX_CONVENU"), r, 1);
    grid->addWidget(currency("C_MONNAIE_CONVENU"), r++, 2);
    grid->addWidget(detail("C_PRIX_CONVENU_DETAIL", QStringLiteral("Détail du prix")), r++, 1, 1, 2);
    // The reason label spans all three columns and starts hidden. Only showWithoutPrice shows it.
    lSansPrix = platform::named(new QLabel, "lSansPrix");
    lSansPrix->setWordWrap(true);
    lSansPrix->setStyleSheet(QStringLiteral("QLabel { color: #b71c1c; }"));
    lSansPrix->hide();
    grid->addWidget(lSansPrix, r++, 0, 1, 3);
    return r;
}

// The turnover, cash on delivery, the margin, the issuer and the invoice.
int OrderPricePanel::addFigures(QGridLayout *grid, int r)
{
    grid->addWidget(platform::fieldCaption(QStringLiteral("C.A. :")), r, 0);
    grid->addWidget(amount("S_CA"), r, 1);
    grid->addWidget(currency("S_MONNAIE_CA"), r++, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Contre remboursement :")), r, 0);
    grid->addWidget(amount("C_REMBOURSEMENT"), r, 1);
    grid->addWidget(currency("C_MONNAIE_REMBOURSEMENT"), r++, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Marge :")), r, 0);
    grid->addWidget(amount("C_MARGE", true), r, 1);
    // The margin has a "%" label where the other figures have a currency list.
    grid->addWidget(new QLabel(QStringLiteral("%")), r++, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Emetteur :")), r, 0);
    grid->addWidget(orderform::Edit(binder_, "S_NOM_EMETTEUR", order_), r++, 1, 1, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Facture n° :")), r, 0);
    grid->addWidget(orderform::Edit(binder_, "S_FACTURE_NUM", order_, true), r++, 1, 1, 2);
    grid->addWidget(platform::fieldCaption(QStringLiteral("Date :")), r, 0);
    grid->addWidget(orderform::Edit(binder_, "S_FACTURE_DATE", order_, true), r++, 1, 1, 2);
    return r;
}

int OrderPricePanel::addButtons(QGridLayout *grid, int r)
{
    bAidePort = platform::button("bAidePort", QString());
    bRecalculer = platform::button("bRecalculer", QStringLiteral("Recalculer"));
    bRecalculer->setToolTip(QStringLiteral("Calculer le prix du transporteur choisi"));
    bResetFacture = platform::button("bResetFacture", QStringLiteral("Reset facture à zéro"));
    // An unset std::function is skipped, so a button clicked before its handler is assigned does
    // nothing instead of throwing std::bad_function_call.
    const auto call = [](const std::function<void()> &f) {
        if (f)
            f();
    };
    // Each lambda reads the member on each click, so a handler assigned after construction is the
    // one called.
    connect(bAidePort, &QPushButton::clicked, this, [this, call] { call(onAidePrix); });
    connect(bRecalculer, &QPushButton::clicked, this, [this, call] { call(onRecalculer); });
    connect(bResetFacture, &QPushButton::clicked, this, [this, call] { call(onResetFacture); });
    grid->addWidget(bAidePort, r, 0);
    grid->addWidget(bRecalculer, r++, 1, 1, 2);
    grid->addWidget(bResetFacture, r++, 0, 1, 3);
    return r;
}

void OrderPricePanel::showWithoutPrice(const QString &raison)
{
    // An empty reason clears the text. Any other reason is prefixed with "Pas de prix : ", and the
    // same text becomes the tooltip.
    lSansPrix->setText(raison.isEmpty() ? QString() : QStringLiteral("Pas de prix : ") + raison);
    lSansPrix->setToolTip(lSansPrix->text());
    // the whole reason shows: as many lines as the panel's width asks
    lSansPrix->setMinimumHeight(raison.isEmpty() ? 0 : lSansPrix->heightForWidth(width() - 20));
    lSansPrix->setVisible(!raison.isEmpty());
}
