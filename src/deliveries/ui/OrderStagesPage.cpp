/*
 * Builds the order's stages page: a read-only grid of the stages, selecting whole rows, bound to
 * the given record set. Its context menu rereads the stages, modifies one or adds one. A
 * double-click and the menu's actions call their handlers only when set. The add entry is shown
 * only when canAdd_ holds as the menu opens.
 */
#include "deliveries/ui/OrderStagesPage.h"

#include "platform/dataware/WindowParts.h"
#include "platform/dataware/DataGrid.h"

#include <QMenu>
#include <QVBoxLayout>

namespace {

// Lets each handler stay unset: an empty std::function is skipped instead of being called, which
// would throw std::bad_function_call.
void call(const std::function<void()> &f)
{
    if (f)
        f();
}

} // namespace

OrderStagesPage::OrderStagesPage(const platform::WindowBinder &binder, platform::RecordSet *stages)
{
    dbgEtapes = platform::named(new platform::DataGrid, "dbgEtapes");
    dbgEtapes->setReadOnly(true);
    dbgEtapes->setRowSelect(true);
    dbgEtapes->setColumns({{"ID", QStringLiteral("Etape"), 60},
                           {"R_NOM", QStringLiteral("Ramasse"), 140},
                           {"R_VILLE", QStringLiteral("Ville"), 100},
                           {"L_NOM", QStringLiteral("Livraison"), 140},
                           {"L_VILLE", QStringLiteral("Ville"), 100},
                           {"S_DATE_ENLEVEMENT", QStringLiteral("Ramasse le"), 140},
                           {"S_DATE_LIVRAISON", QStringLiteral("Livraison le"), 140},
                           {"T_NOM", QStringLiteral("Transporteur"), 120},
                           {"D_SURNOM", QStringLiteral("Chauffeur"), 90},
                           {"V_NOM", QStringLiteral("Véhicule"), 110}});
    binder.bind(dbgEtapes, stages);
    buildMenu();
    // A double-click on the grid runs the same handler as the menu's "Modifier".
    connect(dbgEtapes, &QAbstractItemView::doubleClicked, this, [this] { call(onModify); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbgEtapes);
}

void OrderStagesPage::buildMenu()
{
    mEtapes = new QMenu(this);
    mEtapes->setObjectName(QStringLiteral("mEtapes"));
    aRelireEtapes = mEtapes->addAction(QStringLiteral("Relire les étapes"), this, [this] { call(onReread); });
    aRelireEtapes->setObjectName(QStringLiteral("aRelireEtapes"));
    aModifierEtape = mEtapes->addAction(QStringLiteral("Modifier"), this, [this] { call(onModify); });
    aModifierEtape->setObjectName(QStringLiteral("aModifierEtape"));
    aAjouterEtape = mEtapes->addAction(QStringLiteral("Ajouter une étape"), this, [this] { call(onAdd); });
    aAjouterEtape->setObjectName(QStringLiteral("aAjouterEtape"));
    // With CustomContextMenu the grid emits customContextMenuRequested with a position in its
    // viewport instead of showing a menu of its own. The lambda maps that position to global
    // coordinates for popup.
    dbgEtapes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgEtapes, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // canAdd_ is read each time the menu opens, so a change takes effect on the next
        // right-click.
        aAjouterEtape->setVisible(canAdd_);
        mEtapes->popup(dbgEtapes->viewport()->mapToGlobal(at));
    });
}
