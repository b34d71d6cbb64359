/*
 * Builds the order's logistics page from controls bound to the order record set. The constructor
 * first creates the date pickers, the lists and the memo as members. buildFields then places those
 * members in a grid and creates the other edits inline. Once the grid is in place, every label on
 * the page longer than 24 characters wraps. firstNature reads the nature list filled from the
 * constructor's argument.
 */
#include "deliveries/ui/OrderGoodsPage.h"

#include "deliveries/ui/OrderFormParts.h"
#include "platform/dataware/WindowParts.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBMemo.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using orderform::Edit;

OrderGoodsPage::OrderGoodsPage(const platform::WindowBinder &binder, platform::RecordSet *order,
                               const QStringList &natures)
{
    // buildPickers and buildLists must run before buildFields, because the grid adds dtpDate*,
    // cbSuivi, cbNature, cbColisPal and the memo, which must already exist.
    buildPickers(binder, order);
    buildLists(binder, order, natures);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildFields(binder, order));
    layout->addStretch();
    // the longest captions go on two lines when the window is narrow (a screen of 1024 × 768)
    for (QLabel *label : findChildren<QLabel *>())
        if (label->text().size() > 24)
            label->setWordWrap(true);
}

// buildLists adds `natures` in order, so item 0 is the first nature given. With an empty list the
// result is an empty string.
QString OrderGoodsPage::firstNature() const { return cbNature->count() > 0 ? cbNature->itemText(0) : QString(); }

void OrderGoodsPage::buildPickers(const platform::WindowBinder &binder, platform::RecordSet *order)
{
    // All three pickers get the same setup: bound to the order, shown as day/month/year, with a
    // calendar popup. Example: "dtpDateRamasse" edits S_DATE_ENLEVEMENT.
    const auto picker = [&](const char *name, const char *fieldName) {
        auto *p = new TwmzDBDateTimePicker;
        p->setObjectName(QString::fromLatin1(name));
        binder.bind(p, order);
        p->setDataField(QString::fromLatin1(fieldName));
        p->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        p->setCalendarPopup(true);
        return p;
    };
    dtpDateCreation = picker("dtpDateCreation", "S_DATE_CREATION");
    dtpDateRamasse = picker("dtpDateRamasse", "S_DATE_ENLEVEMENT");
    dtpDateLivraison = picker("dtpDateLivraison", "S_DATE_LIVRAISON");
}

void OrderGoodsPage::buildLists(const platform::WindowBinder &binder, platform::RecordSet *order,
                                const QStringList &natures)
{
    // Each list is filled with its fixed items, then bound to the order and tied to its column
    // (S_SUIVI, C_NATURE or C_COLIS_PAL).
    const auto list = [&](const char *name, const char *fieldName, const QStringList &items) {
        auto *c = new platform::DBComboBox;
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        binder.bind(c, order);
        c->setDataField(QString::fromLatin1(fieldName));
        return c;
    };
    // The follow-up steps, offered in this order: "Commandée", "Ramassée", "Livrée".
    cbSuivi = list("cbSuivi", "S_SUIVI", {QStringLiteral("Commandée"), QStringLiteral("Ramassée"), QStringLiteral("Livrée")});
    cbNature = list("cbNature", "C_NATURE", natures);
    cbColisPal = list("cbColisPal", "C_COLIS_PAL", {QStringLiteral("palette(s)"), QStringLiteral("colis")});
    dbS_COMMENTAIRE_INTERNE = platform::named(new platform::DBMemo, "dbS_COMMENTAIRE_INTERNE");
    binder.bind(dbS_COMMENTAIRE_INTERNE, order);
    dbS_COMMENTAIRE_INTERNE->setDataField(QStringLiteral("S_COMMENTAIRE_INTERNE"));
    // The height is capped at 46 so the internal comment stays a short box at the foot of the
    // grid.
    dbS_COMMENTAIRE_INTERNE->setMaximumHeight(46);
}

QLayout *OrderGoodsPage::buildFields(const platform::WindowBinder &binder, platform::RecordSet *order)
{
    // The count edit is capped at 70 wide so that, in its row with the packing list, the list
    // (stretch index 1) takes the rest.
    auto *colis = Edit(binder, "C_NOMBRE_COLIS", order);
    colis->setMaximumWidth(70);
    auto *grid = new orderform::FieldGrid;
    grid->add(0, 0, QStringLiteral("Date de Création :"), dtpDateCreation);
    grid->add(0, 1, QStringLiteral("Date de commande prête"), Edit(binder, "C_DATE_PRET", order));
    grid->add(1, 0, QStringLiteral("Date de Ramasse :"), dtpDateRamasse);
    grid->add(1, 1, QStringLiteral("Date  détaillée de livraison"), Edit(binder, "C_DATE_LIVRAISON", order));
    grid->add(2, 0, QStringLiteral("Date de Livraison"), dtpDateLivraison);
    grid->add(2, 1, QStringLiteral("SUIVI"), cbSuivi);
    grid->add(3, 0, QStringLiteral("Nombre (palette(s)/colis)"), orderform::Row({colis, cbColisPal}, 1));
    grid->add(3, 1, QStringLiteral("Poids"), Edit(binder, "C_POIDS", order));
    grid->add(4, 0, QStringLiteral("Europalette(s) chargée(s)"), Edit(binder, "C_EUROP_CHARG", order));
    grid->add(4, 1, QStringLiteral("Europalette(s) rendue(s)"), Edit(binder, "C_EUROP_RENDU", order));
    // Span 2 runs the dimensions edit over columns 1 to 3, past the second pair's caption column.
    // The comment rows 7 and 8 do the same.
    grid->add(5, 0, QStringLiteral("Conditionnements (dimentions)"), Edit(binder, "C_DIMENSION", order), 2);
    grid->add(6, 0, QStringLiteral("Nature :"), cbNature);
    grid->add(6, 1, QStringLiteral("Références client :"), Edit(binder, "S_REF_CLIENT", order));
    grid->add(7, 0, QStringLiteral("Commentaires"), Edit(binder, "C_COMMENTAIRE", order), 2);
    grid->add(8, 0, QStringLiteral("Commentaire interne (non imprimé)."), dbS_COMMENTAIRE_INTERNE, 2);
    // Only the control columns 1 and 3 stretch, so the caption columns 0 and 2 keep their natural
    // width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}
