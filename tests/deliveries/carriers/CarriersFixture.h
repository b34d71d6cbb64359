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
#include "deliveries/ui/TfLivraisonsTransporteurs.h"
#include "platform/dataware/DataGrid.h"
#include "platform/desktop/Desktop.h"
#include "platform/report/Report.h"
#include "printing/TdmPrint.h"
#include "reference/TCDSEntreprises.h"
#include "session/AppValues.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>

using IdList = QList<qint64>;

// The board by carrier on a small database of site 1: carriers "Alpha" and "Alpes Fret" (both found by "Alp"),
// "L'Express d'Oc", "Zeta" (no favourite), the collection pseudo-carrier, and orders of every status group.
// Dates are relative to today because the period starts on today.
struct CarriersFixture {
    TempUserFolder home;
    TestDatabase db{TestDatabase::Schema};
    MessageRecorder messages;
    NavigationRecorder navigation;
    DesktopRecorder desktop; // the envelope is recorded, not handed to a word processor
    std::unique_ptr<TdmPrint> print;
    std::unique_ptr<TfLivraisonsTransporteurs> window;
    QList<qint64> printedOrders; // S_ID of the print module's orders when a report was shown
    QString printedCarrier;      // NOM of the print module's carrier when a report was shown
    const QDate today = QDate::currentDate();

    static constexpr const char *Express = "L'Express d'Oc";

    CarriersFixture()
    {
        QLocale::setDefault(platform::frenchLocale()); // as the program does at start
        initAppPaths(App());
        App().aID_Sites = 1;
        App().aLogin = QStringLiteral("Amélie");
        App().aPrint = 0;
        carrier(18, "Alpha", "oui");
        carrier(22, "Alpes Fret", "oui");
        carrier(19, Express, "oui");
        carrier(20, "Zeta", "non");
        carrier(21, QStringLiteral("Enlèvement"), "oui");
        addOrders();
        print = std::make_unique<TdmPrint>(&db.db(), nullptr);
        navigation.onReport = [this](platform::report::Report &) { recordPrint(); };
    }
    ~CarriersFixture()
    {
        window.reset();
        QLocale::setDefault(QLocale::system());
    }

    WorkContext context() { return WorkContext{.database = &db.db(), .print = print.get()}; }

    TfLivraisonsTransporteurs &open(const QVariantMap &args = {})
    {
        window = std::make_unique<TfLivraisonsTransporteurs>(context(), args);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
        QCoreApplication::processEvents();
        return *window;
    }

    QDateTime day(int offset, int hour = 9) const { return QDateTime(today.addDays(offset), QTime(hour, 0)); }

    void carrier(int id, const QString &name, const QString &favori)
    {
        insertRow(db, "ENTREPRISES",
                  {{"ID", id}, {"NOM", name}, {"FAVORI", favori}, {"VILLE", "Lyon"}, {"CODE_POSTAL", "69001"}});
        insertRow(db, "ENTREPRISES_CATEGORIES",
                  {{"ID_ENTREPRISES", id},
                   {"ID_COURANT", QString("Tra%1").arg(id, 10, 10, QChar('0'))},
                   {"CATEGORIES", "Transporteurs"}});
    }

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

    void addOrders()
    {
        order(101, "Alpha", "Prête", day(-2), {{"R_NOM", "Carrières du Jura"}});
        order(102, Express, "Prête", day(-1), {{"R_NOM", "Aciéries Bernard"}});
        order(103, "Alpha", "Commandée", day(-3), {{"R_NOM", "Bois Morel"}, {"S_DATE_ENLEVEMENT", day(-2, 10)}});
        order(104, "Alpha", "Ramassée", day(-4), {{"S_DATE_ENLEVEMENT", day(-1)}});
        order(105, "Alpha", "Livrée", day(0, 9), {{"S_DATE_LIVRAISON", day(0, 14)}});
        order(106, "Alpha", "R_Livrée", day(0, 8), {{"S_DATE_LIVRAISON", day(0, 15)}});
        order(107, QStringLiteral("Enlèvement"), "Prête", day(0));
        order(108, "Alpha", "Prête", day(0), {}, 2);
        order(110, Express, "R_Cdée", day(-5));
        order(111, "Alpha", "R_Rssée", day(-6));
        order(112, "Zeta", "CdeTCP", day(-1), {{"C_COMMENTAIRE", "Ordre TCP : 880112"}});
        order(113, "Zeta", "Livrée", day(0, 7), {{"S_DATE_LIVRAISON", day(0, 16)}, {"S_FACTURE_NUM", 41}});
        order(114, "Alpes Fret", "Prête", day(-1));
    }

