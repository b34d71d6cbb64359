/*
 * A shared fixture for tests of the order window and the stage window on the demonstration
 * database. Its members are built in declaration order: a temporary user folder, the database, the
 * recorders and the run-time values. The constructor then sets the locale, paths, site 1 and
 * login, and builds the print module and price engine over the database. context() hands these to
 * each window by pointer, so a window must not outlive the fixture. openOrder and openStage return
 * windows the test owns. The static helpers type, fill and clickRow act on controls as a user
 * would, and the remaining helpers read rows back with plain SQL.
 */
#pragma once

#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "Screenshots.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"

#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/TcdsLivraisonsEtapes.h"
#include "deliveries/ui/CarrierPicker.h"
#include "deliveries/ui/FwEditAdresses.h"
#include "deliveries/ui/TfLivraisonsEdit2013.h"
#include "deliveries/ui/TfLivraisonsEditEtapes.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "reference/TCDSEntreprises.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesAdresses.h"
#include "platform/money/Currency.h"
#include "platform/desktop/Desktop.h"
#include "printing/TdmPrint.h"
#include "pricing/TdmCalculTrans.h"
#include "session/AppValues.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

// The demonstration database (its companies, carriers, grids, drivers and vehicles) with the program's run-time
// values of site 1, a print module and a price engine, and recorders for messages, navigation and the desktop.
struct EditFixture {
    TempUserFolder home;
    TestDatabase db{TestDatabase::Demo};
    MessageRecorder messages;
    NavigationRecorder navigation;
    DesktopRecorder desktop;
    AppValues values; // the program's run-time values, which the windows' contexts hold
    // Built in the constructor once the database exists. As members declared after it, they are
    // destroyed before it.
    std::unique_ptr<TdmPrint> print;
    std::unique_ptr<TdmCalculTrans> engine;

    EditFixture()
    {
        QLocale::setDefault(platform::frenchLocale());
        // initAppPaths fills the path values before site and login are set.
        initAppPaths(values);
        values.aID_Sites = 1;
        values.aLogin = QStringLiteral("Amélie");
        print = std::make_unique<TdmPrint>(&db.db(), nullptr);
        engine = std::make_unique<TdmCalculTrans>(&db.db());
    }
    // Only restores the locale; the members are then destroyed in reverse declaration order,
    // windows' helpers first.
    ~EditFixture() { QLocale::setDefault(QLocale::system()); }

    // one for the windows of a test, as the program has one for its windows
    std::shared_ptr<LivraisonsEvents> orderEvents = std::make_shared<LivraisonsEvents>();
    WorkContext context()
    {
        // Every window of a test shares this fixture's database, values, print module, engine and
        // the same orderEvents object.
        return WorkContext{.database = &db.db(),
                           .values = &values,
                           .print = print.get(),
                           .prices = engine.get(),
                           .orderEvents = orderEvents};
    }

    std::unique_ptr<TfLivraisonsEdit2013> openOrder(qint64 sId = 0)
    {
        QVariantMap args;
        // With sId 0 or less no S_ID argument is passed, and the window opens a new order.
        if (sId > 0)
            args.insert("S_ID", sId);
        auto w = std::make_unique<TfLivraisonsEdit2013>(context(), args);
        // With delete-on-close off, closing the window does not delete it, so the unique_ptr stays
        // its only owner.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1024, 740);
        w->show();
        // A window that is not exposed only produces a warning; the test goes on with it.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("order window not exposed");
        return w;
    }

    std::unique_ptr<TfLivraisonsEditEtapes> openStage(qint64 sId, qint64 id)
    {
        // A stage window needs both the order's S_ID and the stage's ID.
        auto w = std::make_unique<TfLivraisonsEditEtapes>(context(), QVariantMap{{"S_ID", sId}, {"ID", id}});
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1024, 560);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("stage window not exposed");
        return w;
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        // Clears and types without leaving the edit, unlike fill, which ends with Tab.
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Types into a data-aware edit of the window and leaves it, as a user does.
    template <typename W> static void fill(W &w, const QString &fieldName, const QString &text)
    {
        // A data-aware edit is found by "db" followed by the field name, for example "dbC_POIDS".
        auto *edit = w.template findChild<QLineEdit *>("db" + fieldName);
        // QVERIFY2 here returns from fill only, not from the test that called it.
        QVERIFY2(edit, qPrintable(fieldName));
        edit->setFocus();
        // selectAll makes the typed text replace the field's value instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    static void clickRow(platform::DataGrid *grid, int row, bool twice = false)
    {
        // Clicks the centre of the row's first cell; with twice set, a double click follows the
        // single click.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Chooses the carrier of the search text in the order window (the first listed).
    void chooseCarrier(TfLivraisonsEdit2013 &w, const QString &search)
    {
        type(w.control<QLineEdit>("eNomTransportRecherche"), search);
        // Rechercher is called directly, so the carrier list is filled without waiting for the
        // window to search by itself.
        w.control<CarrierPicker>("carriers")->Rechercher();
        // On an empty result the failure shows the search text and every recorded message.
        QVERIFY2(!w.control<CarrierPicker>("carriers")->CDSTransporteur->isEmpty(),
                 qPrintable(search + " " + messages.texts.join("|")));
        clickRow(w.control<platform::DataGrid>("dbgTransporteurs"), 0);
    }

    // A saved, non-invoiced order of site 1 with a carrier.
    qint64 plainOrder()
    {
        // The lowest S_ID of site 1 that has a carrier, is not invoiced and is not a pickup-only
        // order.
        return db.scalar("select min(S_ID) from LIVRAISONS0 where S_ID_SITE = 1 and T_ID > 0 and S_FACTURE_NUM is null "
                         "and T_NOM <> 'Enlèvement'")
            .toLongLong();
    }

    QVariant column(qint64 sId, const char *name)
    {
        // The column name and id are pasted into the query text, so only names written in the
        // tests are passed.
        return db.scalar(QString("select %1 from LIVRAISONS0 where S_ID = %2").arg(name).arg(sId));
    }
    int stagesOf(qint64 sId)
    {
        return db.scalar(QString("select count(*) from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = %1").arg(sId)).toInt();
    }
};
