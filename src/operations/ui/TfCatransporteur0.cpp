/*
 * Shows per-carrier statistics for a chosen year or month, as a read-only grid over cds1 and a pie
 * chart, and prints both as a report. The choices cascade. FillYears loads the years, FillMonths
 * loads the chosen year's months behind a "Tous" entry, and Compute fetches the rows, refills cds1
 * and redraws the chart. While a list is rebuilt, filling_ keeps its row-change signal from
 * starting the next step, so each step runs once, called explicitly at the end of the step before.
 * The chart and the print both read cds1 by row index, so they show the same rows as the grid.
 */
#include "operations/ui/TfCatransporteur0.h"

#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridMenu.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/RecordSetSource.h"
#include "platform/report/Report.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QListWidget>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

// Registers the window under "stats-transporteurs" with single set. Its factory ignores the
// arguments map.
CADRELLE_WINDOW(stats_transporteurs, {.id = "stats-transporteurs",
                                      .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                          return new TfCatransporteur0(context);
                                      },
                                      .single = true})

namespace
{

const QString kTous = QStringLiteral("Tous");

// The value of a row's slice: the quotes or real costs cut to whole units, or the weight.
qreal sliceValue(const platform::RecordSet &set, int row, operations::MesureStats mesure)
{
    // The column read is the one ChampMesure gives for the measure, so the slices follow the radio
    // button that is checked.
    const QVariant value = set.valueAt(row, set.field(operations::ChampMesure(mesure)).index());
    if (mesure == operations::MesureStats::Poids)
        return qreal(value.toLongLong());
    return qreal(value.value<platform::Currency>().raw() / platform::Currency::Scale);
}

// The pie of the statistics rows: one slice per carrier, labelled with its name; the labels of the small slices
// are left to the legend so that the names stay readable.
// With a legend (the printed page has room for it), the carriers of the small slices are named there too.
QChart *makeChart(platform::RecordSet &set, operations::MesureStats mesure, const QString &title, bool legend)
{
    auto *chart = new QChart;
    // The title is escaped as HTML before its newline becomes <br>. A carrier or month text
    // holding < or & therefore shows as plain text, and chartTitle's "\n par ..." part becomes a
    // second title line.
    chart->setTitle(QString(title).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(10);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setVisible(legend);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setAnimationOptions(QChart::NoAnimation);
    auto *series = new QPieSeries;
    qreal total = 0;
    // read by row: the cursor, which the grid follows, stays where it is
    const int name = set.field(QStringLiteral("NOM")).index();
    for (int row = 0; row < set.rowCount(); ++row) {
        // Negative values count as zero, so they neither lower the total nor draw a slice.
        const qreal value = qMax<qreal>(sliceValue(set, row, mesure), 0);
        series->append(set.valueAt(row, name).toString(), value);
        total += value;
    }
    // distinct colours, so that neighbouring carriers stand apart
    static const QColor colours[] = {QColor(0x1f77b4), QColor(0xff7f0e), QColor(0x2ca02c), QColor(0xd62728),
                                     QColor(0x9467bd), QColor(0x8c564b), QColor(0xe377c2), QColor(0x7f7f7f),
                                     QColor(0xbcbd22), QColor(0x17becf), QColor(0xaec7e8), QColor(0xffbb78)};
    int colour = 0;
    for (QPieSlice *slice : series->slices()) {
        // The index wraps over the twelve colours, so the 13th carrier takes the first colour
        // again.
        slice->setColor(colours[colour++ % std::size(colours)]);
        slice->setBorderColor(Qt::white);
        // A label shows only for a share of 3% or more. With a total of 1000, a slice of 30 is
        // labelled and a slice of 25 is not. A zero total hides every label and avoids a division
        // by zero.
        slice->setLabelVisible(total > 0 && slice->value() / total >= 0.03);
        slice->setLabelArmLengthFactor(0.1);
        QFont font = slice->labelFont();
        font.setPointSizeF(legend ? 9 : 8);
        slice->setLabelFont(font);
    }
    // The printed chart, which has a legend on the right, gets the bigger pie (0.62). The
    // on-screen chart gets 0.44, leaving room around it for the outside labels.
    series->setPieSize(legend ? 0.62 : 0.44);
    chart->addSeries(series);
    int index = 0;
    // The markers come in slice order, so index pairs each marker with its slice. Carriers whose
    // value is zero get no legend entry.
    for (QLegendMarker *marker : chart->legend()->markers(series))
        marker->setVisible(series->slices().at(index++)->value() > 0);
    return chart;
}

} // namespace

// cds1 is prepared, opened and registered before buildControls binds the grid to it. FillYears
// then runs the whole cascade once, so the window opens on the first year with "Tous" selected.
TfCatransporteur0::TfCatransporteur0(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), cds1(named(new platform::RecordSet(this), "cds1"))
{
    setObjectName(QStringLiteral("TfCatransporteur0"));
    setWindowTitle(QStringLiteral("CA Transporteur 2015"));
    operations::PreparerStats(*cds1);
    cds1->open();
    addStore(cds1, PendingEdit::Cancel);
    buildControls();
    resize(1100, 680);
    FillYears();
}

void TfCatransporteur0::buildControls()
{
    bImprimer = named(new QPushButton(QStringLiteral("Imprimer")), "bImprimer");
    rbDevis = named(new QRadioButton(QStringLiteral("Devis")), "rbDevis");
    rbFactures = named(new QRadioButton(QStringLiteral("Factures")), "rbFactures");
    rbPoids = named(new QRadioButton(QStringLiteral("Poids")), "rbPoids");
    // Checking "Devis" at start matches what mesure() returns when no other button is checked.
    rbDevis->setChecked(true);
    cbTous = named(new QCheckBox(QStringLiteral("Tous")), "cbTous");
    cbTous->setChecked(true);
    lbAnnee = named(new QListWidget, "lbAnnee");
    lbMois = named(new QListWidget, "lbMois");
    for (QListWidget *list : {lbAnnee, lbMois})
        list->setMaximumWidth(130);

    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setColumns({{"NOM", "Transporteur", 160},
                         {"NBPALCOL", "Pal/Colis", 58},
                         {"NBLIV", "Livraisons", 64},
                         {"POIDS", "Poids", 58},
                         {"CA_DEVIS", "Devis", 58},
                         {"CA_FACTURE", "Facture", 58}});
    bind(DBGrid1, cds1);
    platform::AddExcelExport(DBGrid1, QStringLiteral("stats_transporteurs.xlsx"));

    Chart1 = named(new QChartView, "Chart1");
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setMinimumSize(340, 300);

    auto *measures = new QGroupBox(QStringLiteral("Classement"));
    auto *m = new QVBoxLayout(measures);
    for (QRadioButton *rb : {rbDevis, rbFactures, rbPoids})
        m->addWidget(rb);

    auto *side = new QVBoxLayout;
    side->addWidget(bImprimer);
    side->addWidget(measures);
    side->addWidget(cbTous);
    side->addWidget(new QLabel(QStringLiteral("Année :")));
    side->addWidget(lbAnnee, 1);
    side->addWidget(new QLabel(QStringLiteral("Mois :")));
    side->addWidget(lbMois, 2);

    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(DBGrid1);
    split->addWidget(Chart1);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 5);
    split->setStretchFactor(1, 4);
    split->setSizes({490, 380});
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(split, 1);

