/*
 * Builds the shared parts of the delivery board windows and works on a board's RecordSet of
 * orders. Panel-making functions return frames whose widgets are handed back through reference
 * arguments; their signals call the owner's callbacks, with the owner as connection context so
 * nothing fires after it is destroyed. Record helpers (HasOrder, OrderId, Reload, LocateOrder,
 * SortOrders) treat an inactive or empty set as having no order and run data changes through
 * runDataAction. Menus, the dates window and the print helpers connect those parts to navigation,
 * reports and the order-change events.
 */
#include "deliveries/ui/BoardParts.h"

#include "deliveries/PrixConvenu.h"

#include "db/DataFunctions.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/envelope/EnvelopeFret.h"
#include "platform/Error.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DateEdit.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/report/Report.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "printing/TdmPrint.h"
#include "session/Navigation.h"
#include "session/WorkContext.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace board {

using platform::named;

QDateEdit *PeriodPicker(const char *name)
{
    auto *picker = named(new platform::DateEdit, name);
    picker->setLocale(platform::frenchLocale());
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    picker->setDate(QDate::currentDate());
    // The width is taken from the size hint with today's date already set, so a full date fits.
    picker->setMinimumWidth(picker->sizeHint().width()); // a whole date, never "13/12/2"
    return picker;
}

QFrame *Panel(const char *name)
{
    auto *frame = named(new QFrame, name);
    frame->setFrameShape(QFrame::NoFrame);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return frame;
}

QFrame *PeriodPanel(QWidget *owner, QDateEdit *&debut, QDateEdit *&fin, const std::function<void()> &closed)
{
    QFrame *panel = Panel("pDates");
    debut = PeriodPicker("dtpDebut");
    fin = PeriodPicker("dtpFin");
    panel->layout()->addWidget(new QLabel(QStringLiteral("du")));
    panel->layout()->addWidget(debut);
    panel->layout()->addWidget(new QLabel(QStringLiteral("au")));
    panel->layout()->addWidget(fin);
    for (QDateEdit *picker : {debut, fin}) {
        // Both the end of typing and a calendar click call `closed`; one change can reach it
        // through both signals, so it may run more than once.
        QObject::connect(picker, &QDateEdit::editingFinished, owner, [closed] { closed(); });
        QObject::connect(picker->calendarWidget(), &QCalendarWidget::clicked, owner, [closed] { closed(); });
    }
    return panel;
}

QFrame *LocatePanel(QWidget *owner, QLineEdit *&edit, QPushButton *&button, const std::function<void()> &locate)
{
    QFrame *panel = Panel("pLocate");
    edit = named(new QLineEdit, "eLocateID");
    edit->setPlaceholderText(QStringLiteral("Localiser ID"));
    edit->setToolTip(QStringLiteral("Localiser ID"));
    // an order number of ten digits shows whole
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("Localiser ID")) + 24);
    edit->setMaximumWidth(edit->minimumWidth() + 20);
    button = platform::button("btnLocateID", QStringLiteral("Localiser ID"), QStringLiteral("Localiser ID"));
    QObject::connect(button, &QPushButton::clicked, owner, [locate] { locate(); });
    QObject::connect(edit, &QLineEdit::returnPressed, owner, [locate] { locate(); });
    panel->layout()->addWidget(edit);
    panel->layout()->addWidget(button);
    return panel;
}

void LocateOrder(platform::RecordSet &orders, const QString &typed, const std::function<void()> &found)
{
    bool number = false;
    // Text that is not a whole number, such as "A12", fails the same way as a number not in the
    // list: the "not found" message, and `found` is not called.
    const qint64 sId = typed.trimmed().toLongLong(&number);
    platform::LocateOptions options;
    options.caseInsensitive = true;
    if (number && HasOrder(orders) && orders.locate(QStringLiteral("S_ID"), sId, options)) {
        found();
        return;
    }
    platform::ShowMessage(QStringLiteral("Enregistrement non trouvé"));
}

