#pragma once

#include <QString>
#include <functional>

class QDateEdit;
class QFrame;
class QLineEdit;
class QMenu;
class QObject;
class QPushButton;
class QWidget;
class TcdsLivraisons2012;
class TdmPrint;
class TFloatingWindow;
class TwmzDBDateTimePicker;
struct WorkContext;
enum class PrintDocument;
namespace fb {
class Database;
}
namespace platform {
class DataGrid;
class DBCardList;
class RecordSet;
} // namespace platform

// What the two boards of orders ("Livraisons 2011" and "Livraisons par transporteurs") share: their small
// controls, the status menu, the order menu of both views, the sorting, the dates window and the freight order.
namespace board {

// A period picker ("du", "au") on today, wide enough for a whole date.
QDateEdit *PeriodPicker(const char *name);
// A frameless row of controls.
QFrame *Panel(const char *name);
// The period panel "pDates": "du" `debut` "au" `fin`. Closing a picker (typed date or calendar) calls `closed`
// (the window reloads once per new period).
QFrame *PeriodPanel(QWidget *owner, QDateEdit *&debut, QDateEdit *&fin, const std::function<void()> &closed);

// The "Localiser ID" panel "pLocate": the order number box `edit` ("eLocateID") and its button `button`
// ("btnLocateID"), both hinted "Localiser ID"; the button, or Return in the box, calls `locate`.
QFrame *LocatePanel(QWidget *owner, QLineEdit *&edit, QPushButton *&button, const std::function<void()> &locate);
// Makes the listed order whose number is `typed` current and calls `found`; a number that the list does not hold
// (or no number) says "Enregistrement non trouvé".
void LocateOrder(platform::RecordSet &orders, const QString &typed, const std::function<void()> &found);

// The orders' dates show as days: the store keeps no time of day for them.
void ShowDays(platform::RecordSet &orders);
// Whether the list holds an order (the current one), and its S_ID (0: none).
bool HasOrder(const platform::RecordSet &orders);
qint64 OrderId(const platform::RecordSet &orders);
// "n livraison(s)": the orders listed.
QString CountText(const platform::RecordSet &orders);
// A date being corrected is written (or an unmodified edit cancelled).
void PostPending(platform::RecordSet &orders);
// Reads the list again through `filter`, a pending date written first; the current order stays current when it
// is still listed.
void Reload(platform::RecordSet &orders, const std::function<void()> &filter);
// The boards hold no connection between two actions; one that cannot be closed now is closed by the next
// operation's end.
void DisconnectDatabase(fb::Database *database);
// `refresh` runs (once back in the event loop) whenever an order is saved or closed in a window opened with
// `context` or a copy of it.
void FollowOrderChanges(const WorkContext &context, QObject *owner, const std::function<void()> &refresh);
// The same, `refresh` receiving the order that changed.
void FollowOrderChanges(const WorkContext &context, QObject *owner, const std::function<void(qint64)> &refresh);
// Opens the current order in its window, on the page captioned `page` when one is named; none: "Il n'y a pas
// d'enregistrement à modifier".
void OpenCurrentOrder(const platform::RecordSet &orders, const QString &page = {});
// The freight envelope of the current order, with the run-time values of `context`; a failure shows "erreur " +
// its text.
void PrintEnvelope(const platform::RecordSet &orders, const WorkContext &context);

// The "Suivi" submenu of `menu`: "Prête", "Commandée", "Ramassée", "Toutes Ramassées", "Livrée", "R_Cdée",
// "R_Rssée", "R_Livrée". `change` receives the chosen status; `allPickedUp` runs for "Toutes Ramassées"
// (none: the item has no action).
QMenu *AddSuiviMenu(QMenu *menu, QObject *receiver, const std::function<void(const QString &)> &change,
                    const std::function<void()> &allPickedUp);

// Opens `menu` on a right click in the grid or on a card, once the order under the mouse is the current one;
// nothing opens while the list holds no order.
void AttachOrderMenu(QMenu *menu, platform::DataGrid *grid, platform::DBCardList *cards, platform::RecordSet *orders);

// A click on a grid title: the orders sorted on that column ("Ramasses" on R_NOM, "Livraisons" on L_NOM);
// "Details" does not sort.
void SortOrders(platform::RecordSet &orders, const QString &fieldName);

// One picker of the dates window: its member, object name, caption and the order's date field.
struct DateLine {
    TwmzDBDateTimePicker **member;
    const char *name;
    const char *caption;
    const char *field;
};
// The hidden floating window "Gestion des dates" over `parent`, a picker per line; `bind` binds each picker to
// the orders before its field is set. Closing the window writes a corrected date (posts the current order).
TFloatingWindow *DatesWindow(QWidget *parent, std::initializer_list<DateLine> lines,
                             const std::function<void(TwmzDBDateTimePicker *)> &bind, platform::RecordSet *orders);

// Before a freight order prints: when the order's computed price is stale (its weight, parcels, floor, places or
// carrier changed since "Recalculer"), the user says whether to print it all the same. True: print.
bool AcceptPriceForPrint(fb::Database *database, qint64 sId);

// The freight order of order `sId`, the print module already prepared: shown in the preview; once it is printed
// or exported, a "Prête" order of the list becomes "Commandée" (posted through the list). A report that cannot
// be made shows "erreur " + its text. The print module's sets are closed afterwards.
void PrintFreightOrder(TdmPrint &print, TcdsLivraisons2012 &orders, qint64 sId, PrintDocument document,
                       QWidget *parent);

} // namespace board