    // Each control restarts the cascade at its own level. The checkbox starts again from the
    // years, a measure from the months, the year list from the months, and the month list reruns
    // only the computation.
    connect(cbTous, &QCheckBox::clicked, this, [this] { FillYears(); });
    for (QRadioButton *rb : {rbDevis, rbFactures, rbPoids})
        connect(rb, &QRadioButton::clicked, this, [this] { FillMonths(); });
    // Row changes raised by clear(), addItem() and setCurrentRow() inside the fill methods are
    // ignored through filling_. The fill method then calls the next step itself once its list is
    // complete.
    connect(lbAnnee, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            FillMonths();
    });
    connect(lbMois, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            Compute();
    });
    connect(bImprimer, &QPushButton::clicked, this, [this] { ImprimerClick(); });
}

operations::MesureStats TfCatransporteur0::mesure() const
{
    if (rbFactures->isChecked())
        return operations::MesureStats::Factures;
    if (rbPoids->isChecked())
        return operations::MesureStats::Poids;
    return operations::MesureStats::Devis;
}

int TfCatransporteur0::annee() const
{
    // With no year in the list this returns 0. FillMonths then shows only "Tous", and Compute
    // leaves the grid and chart empty.
    return lbAnnee->currentItem() ? lbAnnee->currentItem()->text().toInt() : 0;
}

int TfCatransporteur0::mois() const
{
    return lbMois->currentItem() ? operations::NumeroMois(lbMois->currentItem()->text()) : 0;
}

QString TfCatransporteur0::chartTitle() const
{
    const QString year = QString::number(annee());
    // A month is named in the title only when a month other than "Tous" is chosen. The second
    // line, added below, names the measure.
    QString title = mois() > 0 ? QStringLiteral("Statistiques Transport du mois de ") + lbMois->currentItem()->text() +
                                     QStringLiteral(" pour l'année ") + year
                               : QStringLiteral("Statistiques Transport pour l'année ") + year;
    switch (mesure()) {
    case operations::MesureStats::Devis:
        return title + QStringLiteral("\n par Devis");
    case operations::MesureStats::Factures:
        return title + QStringLiteral("\n par Factures");
    case operations::MesureStats::Poids:
        return title + QStringLiteral("\n par Poids");
    }
    return title;
}

void TfCatransporteur0::FillYears()
{
    filling_ = true;
    lbAnnee->clear();
    platform::runDataAction([this] {
        for (int year : operations::AnneesStats(context().db()))
            lbAnnee->addItem(QString::number(year));
    });
    // Selecting row 0 while filling_ is still set does not start FillMonths, which runs once at
    // the end instead.
    if (lbAnnee->count() > 0)
        lbAnnee->setCurrentRow(0);
    filling_ = false;
    FillMonths();
}