void ShowDays(platform::RecordSet &orders)
{
    for (const char *day : {"S_DATE_CREATION", "S_DATE_ENLEVEMENT", "S_DATE_LIVRAISON"})
        orders.field(QString::fromLatin1(day)).setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

bool HasOrder(const platform::RecordSet &orders) { return orders.isActive() && !orders.isEmpty(); }

// 0 stands for "no current order", which Reload relies on when deciding whether to relocate.
qint64 OrderId(const platform::RecordSet &orders)
{
    return HasOrder(orders) ? orders.field(QStringLiteral("S_ID")).asInt64() : 0;
}

QString CountText(const platform::RecordSet &orders)
{
    // An inactive set counts as zero deliveries, not its stale record count.
    return QStringLiteral("%1 livraison(s)").arg(orders.isActive() ? orders.recordCount() : 0);
}

void PostPending(platform::RecordSet &orders)
{
    platform::runDataAction([&orders] {
        if (orders.isActive())
            orders.checkBrowseMode();
    });
}

void Reload(platform::RecordSet &orders, const std::function<void()> &filter)
{
    // The current S_ID is taken before pending edits are posted and the filter runs, so the same
    // order can be made current again afterwards.
    const qint64 current = OrderId(orders);
    PostPending(orders);
    orders.disableControls();
    platform::runDataAction([&] { filter(); });
    orders.enableControls();
    // Relocates only when there was an order; if that S_ID is no longer in the set, the locate
    // simply fails.
    if (current > 0 && HasOrder(orders))
        orders.locate(QStringLiteral("S_ID"), current);
}

void DisconnectDatabase(fb::Database *database)
{
    // A null database or one that is already disconnected is left alone.
    if (!database || !database->connected())
        return;
    try {
        database->disconnect();
    } catch (const std::exception &) {
        // a connection that cannot be closed now is closed by the next operation's end
    }
}

void FollowOrderChanges(const WorkContext &context, QObject *owner, const std::function<void()> &refresh)
{
    QObject::connect(context.orderEvents.get(), &LivraisonsEvents::orderChanged, owner,
                     [owner, refresh] { QTimer::singleShot(0, owner, refresh); });
}

void FollowOrderChanges(const WorkContext &context, QObject *owner, const std::function<void(qint64)> &refresh)
{
    QObject::connect(context.orderEvents.get(), &LivraisonsEvents::orderChanged, owner,
                     [owner, refresh](qint64 sId) { QTimer::singleShot(0, owner, [refresh, sId] { refresh(sId); }); });
}

void OpenCurrentOrder(const platform::RecordSet &orders, const QString &page)
{
    if (!HasOrder(orders)) {
        platform::ShowMessage(QStringLiteral("Il n'y a pas d'enregistrement à modifier"));
        return;
    }
    session::navigation().openOrder(OrderId(orders), page);
}

void PrintEnvelope(const platform::RecordSet &orders, const WorkContext &context)
{
    try {
        deliveries::PrintEnvelope(orders, context.app());
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur ") + platform::errorText(e));
    }
}

QMenu *AddSuiviMenu(QMenu *menu, QObject *receiver, const std::function<void(const QString &)> &change,
                    const std::function<void()> &allPickedUp)
{
    QMenu *suivi = named(menu->addMenu(QStringLiteral("Suivi")), "mSuivi");
    // Statuses are listed in workflow order, with "Toutes Ramassées" after the pick-up statuses
    // and the delivery statuses after it.
    for (const QString &status :
         {TcdsLivraisonsBase::Prete, TcdsLivraisonsBase::Commandee, TcdsLivraisonsBase::Ramassee})
        suivi->addAction(status, receiver, [change, status] { change(status); });
    QAction *all = suivi->addAction(QStringLiteral("Toutes Ramassées"));
    // Without `allPickedUp` the action is still listed but does nothing.
    if (allPickedUp)
        QObject::connect(all, &QAction::triggered, receiver, [allPickedUp] { allPickedUp(); });
    for (const QString &status : {TcdsLivraisonsBase::Livree, TcdsLivraisonsBase::RCdee, TcdsLivraisonsBase::RRssee,
                                  TcdsLivraisonsBase::RLivree})
        suivi->addAction(status, receiver, [change, status] { change(status); });
    return suivi;
}

void AttachOrderMenu(QMenu *menu, platform::DataGrid *grid, platform::DBCardList *cards, platform::RecordSet *orders)
{
    const auto hasOrder = [orders] { return orders->isActive() && !orders->isEmpty(); };
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click first makes the row under the cursor current, so the menu acts on that row;
    // the menu opens only when there is an order.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu, [=](const QPoint &at) {
        const QModelIndex under = grid->indexAt(at);
        if (under.isValid())
            grid->setCurrentIndex(under);
        if (hasOrder())
            menu->popup(grid->viewport()->mapToGlobal(at));
    });
    cards->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(cards, &QWidget::customContextMenuRequested, menu, [=](const QPoint &at) {
        QWidget *under = cards->viewport()->childAt(at); // the position is the viewport's
        // The widget under the point may be a label inside a card, so the walk climbs parents
        // until it reaches the DBCard.
        while (under && !qobject_cast<platform::DBCard *>(under))
            under = under->parentWidget();
        if (auto *card = qobject_cast<platform::DBCard *>(under))
            platform::runDataAction([&] { orders->setCurrentRow(card->row()); });
        if (hasOrder())
            menu->popup(cards->viewport()->mapToGlobal(at));
    });
}

