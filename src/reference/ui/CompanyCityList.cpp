/*
 * Fills a town combo box from the postal-code lookup when the box gains the focus, and empties it
 * when the focus leaves, keeping the text. The event filter installed on the box drives fill and
 * clear. Both block the box's signals while they rebuild the items.
 */
#include "reference/ui/CompanyCityList.h"

#include "db/DataFunctions.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DataAction.h"
#include "platform/recordset/RecordSet.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QSignalBlocker>

CompanyCityList::CompanyCityList(platform::DBComboBox *box, const platform::RecordSet *company, fb::Database *db)
    : QObject(box), box_(box), company_(company), db_(db)
{
    // The object is parented to the box, so it is deleted with it, and this filter sees each of
    // the box's focus events.
    box->installEventFilter(this);
}

bool CompanyCityList::eventFilter(QObject *watched, QEvent *event)
{
    const auto reason = [event] { return static_cast<QFocusEvent *>(event)->reason(); };
    // Focus moving to or from the list's own pop-up carries PopupFocusReason and is ignored. A
    // drop-down view still visible on focus-out also keeps the items, so a town can still be
    // picked from it.
    if (event->type() == QEvent::FocusIn && reason() != Qt::PopupFocusReason)
        fill();
    else if (event->type() == QEvent::FocusOut && reason() != Qt::PopupFocusReason && !box_->view()->isVisible())
        clear();
    return QObject::eventFilter(watched, event);
}

void CompanyCityList::fill()
{
    const platform::RecordSet &c = *company_;
    QStringList cities;
    if (db_ && c.isActive() && (!c.isEmpty() || c.isEditing())) { // a first company being added too
        const QString code = c.field(QStringLiteral("CODE_POSTAL")).asString();
        const QString country = c.field(QStringLiteral("PAYS")).asString();
        // Without both a postal code and a country, no lookup runs and the box is left with no
        // items.
        if (!code.isEmpty() && !country.isEmpty())
            platform::runDataAction([&] { ListCities(*db_, code, country, cities); });
    }
    const QString text = box_->currentText();
    const QSignalBlocker block(box_);
    box_->clear();
    box_->addItems(cities);
    // none current, so that Down picks the first town (adding items makes the first one current)
    box_->setCurrentIndex(box_->findText(text));
    box_->setEditText(text);
}

void CompanyCityList::clear()
{
    // The text is read first because clearing the items also empties the edit text; it is put back
    // afterwards.
    const QString text = box_->currentText();
    const QSignalBlocker block(box_);
    box_->clear();
    box_->setEditText(text);
}
