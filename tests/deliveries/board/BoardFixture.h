#pragma once

#include "OrderFixture.h"
#include "PartnerFixture.h"
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"

#include "session/AppValues.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "deliveries/ui/TfLivraisons.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DataGrid.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/Report.h"
#include "printing/TdmPrint.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <memory>

// A board on a small database of site 1: three favourite carriers (one with a quote in its name), a carrier that
// is no favourite, the collection pseudo-carrier, and orders in every status group. Dates are relative to today
// because the board's period starts on today.
struct BoardFixture {
    TempUserFolder home;
    TestDatabase db{TestDatabase::Schema};
    MessageRecorder messages;
    NavigationRecorder navigation;
    DesktopRecorder desktop; // the envelope is recorded, not handed to a word processor
    std::unique_ptr<TdmPrint> print;
    TdmTcpClient *partner = nullptr; // the partner client, when a test makes one
    std::unique_ptr<TfLivraisons> window;
    QList<qint64> printedOrders; // S_ID of the print module's orders when a report was shown
    QStringList reports;         // first text object of each shown report
    const QDate today = QDate::currentDate();

    static constexpr const char *Express = "L'Express d'Oc";

    BoardFixture()
    {
        QLocale::setDefault(platform::frenchLocale()); // as the program does at start
        initAppPaths(App());
        App().aID_Sites = 1;
        App().aLogin = QStringLiteral("Amélie");
        App().aPrint = 0;
        addCarriers();
        addOrders();
        print = std::make_unique<TdmPrint>(&db.db(), nullptr);
        navigation.onReport = [this](platform::report::Report &) { recordPrint(); };
    }
    ~BoardFixture()
    {
        window.reset();
        QLocale::setDefault(QLocale::system());
    }

    // What the board works with: the test database and print module, the program's run-time values.
    WorkContext context() { return WorkContext{.database = &db.db(), .print = print.get(), .partner = partner}; }

    TfLivraisons &open()
    {
        window = std::make_unique<TfLivraisons>(context());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("board not exposed");
        return *window;
    }

    QDateTime day(int offset, int hour = 9) const { return QDateTime(today.addDays(offset), QTime(hour, 0)); }

    void carrier(int id, const QString &name, const QString &favori, const QString &telephone)
    {
        insertRow(db, "ENTREPRISES", {{"ID", id}, {"NOM", name}, {"FAVORI", favori}, {"TELEPHONE", telephone}});
        insertRow(db, "ENTREPRISES_CATEGORIES",
                  {{"ID_ENTREPRISES", id},
                   {"ID_COURANT", QString("Tra%1").arg(id, 10, 10, QChar('0'))},
                   {"CATEGORIES", "Transporteurs"}});
    }

    void addCarriers()
    {
        carrier(18, "Alpha", "oui", "04 72 00 00 18");
        carrier(19, Express, "oui", "05 61 00 00 19");
        carrier(20, "Zeta", "non", "01 00 00 00 20");
        carrier(21, QStringLiteral("Enlèvement"), "oui", "");
    }

    void order(int id, const QString &carrier, const QString &status, const QDateTime &created,
               const QVariantMap &more = {}, int site = 1)
    {
        OrderRow row(id, site, carrier, status, created);
        row.more = more;
        row.more.insert("L_TYPE", row.more.value("L_TYPE", "CLIENTS"));
        row.more.insert("L_NOM", row.more.value("L_NOM", QString("Destinataire %1").arg(id)));
        row.more.insert("R_NOM", row.more.value("R_NOM", QString("Expéditeur %1").arg(id)));
        if (more.contains("S_DATE_LIVRAISON"))
            row.delivered = more.value("S_DATE_LIVRAISON").toDateTime();
        row.more.remove("S_DATE_LIVRAISON");
        row.insert(db);
    }

    void addOrders()
    {
        order(101, "Alpha", "Prête", day(-2), {{"R_NOM", "Carrières du Jura"}});
        order(102, Express, "Prête", day(-1), {{"R_NOM", "Aciéries Bernard"}});
        order(103, "Alpha", "Commandée", day(-3),
              {{"R_NOM", "Bois Morel"}, {"L_TYPE", "SITES"}, {"S_DATE_ENLEVEMENT", day(-2, 10)}});
        order(104, "Alpha", "Ramassée", day(-4), {{"S_DATE_ENLEVEMENT", day(-1)}});
        order(105, "Alpha", "Livrée", day(0, 9), {{"S_DATE_LIVRAISON", day(0, 14)}});
        order(106, "Alpha", "R_Livrée", day(0, 8), {{"S_DATE_LIVRAISON", day(0, 15)}});
        order(107, QStringLiteral("Enlèvement"), "Prête", day(0));
        order(108, "Alpha", "Prête", day(0), {}, 2);
        order(109, "Alpha", "TCPok", day(0, 7), {{"S_ID_PARTENAIRE", 880109}});
        order(110, Express, "R_Cdée", day(-5));
        order(111, "Alpha", "R_Rssée", day(-6));
    }

    void recordPrint()
    {
        TcdsLivraisons2013 *orders = print->cdsLivraisons20131;
        printedOrders.clear();
        for (int row = 0; row < orders->recordCount(); ++row)
            printedOrders << orders->valueAt(row, orders->field("S_ID").index()).toLongLong();
    }

    // ---- What the board shows ----

    QList<qint64> listed() const
    {
        QList<qint64> ids;
        TcdsLivraisons2012 *list = window->cdsLivraisons1;
        if (!list->isActive())
            return ids;
        for (int row = 0; row < list->recordCount(); ++row)
            ids << list->valueAt(row, list->field("S_ID").index()).toLongLong();
        return ids;
    }

    QString status(int id)
    {
        return db.scalar(QString("select S_SUIVI from LIVRAISONS0 where S_ID = %1").arg(id)).toString();
    }
    QVariant column(int id, const char *name)
    {
        return db.scalar(QString("select %1 from LIVRAISONS0 where S_ID = %2").arg(name).arg(id));
    }

    // ---- What a user does ----

    void chooseCarrier(const QString &name)
    {
        const int index = window->cbTransporteur->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        window->cbTransporteur->setCurrentIndex(index);
    }

    // Clicks the order's line on the compact page, which makes it current.
    void selectOrder(int id)
    {
        window->PageControl1->setCurrentWidget(window->DBGrid2);
        const int row = listed().indexOf(id);
        QVERIFY2(row >= 0, qPrintable(QString("order %1 not listed").arg(id)));
        platform::DataGrid *grid = window->DBGrid2;
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(window->cdsLivraisons1->field("S_ID").asInt64(), qint64(id));
    }

    QAction *menuItem(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        qWarning("no menu item %s", qPrintable(text));
        return nullptr;
    }

    // Opens the print menu as the button does and picks an item.
    void printItem(const QString &text)
    {
        QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
        QAction *action = menuItem(window->ppImprimer, text);
        QVERIFY(action && action->isVisible());
        window->ppImprimer->hide();
        action->trigger();
    }

    QStringList visiblePrintItems()
    {
        QStringList texts;
        for (QAction *action : window->ppImprimer->actions())
            if (action->isVisible())
                texts << action->text();
        return texts;
    }
};