void SortOrders(platform::RecordSet &orders, const QString &fieldName)
{
    // "Details" is not sortable; "Ramasses" and "Livraisons" sort by the pickup and delivery
    // names, and any other name is used as the field itself.
    if (fieldName == QStringLiteral("Details"))
        return;
    QString sortField = fieldName;
    if (fieldName == QStringLiteral("Ramasses"))
        sortField = QStringLiteral("R_NOM");
    else if (fieldName == QStringLiteral("Livraisons"))
        sortField = QStringLiteral("L_NOM");
    if (orders.isActive())
        platform::runDataAction([&] { SortByColumn(orders, sortField); });
}

TFloatingWindow *DatesWindow(QWidget *parent, std::initializer_list<DateLine> lines,
                             const std::function<void(TwmzDBDateTimePicker *)> &bind, platform::RecordSet *orders)
{
    auto *window = named(new TFloatingWindow(parent), "fwDate");
    window->setCaption(QStringLiteral("Gestion des dates"));
    auto *form = new QFormLayout(window);
    form->setContentsMargins(10, 8, 10, 10);
    // Each line supplies the widget name, the bound field, the caption and where to store the
    // picker; `bind` runs before the field is set.
    for (const DateLine &line : lines) {
        auto *picker = named(new TwmzDBDateTimePicker, line.name);
        bind(picker);
        picker->setDataField(QString::fromLatin1(line.field));
        picker->setMinimumWidth(130);
        form->addRow(QString::fromUtf8(line.caption), picker);
        *line.member = picker;
    }
    // A corrected date is written when the window closes (or when another order becomes current).
    QPointer<platform::RecordSet> guarded(orders);
    window->OnHide = [guarded](QObject *) {
        if (guarded)
            platform::runDataAction([guarded] { guarded->checkBrowseMode(); });
    };
    // The height grows by 30 px per line: three lines give 40 + 90 = 130.
    window->setGeometry(360, 120, 290, 40 + 30 * int(lines.size()));
    window->hide();
    return window;
}

bool AcceptPriceForPrint(fb::Database *database, qint64 sId)
{
    // Without a database no price check is made and printing goes ahead.
    if (!database)
        return true;
    platform::Currency prix;
    QStringList changes;
    platform::runDataAction([&] { changes = livraisons::PrixPerimeEnregistre(*database, sId, &prix); });
    // Printing goes ahead when no stored price changed; otherwise only when the user confirms the
    // question about the outdated price.
    return changes.isEmpty() ||
           platform::Confirm(livraisons::QuestionPrixPerime(
                                 prix, changes, QStringLiteral("Imprimer l'ordre d'affrètement avec ce prix ?")),
                             QStringLiteral("Imprimer quand même"), QStringLiteral("Ne pas imprimer"));
}

void PrintFreightOrder(TdmPrint &print, TcdsLivraisons2012 &orders, qint64 sId, PrintDocument document,
                       QWidget *parent)
{
    try {
        auto report = print.BuildReport(document);
        // printed or exported, the order was passed to the carrier: a ready order becomes ordered (a preview
        // closed without printing changes nothing)
        QPointer<TcdsLivraisons2012> list(&orders);
        // The callback makes the order current again, locating it if another row has become
        // current, and marks it ordered if it was ready; it does nothing once the list is
        // destroyed.
        session::navigation().showReport(*report, parent, [list, sId] {
            if (!list)
                return;
            platform::runDataAction([&] {
                const bool current = list->isActive() && !list->isEmpty() &&
                                     list->field(QStringLiteral("S_ID")).asInt64() == sId;
                if (current || list->locate(QStringLiteral("S_ID"), sId))
                    MarkOrderedIfReady(*list);
            });
        });
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur ") + platform::errorText(e));
    }
    // Runs whether building the report succeeded or threw.
    print.CloseAll();
}

} // namespace board
