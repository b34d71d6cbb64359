#pragma once

#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "OrderFixture.h"
#include "PartnerFixture.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"

#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/Report.h"
#include "printing/TdmPrint.h"
#include "session/AppValues.h"

#include <QMenu>
#include <memory>

// What the fixtures of both boards of orders share: a fresh database with the program's run-time values of site 1
// (user "Amélie"), the recorders of messages, navigation and desktop, the print module, and the orders the print
// module held when a report was shown. Dates are relative to today because the boards' period starts on today.
struct OrdersBoardFixture {
    TempUserFolder home;
    TestDatabase db{TestDatabase::Schema};
    MessageRecorder messages;
    NavigationRecorder navigation;
    DesktopRecorder desktop;     // the envelope is recorded, not handed to a word processor
    AppValues values;            // the program's run-time values, which the boards' contexts hold
    std::unique_ptr<TdmPrint> print;
    QList<qint64> printedOrders; // S_ID of the print module's orders when a report was shown
    const QDate today = QDate::currentDate();

    static constexpr const char *Express = "L'Express d'Oc";

    OrdersBoardFixture()
    {
        QLocale::setDefault(platform::frenchLocale()); // as the program does at start
        initAppPaths(values);
        values.aID_Sites = 1;
        values.aLogin = QStringLiteral("Amélie");
    }
    ~OrdersBoardFixture() { QLocale::setDefault(QLocale::system()); }

    // The print module, once the test data are in; `record` runs whenever a report is shown.
    void startPrint(const std::function<void()> &record)
    {
        print = std::make_unique<TdmPrint>(&db.db(), nullptr);
        navigation.onReport = [record](platform::report::Report &) { record(); };
    }

    QDateTime day(int offset, int hour = 9) const { return QDateTime(today.addDays(offset), QTime(hour, 0)); }

    // A company of the carriers' category; `columns` are its other ENTREPRISES columns.
    void addCarrier(int id, QVariantMap columns)
    {
        columns.insert("ID", id);
        insertRow(db, "ENTREPRISES", columns);
        insertRow(db, "ENTREPRISES_CATEGORIES",
                  {{"ID_ENTREPRISES", id},
                   {"ID_COURANT", QString("Tra%1").arg(id, 10, 10, QChar('0'))},
                   {"CATEGORIES", "Transporteurs"}});
    }

    // An order with a default sender and recipient; S_DATE_LIVRAISON and S_FACTURE_NUM of `more` go to their
    // own columns.
    void order(int id, const QString &carrier, const QString &status, const QDateTime &created,
               const QVariantMap &more = {}, int site = 1)
    {
        OrderRow row(id, site, carrier, status, created);
        row.more = more;
        row.more.insert("L_NOM", row.more.value("L_NOM", QString("Destinataire %1").arg(id)));
        row.more.insert("R_NOM", row.more.value("R_NOM", QString("Expéditeur %1").arg(id)));
        row.invoice = more.value("S_FACTURE_NUM");
        row.more.remove("S_FACTURE_NUM");
        if (more.contains("S_DATE_LIVRAISON"))
            row.delivered = more.value("S_DATE_LIVRAISON").toDateTime();
        row.more.remove("S_DATE_LIVRAISON");
        row.insert(db);
    }

    void recordPrint()
    {
        platform::RecordSet *orders = print->cdsLivraisons20131;
        printedOrders.clear();
        for (int row = 0; row < orders->recordCount(); ++row)
            printedOrders << orders->valueAt(row, orders->field("S_ID").index()).toLongLong();
    }

    // ---- What a board shows ----

    // S_ID of the orders `list` holds, in its order.
    static QList<qint64> ids(const TcdsLivraisons2012 &list)
    {
        QList<qint64> ids;
        if (!list.isActive())
            return ids;
        for (int row = 0; row < list.recordCount(); ++row)
            ids << list.valueAt(row, list.field("S_ID").index()).toLongLong();
        return ids;
    }

    QVariant column(qint64 id, const char *name)
    {
        return db.scalar(QString("select %1 from LIVRAISONS0 where S_ID = %2").arg(name).arg(id));
    }
    QString status(qint64 id) { return column(id, "S_SUIVI").toString(); }

    static QAction *menuItem(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        qWarning("no menu item %s", qPrintable(text));
        return nullptr;
    }
};
