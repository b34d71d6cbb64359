/*
 * Gives each grid one context menu, made on demand and remembered in a dynamic property, and adds
 * to it an Excel export entry. ExportGridAsked checks the record set and asks for a file through
 * the file-dialog hook. It adds the xlsx suffix when it is missing, runs the export under
 * runDataAction and tells the outcome. ActivationWatch, attached by WhenActivatedAgain, calls a
 * handler when the window is reactivated. It follows the MDI sub-window's state when there is one,
 * and the window's own activation events otherwise.
 */
#include "platform/dataware/GridMenu.h"

#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridExport.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace platform
{

namespace
{
// The dynamic property under which a grid keeps its menu, so a later call returns the same QMenu
// instead of connecting a second right-click handler.
const char *const kMenuProperty = "cadrelleGridMenu";

// Follows a window's activation: the top-level window's activation events, and the state of the sub-window that
// holds it once it is shown in the main window's area.
class ActivationWatch : public QObject
{
public:
    // Parented to the watched window, so the watch is deleted with it; the event filter is
    // installed at once.
    ActivationWatch(QWidget *window, std::function<void()> handler)
        : QObject(window), window_(window), handler_(std::move(handler))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != window_)
            return false;
        // The MDI sub-window exists only once the window is shown in the area, so it is looked up
        // on the first Show. Once found, its state changes replace WindowActivate events for this
        // watch.
        if (event->type() == QEvent::Show && !sub_) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window_->parentWidget())) {
                sub_ = sub;
                connect(sub, &QMdiSubWindow::windowStateChanged, this,
                        [this](Qt::WindowStates before, Qt::WindowStates now) {
                            // Only a change from inactive to active counts: before=0 and
                            // now=WindowActive calls later(), while a maximize that keeps
                            // WindowActive set on both sides does not.
                            if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                                later();
                        });
            }
        } else if (event->type() == QEvent::WindowActivate && !sub_) {
            later();
        }
        // Events are only observed, never consumed.
        return false;
    }

private:
    void later()
    {
        QPointer<QWidget> window = window_;
        // Deferred to the next event-loop pass, so the handler runs after activation has
        // completed. The QPointer skips it if the window was destroyed in between, and the watch
        // as context drops it if the watch is gone.
        QTimer::singleShot(0, this, [this, window] {
            if (window)
                handler_();
        });
    }

    QWidget *window_;
    QPointer<QMdiSubWindow> sub_;
    std::function<void()> handler_;
};
} // namespace

QMenu *GridContextMenu(DataGrid *grid)
{
    // A second call returns the stored menu, so the policy and the connection below are set only
    // once per grid.
    if (auto *menu = grid->property(kMenuProperty).value<QMenu *>())
        return menu;
    auto *menu = new QMenu(grid);
    menu->setObjectName(grid->objectName() + QStringLiteral("Menu"));
    grid->setProperty(kMenuProperty, QVariant::fromValue(menu));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on a row makes that row current first, so menu entries act on the record under
    // the mouse; on empty space the current row is kept.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu, [grid, menu](const QPoint &at) {
        const QModelIndex under = grid->indexAt(at);
        if (under.isValid())
            grid->setCurrentIndex(under);
        menu->popup(grid->viewport()->mapToGlobal(at));
    });
    return menu;
}

bool ExportGridAsked(DataGrid &grid, const QString &fileName)
{
    const RecordSet *set = grid.dataSource();
    // A missing, closed or empty record set gets a message and false without opening any dialog.
    if (!set || !set->isActive() || set->isEmpty()) {
        ShowMessage(QStringLiteral("Le tableau est vide : rien à exporter."));
        return false;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = chooseFileToSave(QStringLiteral("Exporter vers Excel"), QStringLiteral("Classeur Excel (*.xlsx)"),
                                    QDir(folder).filePath(fileName));
    if (path.isEmpty())
        return false;
    // For example, "tarifs" becomes "tarifs.xlsx" and "tarifs.XLSX" is kept, while "tarifs.csv"
    // becomes "tarifs.csv.xlsx".
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    // When runDataAction reports failure, no success message is shown and false is returned.
    if (!runDataAction([&] { ExportGridToXlsx(grid, path); }))
        return false;
    ShowMessage(QStringLiteral("Tableau exporté dans ") + QDir::toNativeSeparators(path));
    return true;
}

QAction *AddExcelExport(DataGrid *grid, const QString &fileName)
{
    QMenu *menu = GridContextMenu(grid);
    // A separator goes only between entries already in the menu and this one.
    if (!menu->isEmpty())
        menu->addSeparator();
    QAction *action = menu->addAction(QStringLiteral("Exporter vers Excel"));
    action->setObjectName(QStringLiteral("aExporterExcel"));
    // The guard makes a trigger arriving after the grid is gone do nothing; the grid is also the
    // connection's context.
    QPointer<DataGrid> guarded(grid);
    QObject::connect(action, &QAction::triggered, grid, [guarded, fileName] {
        if (guarded)
            ExportGridAsked(*guarded, fileName);
    });
    return action;
}

void WhenActivatedAgain(QWidget *window, std::function<void()> handler)
{
    // Not kept by the caller: the watch is owned by the window it is given.
    new ActivationWatch(window, std::move(handler));
}

} // namespace platform
