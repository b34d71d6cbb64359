#pragma once

#include "platform/dataware/WindowBinder.h"

#include <QWidget>
#include <functional>

class QAction;
class QMenu;
namespace platform {
class DataGrid;
class RecordSet;
} // namespace platform

// The "Etapes" page of the order window: the order's stages, newest first, and their menu ("Relire les étapes",
// "Modifier", "Ajouter une étape"); a double click changes a stage.
class OrderStagesPage : public QWidget
{
    Q_OBJECT
public:
    OrderStagesPage(const platform::WindowBinder &binder, platform::RecordSet *stages);

    // Whether "Ajouter une étape" is offered (the order has a stage to add after).
    void setCanAdd(bool canAdd) { canAdd_ = canAdd; }

    std::function<void()> onReread;
    std::function<void()> onModify;
    std::function<void()> onAdd;

private:
    void buildMenu();

    bool canAdd_ = false;

    // Controls: private; tests and other code find them by object name
    platform::DataGrid *dbgEtapes;
    QMenu *mEtapes;
    QAction *aRelireEtapes;
    QAction *aModifierEtape;
    QAction *aAjouterEtape;
};
