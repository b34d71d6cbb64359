#pragma once

#include "../OrdersBoardFixture.h"

#include "deliveries/tcp/TdmTcpClient.h"
#include "deliveries/ui/TfLivraisons.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DataGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTest>
#include <memory>

// A board on a small database of site 1: three favourite carriers (one with a quote in its name), a carrier that
// is no favourite, the collection pseudo-carrier, and orders in every status group. Dates are relative to today
// because the board's period starts on today.
struct BoardFixture : OrdersBoardFixture {
    TdmTcpClient *partner = nullptr; // the partner client, when a test makes one
    std::unique_ptr<TfLivraisons> window;
    QStringList reports;         // first text object of each shown report

    BoardFixture()
    {
        addCarriers();
        addOrders();
        startPrint([this] { recordPrint(); });
    }
    ~BoardFixture() { window.reset(); }

    // one for the windows of a test, as the program has one for its windows
    std::shared_ptr<LivraisonsEvents> orderEvents = std::make_shared<LivraisonsEvents>();

    // What the board works with: the test database and print module, the program's run-time values.
    WorkContext context()
    {
        return WorkContext{.database = &db.db(),
                           .values = &values,
                           .print = print.get(),
                           .partner = partner,
                           .orderEvents = orderEvents};
    }

    TfLivraisons &open()
    {
        window = std::make_unique<TfLivraisons>(context());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("board not exposed");
        return *window;
    }

    void carrier(int id, const QString &name, const QString &favori, const QString &telephone)
    {
        addCarrier(id, {{"NOM", name}, {"FAVORI", favori}, {"TELEPHONE", telephone}});
    }

    void addCarriers()
    {
        carrier(18, "Alpha", "oui", "04 72 00 00 18");
        carrier(19, Express, "oui", "05 61 00 00 19");
        carrier(20, "Zeta", "non", "01 00 00 00 20");
        carrier(21, QStringLiteral("Enlèvement"), "oui", "");
    }

    // The board's orders go to clients unless said otherwise.
    void order(int id, const QString &carrier, const QString &status, const QDateTime &created,
               QVariantMap more = {}, int site = 1)
    {
        more.insert("L_TYPE", more.value("L_TYPE", "CLIENTS"));
        OrdersBoardFixture::order(id, carrier, status, created, more, site);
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

    // ---- What the board shows ----

    QList<qint64> listed() const { return ids(*window->cdsLivraisons1); }

    // ---- What a user does ----

    void chooseCarrier(const QString &name)
    {
        const int index = window->control<QComboBox>("cbTransporteur")->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        window->control<QComboBox>("cbTransporteur")->setCurrentIndex(index);
    }

    // Clicks the order's line on the compact page, which makes it current.
    void selectOrder(int id)
    {
        window->control<QTabWidget>("PageControl1")->setCurrentWidget(window->control<platform::DataGrid>("DBGrid2"));
        const int row = listed().indexOf(id);
        QVERIFY2(row >= 0, qPrintable(QString("order %1 not listed").arg(id)));
        platform::DataGrid *grid = window->control<platform::DataGrid>("DBGrid2");
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(window->cdsLivraisons1->field("S_ID").asInt64(), qint64(id));
    }

    // Opens the print menu as the button does and picks an item.
    void printItem(const QString &text)
    {
        QTest::mouseClick(window->control<QPushButton>("SpeedButton1"), Qt::LeftButton);
        QAction *action = menuItem(window->control<QMenu>("ppImprimer"), text);
        QVERIFY(action && action->isVisible());
        window->control<QMenu>("ppImprimer")->hide();
        action->trigger();
    }

    QStringList visiblePrintItems()
    {
        QStringList texts;
        for (QAction *action : window->control<QMenu>("ppImprimer")->actions())
            if (action->isVisible())
                texts << action->text();
        return texts;
    }
};
