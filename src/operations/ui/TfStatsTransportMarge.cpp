/*
 * Lists, for a period chosen with two date pickers (both starting today), the transports that
 * MargeTransports selects, in a read-only grid with navigation and an Excel export. The Calcul
 * button runs bCalculClick. It loads the orders into cdsLivraisons, which is set not to write back
 * to the base. It then asks CalculerMarge, a separate query over the same dates, for the totals
 * shown in the figures panel. The panel stays hidden until a calculation finds transports, and
 * each calculation ends by dropping the database connection.
 */
#include "operations/ui/TfStatsTransportMarge.h"

#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/ui/OrderListColumns.h"
#include "platform/Error.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/DateEdit.h"
#include "platform/dataware/GridMenu.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/recordset/RecordSet.h"
#include "session/ui/WindowRegistry.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Registered under the id "marge-transport" with single set; the parameter map is unused.
CADRELLE_WINDOW(marge_transport, {.id = "marge-transport",
                                  .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                      return new TfStatsTransportMarge(context);
                                  },
                                  .single = true})

TfStatsTransportMarge::TfStatsTransportMarge(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent),
      cdsLivraisons(store(new TcdsLivraisons2013(this), "cdsLivraisons", PendingEdit::Cancel))
{
    setObjectName(QStringLiteral("TfStatsTransportMarge"));
    setWindowTitle(QStringLiteral("Marges Transport"));
    cdsLivraisons->SetUpdateBase(false);

    const QDate today = QDate::currentDate();
    auto picker = [&](const char *name) {
        auto *edit = named(new platform::DateEdit(today), name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return edit;
    };
    dtpDebut = picker("dtpDebut");
    dtpFin = picker("dtpFin");
    bCalcul = named(new QPushButton(QStringLiteral("Calcul")), "bCalcul");
    bCalcul->setDefault(true);
    DBNavigator1 = editBar(cdsLivraisons, "DBNavigator1",
                           {platform::DataNavigator::First, platform::DataNavigator::Prior,
                            platform::DataNavigator::Next, platform::DataNavigator::Last});
    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setColumns(deliveries::OrderListColumns());
    bind(DBGrid1, cdsLivraisons);
    platform::AddExcelExport(DBGrid1, QStringLiteral("marges_transport.xlsx"));

    pChiffres = named(new QFrame, "pChiffres");
    pChiffres->setFrameShape(QFrame::StyledPanel);
    auto *figures = new QGridLayout(pChiffres);
    // Each figure is a caption in the given column and a bold, right-aligned value in the next
    // one. This gives two pairs of columns (0–1 and 2–3); column 2 is widened to at least 40 as a
    // gap, and column 4 stretches to push the figures left.
    auto figure = [&](const char *name, const QString &caption, int row, int column) {
        auto *value = named(new QLabel, name);
        QFont font = value->font();
        font.setBold(true);
        value->setFont(font);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        figures->addWidget(new QLabel(caption), row, column);
        figures->addWidget(value, row, column + 1);
        return value;
    };
    lTotPA = figure("lTotPA", QStringLiteral("Coût  facturé aux clients ="), 0, 0);
    lTotFact = figure("lTotFact", QStringLiteral("Coût réel payé ="), 1, 0);
    lMarge = figure("lMarge", QStringLiteral("Marge brute = "), 0, 2);
    lPourcentage = figure("lPourcentage", QStringLiteral("% Marge :"), 1, 2);
    figures->setColumnMinimumWidth(2, 40);
    figures->setColumnStretch(4, 1);
    pChiffres->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("du")));
    top->addWidget(dtpDebut);
    top->addWidget(new QLabel(QStringLiteral("au")));
    top->addWidget(dtpFin);
    top->addWidget(bCalcul);
    top->addStretch();
    top->addWidget(DBNavigator1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(pChiffres);
    connect(bCalcul, &QPushButton::clicked, this, [this] { bCalculClick(); });
    resize(1100, 600);
}

void TfStatsTransportMarge::bCalculClick()
{
    try {
        cdsLivraisons->SelectOrders(operations::MargeTransports(dtpDebut->date(), dtpFin->date()));
        // The creation date is formatted only when the loaded set has that field.
        if (platform::Field *created = cdsLivraisons->findField(QStringLiteral("S_DATE_CREATION")))
            created->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        cdsLivraisons->last();
        // With no transports, the stored figures are reset to their defaults and the panel is
        // hidden, so figures from an earlier period are not left showing.
        if (cdsLivraisons->isEmpty()) {
            marge = {};
            pChiffres->hide();
            return;
        }
        // The totals come from CalculerMarge over the same dates, not from the grid rows.
        marge = operations::CalculerMarge(context().db(), dtpDebut->date(), dtpFin->date());
        lTotPA->setText(marge.totPA.format(QStringLiteral("#,##0.00")));
        lTotFact->setText(marge.totFact.format(QStringLiteral("#,##0.00")));
        lMarge->setText(marge.marge().format(QStringLiteral("#,##0.00")));
        const auto percent = marge.pourcentage();
        // The percentage is optional; when it has no value, the label is cleared instead of
        // showing a number.
        lPourcentage->setText(percent ? percent->format(QStringLiteral("#,##0.00")) + QStringLiteral(" %") : QString());
        pChiffres->show();
    } catch (const std::exception &e) {
        // A failure shows a warning and leaves the labels and the panel as they were.
        platform::ShowWarning(QStringLiteral("Connexion impossible :") + platform::errorText(e));
    }
    // Runs after success, after an empty result, and after an error alike.
    if (context().database)
        context().database->setConnected(false);
}