void TfCatransporteur0::FillMonths()
{
    filling_ = true;
    lbMois->clear();
    lbMois->addItem(kTous);
    if (annee() > 0)
        platform::runDataAction([this] {
            for (int month : operations::MoisStats(context().db(), annee()))
                lbMois->addItem(operations::NomMois(month));
        });
    // "Tous" is always row 0, so every new year or measure starts on the whole year.
    lbMois->setCurrentRow(0);
    filling_ = false;
    Compute();
}

void TfCatransporteur0::Compute()
{
    // rows stays empty when there is no year. FillStats is still called, so the grid and chart
    // empty out instead of keeping the last figures.
    QList<operations::LigneStats> rows;
    if (annee() > 0)
        platform::runDataAction([&] {
            rows = operations::StatsTransporteurs(context().db(), annee(), mois(), cbTous->isChecked(), mesure());
        });
    operations::FillStats(*cds1, rows, mesure());
    drawChart();
    // The chart reads rows by index, so the cursor moves to the first row only after the drawing,
    // and the grid shows that row.
    cds1->first();
}

void TfCatransporteur0::drawChart()
{
    setWindowTitle(QStringLiteral("année "));
    // QChartView releases the chart it held without deleting it. The old chart is therefore
    // deleted here, and only after the new one has replaced it in the view.
    QChart *previous = Chart1->chart();
    Chart1->setChart(makeChart(*cds1, mesure(), chartTitle(), false));
    delete previous;
}

void TfCatransporteur0::ImprimerClick()
{
    using namespace platform::report;
    try {
        Report report;
        report.title = QStringLiteral("Statistiques Transport");
        report.page = PageSetup::a4();
        const QSizeF picture(190, 120);
        // the chart drawn anew at the picture's size, so that its texts keep their size on paper
        const QImage chartImage = [&] {
            const QSize pixels(int(picture.width() * 6), int(picture.height() * 6));
            QGraphicsScene scene;
            QChart *chart = makeChart(*cds1, mesure(), chartTitle(), true);
            // The scene takes ownership of the chart and deletes it together with itself when the
            // lambda ends.
            scene.addItem(chart);
            chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(pixels) / 1.5));
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, QRectF(image.rect()), chart->geometry());
            return image;
        }();
        // The chart sits in the report title band, so it prints once, at the top of the first
        // page, with 4 units of space below it.
        Band &title = report.setBand(BandKind::ReportTitle, picture.height() + 4);
        title.addPicture(QRectF(QPointF(0, 0), picture)).setImage(chartImage);

        struct Column {
            const char *caption;
            const char *field;
            double left;
            double width;
        };
        // Each left edge is the sum of the widths before it (70, 92, 114, 140, 165). The columns
        // end at 190, the same width as the picture and the footer.
        const Column columns[] = {{"Transporteur", "NOM", 0, 70},  {"Pal/Colis", "NBPALCOL", 70, 22},
                                  {"Livraisons", "NBLIV", 92, 22}, {"Poids", "POIDS", 114, 26},
                                  {"Devis", "CA_DEVIS", 140, 25},  {"Facture", "CA_FACTURE", 165, 25}};
        Band &heads = report.setBand(BandKind::ColumnHeader, 7);
        DataBand &rows = report.addMasterBand(QStringLiteral("stats"), 6);
        for (const Column &c : columns) {
            // Only the carrier's name starts at 0. Every other column holds a number and is
            // right-aligned, header included.
            const bool number = c.left > 0;
            TextObject &head = heads.addText({c.left, 0, c.width, 6}, QString::fromUtf8(c.caption));
            head.setFont(QStringLiteral("DejaVu Sans"), 9, true);
            head.frame.sides = BottomSide;
            FieldObject &value =
                rows.addField({c.left, 0.5, c.width, 5}, QStringLiteral("stats"), QString::fromLatin1(c.field));
            value.setFont(QStringLiteral("DejaVu Sans"), 9);
            value.wordWrap = false;
            // Turning off wrapping and turning on auto-shrink keep each value on one line inside
            // its 5-unit-high cell.
            value.autoShrink = true;
            if (number) {
                head.setAlignment(Qt::AlignRight);
                value.setAlignment(Qt::AlignRight);
            }
        }
        Band &footer = report.setBand(BandKind::PageFooter, 7);
        footer.addText({0, 1, 190, 5}, QStringLiteral("page [Page]/[TotalPages]"))
            .setFont(QStringLiteral("DejaVu Sans"), 8)
            .setAlignment(Qt::AlignRight);

        // source lives on the stack, and the report is shown before this scope ends.
        RecordSetSource source(*cds1);
        report.setDataSource(QStringLiteral("stats"), &source);
        // The report walks the "stats" source, which reads cds1. The row the grid was on is saved
        // here and restored after the report is shown.
        const int keep = cds1->recNo();
        session::navigation().showReport(report, this);
        cds1->setRecNo(keep);
    } catch (const std::exception &e) {
        // Any error thrown while building or showing the report is reported as a warning instead
        // of leaving the method.
        platform::ShowWarning(QStringLiteral("erreur ") + platform::errorText(e));
    }
}