    void recordPrint()
    {
        TcdsLivraisons2013 *orders = print->cdsLivraisons20131;
        printedOrders.clear();
        for (int row = 0; row < orders->recordCount(); ++row)
            printedOrders << orders->valueAt(row, orders->field("S_ID").index()).toLongLong();
        printedCarrier = print->cdsTransporteurs->isEmpty() || !print->cdsTransporteurs->findField("NOM")
                             ? QString()
                             : print->cdsTransporteurs->field("NOM").asString();
    }

    // ---- What the window shows ----

    QList<qint64> listed() const
    {
        QList<qint64> ids;
        TcdsLivraisons2012 *list = window->cdsLivraisons;
        if (!list->isActive())
            return ids;
        for (int row = 0; row < list->recordCount(); ++row)
            ids << list->valueAt(row, list->field("S_ID").index()).toLongLong();
        return ids;
    }
    QList<qint64> listedSorted() const
    {
        QList<qint64> ids = listed();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QStringList carriersListed() const
    {
        QStringList names;
        TCDSEntreprises *carriers = window->CDSTransporteur;
        for (int row = 0; row < carriers->recordCount(); ++row)
            names << carriers->valueAt(row, carriers->field("NOM").index()).toString();
        return names;
    }

    QVariant column(qint64 id, const char *name)
    {
        return db.scalar(QString("select %1 from LIVRAISONS0 where S_ID = %2").arg(name).arg(id));
    }
    QString status(qint64 id) { return column(id, "S_SUIVI").toString(); }

    // ---- What a user does ----

    // Types into the search box and lets the delayed search run.
    void search(const QString &text)
    {
        QLineEdit *box = window->eNomRecherche;
        box->clear();
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        QTRY_VERIFY_WITH_TIMEOUT(!window->tTransChange->isActive(), 3000);
        QCoreApplication::processEvents();
    }

    // Clicks the carrier's line in the carrier list.
    void clickCarrier(const QString &name)
    {
        const int row = carriersListed().indexOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        platform::DataGrid *grid = window->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    }

    void chooseFiltre(TfLivraisonsTransporteurs::Filtre filtre)
    {
        QTest::mouseClick(window->filtreButton(filtre), Qt::LeftButton);
    }

    // Clicks the order's line on the simple view, which makes it current.
    void selectOrder(qint64 id)
    {
        window->PageControl1->setCurrentWidget(window->tsSimple);
        const int row = listed().indexOf(id);
        QVERIFY2(row >= 0, qPrintable(QString("order %1 not listed").arg(id)));
        platform::DataGrid *grid = window->dbgrdLivraisons;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
        QCOMPARE(window->cdsLivraisons->field("S_ID").asInt64(), id);
    }

    // A double click on the order's line: press, release, double click, release, as the window system sends
    // them (QTest's own double click does not reach this grid's viewport here).
    void doubleClickOrder(qint64 id)
    {
        window->PageControl1->setCurrentWidget(window->tsSimple);
        platform::DataGrid *grid = window->dbgrdLivraisons;
        const QPoint at = grid->visualRect(grid->model()->index(listed().indexOf(id), 1)).center();
        const QPoint global = grid->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, {});
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    static QAction *menuItem(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
        qWarning("no menu item %s", qPrintable(text));
        return nullptr;
    }

    void suivi(const QString &status)
    {
        QAction *action = menuItem(window->mSuivi, status);
        QVERIFY(action);
        action->trigger();
    }

    void printItem(const QString &text)
    {
        QTest::mouseClick(window->bPrint, Qt::LeftButton);
        QVERIFY(window->ppPrint->isVisible());
        QAction *action = menuItem(window->ppPrint, text);
        QVERIFY(action);
        window->ppPrint->hide();
        action->trigger();
    }
};
