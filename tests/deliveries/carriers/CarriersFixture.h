#pragma once

#include "../OrdersBoardFixture.h"

#include "deliveries/ui/TfLivraisonsTransporteurs.h"
#include "platform/dataware/DataGrid.h"
#include "reference/TCDSEntreprises.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

using IdList = QList<qint64>;

// The board by carrier on a small database of site 1: carriers "Alpha" and "Alpes Fret" (both found by "Alp"),
// "L'Express d'Oc", "Zeta" (no favourite), the collection pseudo-carrier, and orders of every status group.
// Dates are relative to today because the period starts on today.
struct CarriersFixture : OrdersBoardFixture {
    std::unique_ptr<TfLivraisonsTransporteurs> window;
    QString printedCarrier; // NOM of the print module's carrier when a report was shown

    CarriersFixture()
    {
        carrier(18, "Alpha", "oui");
        carrier(22, "Alpes Fret", "oui");
        carrier(19, Express, "oui");
        carrier(20, "Zeta", "non");
        carrier(21, QStringLiteral("Enlèvement"), "oui");
        addOrders();
        startPrint([this] { recordPrint(); });
    }
    ~CarriersFixture() { window.reset(); }

    // one for the windows of a test, as the program has one for its windows
    std::shared_ptr<LivraisonsEvents> orderEvents = std::make_shared<LivraisonsEvents>();
    WorkContext context()
    {
        return WorkContext{
            .database = &db.db(), .values = &values, .print = print.get(), .orderEvents = orderEvents};
    }

    TfLivraisonsTransporteurs &open(const QVariantMap &args = {})
    {
        window = std::make_unique<TfLivraisonsTransporteurs>(context(), args);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("window not exposed");
        QCoreApplication::processEvents();
        return *window;
    }

    void carrier(int id, const QString &name, const QString &favori)
    {
        addCarrier(id, {{"NOM", name}, {"FAVORI", favori}, {"VILLE", "Lyon"}, {"CODE_POSTAL", "69001"}});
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
        OrdersBoardFixture::recordPrint();
        printedCarrier = print->cdsTransporteurs->isEmpty() || !print->cdsTransporteurs->findField("NOM")
                             ? QString()
                             : print->cdsTransporteurs->field("NOM").asString();
    }

    // ---- What the window shows ----

    QList<qint64> listed() const { return ids(*window->cdsLivraisons); }
    QList<qint64> listedSorted() const
    {
        QList<qint64> sorted = listed();
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    QStringList carriersListed() const
    {
        QStringList names;
        TCDSEntreprises *carriers = window->CDSTransporteur;
        for (int row = 0; row < carriers->recordCount(); ++row)
            names << carriers->valueAt(row, carriers->field("NOM").index()).toString();
        return names;
    }

    // ---- What a user does ----

    // Types into the search box and lets the delayed search run.
    void search(const QString &text)
    {
        QLineEdit *box = window->control<QLineEdit>("eNomRecherche");
        box->clear();
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        QTRY_VERIFY_WITH_TIMEOUT(!window->control<QTimer>("tTransChange")->isActive(), 3000);
        QCoreApplication::processEvents();
    }

    // Clicks the carrier's line in the carrier list.
    void clickCarrier(const QString &name)
    {
        const int row = carriersListed().indexOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        platform::DataGrid *grid = window->control<platform::DataGrid>("DBGrid1");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    }

    void chooseFiltre(TfLivraisonsTransporteurs::Filtre filtre)
    {
        QTest::mouseClick(window->control<QButtonGroup>("filtres")->button(filtre), Qt::LeftButton);
    }

    // Clicks the order's line on the simple view, which makes it current.
    void selectOrder(qint64 id)
    {
        window->control<QTabWidget>("PageControl1")->setCurrentWidget(window->control<QWidget>("tsSimple"));
        const int row = listed().indexOf(id);
        QVERIFY2(row >= 0, qPrintable(QString("order %1 not listed").arg(id)));
        platform::DataGrid *grid = window->control<platform::DataGrid>("dbgrdLivraisons");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
        QCOMPARE(window->cdsLivraisons->field("S_ID").asInt64(), id);
    }

    // A double click on the order's line: press, release, double click, release, as the window system sends
    // them (QTest's own double click does not reach this grid's viewport here).
    void doubleClickOrder(qint64 id)
    {
        window->control<QTabWidget>("PageControl1")->setCurrentWidget(window->control<QWidget>("tsSimple"));
        platform::DataGrid *grid = window->control<platform::DataGrid>("dbgrdLivraisons");
        const QPoint at = grid->visualRect(grid->model()->index(listed().indexOf(id), 1)).center();
        const QPoint global = grid->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, global, Qt::LeftButton, held, {});
            QApplication::sendEvent(grid->viewport(), &event);
        }
    }

    void suivi(const QString &status)
    {
        QAction *action = menuItem(window->control<QMenu>("mSuivi"), status);
        QVERIFY(action);
        action->trigger();
    }

    void printItem(const QString &text)
    {
        QTest::mouseClick(window->control<QPushButton>("bPrint"), Qt::LeftButton);
        QVERIFY(window->control<QMenu>("ppPrint")->isVisible());
        QAction *action = menuItem(window->control<QMenu>("ppPrint"), text);
        QVERIFY(action);
        window->control<QMenu>("ppPrint")->hide();
        action->trigger();
    }
};
