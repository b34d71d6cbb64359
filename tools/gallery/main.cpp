// cadrelle-gallery: every in-house control on a small record set, for screenshots and manual checks.
//   cadrelle-gallery [--style NAME] [--page N] [--shot FILE.png]
// NAME: a visual style of the program ("Emerald Light Slate", "Obsidian", "Windows"...).
#include "GalleryData.h"
#include "db/DataFunctions.h"
#include "platform/widgets/TFloatingPanel.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TKysDateTimePicker.h"
#include "platform/widgets/TTimeLine.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/ui/MessageDialogs.h"
#include "platform/desktop/ui/Styles.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>

using namespace platform;

namespace
{

// Builds the first tab: a navigator above a grid, and a record form below. All three take the same
// record set.
QWidget *gridPage(RecordSet *set)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *nav = new DataNavigator(page);
    nav->setObjectName("DBNavigator1");
    nav->setDataSource(set);
    auto *top = new QHBoxLayout;
    top->addWidget(nav);
    top->addStretch(1);
    layout->addLayout(top);

    auto *grid = new DataGrid(page);
    grid->setObjectName("DBGrid1");
    // The quote column gets its own background colour.
    DataColumn devis("C_PRIX_CONVENU", "Devis", 90);
    devis.color = QColor("#fff4d6");
    DataColumn role("ROLE", QString::fromUtf8("Rôle"), 90);
    // The role column offers a pick list of the three roles used in the demo data.
    role.pickList = QStringList{"admin", "manager", "SuperUser"};
    role.alignment = Qt::AlignCenter;
    DataColumn id("S_ID", QString::fromUtf8("N°"), 60);
    // The number column is read-only and centred.
    id.readOnly = true;
    id.alignment = Qt::AlignCenter;
    // The grid shows nine columns, listed in the order given here, starting with the delivery
    // number.
    grid->setColumns({id, DataColumn("S_DATE_CREATION", "Date", 90), DataColumn("P_NOM", "Client", 170),
                      DataColumn("P_VILLE", "Ville", 100), DataColumn("T_NOM", "Transporteurs", 130),
                      DataColumn("C_POIDS", "Poids", 70), devis, DataColumn("S_SUIVI", "Suivi", 90), role});
    grid->setDataSource(set);
    // Clicking a column title sorts the grid's record set by that column's field.
    grid->onTitleClick = [](DataGrid &g, const DataColumn &c) { SortByColumn(*g.dataSource(), c.fieldName); };
    // Stretch 3 for the grid against 0 for the form, so the grid takes any extra height.
    layout->addWidget(grid, 3);

    auto *form = new QGroupBox("Fiche", page);
    auto *columns = new QHBoxLayout(form);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    // Both form columns use right-aligned labels and fields that grow with the width.
    for (QFormLayout *f : {left, right}) {
        f->setLabelAlignment(Qt::AlignRight);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    }
    // Binds any data-aware control to the set and one field, and names it "db" plus the field (for
    // example "dbP_NOM"). It returns the control so the call can sit inside addRow.
    const auto bind = [set](auto *control, const char *field) {
        control->setDataSource(set);
        control->setDataField(field);
        control->setObjectName(QString("db") + field);
        return control;
    };
    left->addRow("Client :", bind(new DBEdit, "P_NOM"));
    auto *cp = bind(new DBEdit, "P_CODE_POSTAL");
    cp->setEditMask("00000;_");
    left->addRow("Code postal :", cp);
    // Unlike the role combo, the carrier combo is not given setFixedList(true).
    auto *carrier = new DBComboBox;
    carrier->addItems({"Dachser", "Géodis", "Heppner", "Kuehne Nagel", "Transports Petit"});
    left->addRow("Transporteur :", bind(carrier, "T_NOM"));
    auto *roles = new DBComboBox;
    roles->addItems({"admin", "manager", "SuperUser"});
    roles->setFixedList(true);
    left->addRow(QString::fromUtf8("Rôle :"), bind(roles, "ROLE"));
    right->addRow("Devis :", bind(new DBEdit, "C_PRIX_CONVENU"));
    // The pickup picker edits S_DATE_ENLEVEMENT, which is unset for rows 1042 and 1046.
    right->addRow("Date de ramasse :", bind(new TwmzDBDateTimePicker, "S_DATE_ENLEVEMENT"));
    auto *memo = bind(new DBMemo, "INFOS");
    memo->setFixedHeight(54);
    right->addRow("Infos :", memo);
    auto *photo = bind(new DBImage, "PHOTO");
    // 96 × 96 matches the size of the badges that makeDeliveries stores in PHOTO.
    photo->setFixedSize(96, 96);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // The two form columns share the width equally, and the photo takes only its fixed size,
    // aligned to the top.
    columns->addWidget(photo, 0, Qt::AlignTop);
    layout->addWidget(form, 0);
    return page;
}

// Lays out one card on a grid of three rows and eight columns. Arguments give (row, column), and
// the address fields span one row and three columns (1, 1, 1, 3).
void buildDeliveryCard(DBCard &card)
{
    card.addCaption("Client :", 0, 0);
    card.addField("P_NOM", 0, 1);
    card.addField("P_CODE_POSTAL", 0, 2);
    card.addField("P_VILLE", 0, 3);
    card.addCaption("Adresse de Ramasse :", 1, 0);
    card.addField("Ramasses", 1, 1, 1, 3);
    card.addCaption("Adresse de Livraison :", 2, 0);
    card.addField("Livraisons", 2, 1, 1, 3);
    card.addCaption("Logistique :", 0, 4);
    card.addField("S_ID", 0, 5);
    card.addCaption("Transporteur :", 1, 4);
    card.addField("T_NOM", 1, 5);
    card.addCaption("Poids :", 2, 4);
    card.addField("C_POIDS", 2, 5);
    card.addCaption("Devis :", 0, 6);
    card.addField("C_PRIX_CONVENU", 0, 7);
    card.addCaption("Dates :", 1, 6);
    card.addField("S_DATE_CREATION", 1, 7);
    card.addField("S_SUIVI", 2, 7);
    // Same widths on every card, so that the cards line up.
    card.grid()->setColumnMinimumWidth(0, 170);
    // The minimum widths for columns 4 to 7 are set in one loop over (column, width) pairs.
    for (auto [column, width] : {std::pair{4, 100}, {5, 150}, {6, 60}, {7, 110}})
        card.grid()->setColumnMinimumWidth(column, width);
    // Column 3 is the only stretched column, so a wider card gives the extra width to the area
    // under the client fields.
    card.grid()->setColumnStretch(3, 1);
}

// The list receives buildDeliveryCard as its card builder and the same record set as the other
// pages.
QWidget *cardPage(RecordSet *set)
{
    auto *list = new DBCardList;
    list->setObjectName("DBCtrlGrid1");
    list->setCardBuilder(buildDeliveryCard);
    list->setDataSource(set);
    return list;
}

// The page has no layout. Each floating window and the panel are placed with absolute geometry.
QWidget *floatingPage(RecordSet *set)
{
    auto *page = new QWidget;
    page->setObjectName("pFloating");

    auto *fwDate = new TFloatingWindow(page);
    fwDate->setObjectName("fwDate");
    fwDate->setCaption("Gestion des dates");
    auto *dates = new QFormLayout(fwDate);
    dates->setContentsMargins(10, 8, 10, 10);
    // Each pair holds a caption and a field name. All three pickers are bound to the same set.
    const std::pair<QString, QString> bound[] = {{"Date de livraison :", "S_DATE_LIVRAISON"},
                                                 {"Date de ramasse :", "S_DATE_ENLEVEMENT"},
                                                 {QString::fromUtf8("Date de création :"), "S_DATE_CREATION"}};
    for (const auto &[caption, field] : bound) {
        auto *picker = new TwmzDBDateTimePicker(fwDate);
        picker->setDataSource(set);
        picker->setDataField(field);
        dates->addRow(caption, picker);
    }
    // The first window sits at (20, 20), 290 × 124 px.
    fwDate->setGeometry(20, 20, 290, 124);

    auto *fwSites = new TFloatingWindow(page);
    fwSites->setObjectName("fwSites");
    fwSites->setCaption("Sites");
    // The sites window puts its title bar on the left, unlike the other two windows.
    fwSites->setTitleBarPosition(TTitleBarPosition::tbLeft);
    auto *sites = new QVBoxLayout(fwSites);
    sites->setContentsMargins(8, 8, 8, 8);
    auto *grid = new DataGrid(fwSites);
    grid->setColumns({DataColumn("P_NOM", "Nom du Site", 170), DataColumn("P_VILLE", "Ville", 90)});
    grid->setDataSource(set);
    // The sites grid is read-only and selects whole rows. It shows the same set, so it follows the
    // current delivery.
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    sites->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The OK and Ignorer buttons are not connected to anything.
    buttons->addWidget(new QPushButton("OK"));
    buttons->addWidget(new QPushButton("Ignorer"));
    sites->addLayout(buttons);
    fwSites->setGeometry(20, 180, 340, 230);

    auto *fwRolled = new TFloatingWindow(page);
    fwRolled->setCaption(QString::fromUtf8("Adresses enregistrées (enroulée)"));
    fwRolled->setGeometry(340, 20, 260, 120);
    // setExpanded(false) shows this window rolled up, as its caption says.
    fwRolled->setExpanded(false);

    // The stage panel holds fixed text and fixed times; none of its controls is bound to the
    // record set.
    auto *fpEtape = new TFloatingPanel(page);
    fpEtape->setObjectName("fpEtape");
    fpEtape->setTitleCaption(QString::fromUtf8("Etape n°1044"));
    auto *etape = new QGridLayout(fpEtape);
    etape->setContentsMargins(8, 8, 8, 8);
    auto *client = new QLabel("Client : Fromagerie Bernard Albi France");
    client->setObjectName("lClient");
    etape->addWidget(client, 0, 0, 1, 2);
    auto *pickup = new TKysDateTimePicker;
    pickup->setObjectName("KysDTPRamasse");
    // The pickup and delivery pickers are set to 14/12/2026 08:30 and 15/12/2026 14:00.
    pickup->SetDateTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    etape->addWidget(pickup, 1, 0);
    etape->addWidget(new QLabel("Ramasse :\nFromagerie Bernard\n9h-12h / 14h-17h"), 1, 1);
    auto *delivery = new TKysDateTimePicker;
    delivery->setObjectName("KysDTPLivraison");
    delivery->SetDateTime(QDateTime(QDate(2026, 12, 15), QTime(14, 0)));
    etape->addWidget(delivery, 2, 0);
    etape->addWidget(new QLabel("Livraison :\nHalles de Lille\nQuai 4"), 2, 1);
    // Row 3 is empty and stretched, so the three filled rows stay at the top of the panel.
    etape->setRowStretch(3, 1);
    fpEtape->setGeometry(400, 180, 380, 230);
    return page;
}

// One row per driver: a 72 px column with a 64 px badge and the nickname, then a timeline that
// takes the rest of the width.
QWidget *driverRow(const QString &nickname, const QColor &colour, const QDate &day, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *identity = new QWidget(row);
    identity->setFixedWidth(72);
    auto *id = new QVBoxLayout(identity);
    id->setContentsMargins(0, 0, 0, 0);
    id->setSpacing(2);
    auto *photo = new QLabel(identity);
    photo->setPixmap(makeIcon(colour, nickname.left(2).toUpper(), 64));
    photo->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(nickname, identity);
    name->setAlignment(Qt::AlignCenter);
    id->addWidget(photo);
    id->addWidget(name);
    layout->addWidget(identity);

    auto *line = new TTimeLine(row);
    line->setFixedHeight(95);
    // Each of the four visibility setters is called with false through a member-function pointer.
    for (auto setter : {&TTimeLine::setbPrevDayVisible, &TTimeLine::setbPrevTimeVisible,
                        &TTimeLine::setbNextTimeVisible, &TTimeLine::setbNextdayVisible})
        (line->*setter)(false);
    // The timeline uses the nb24 scale and starts at midnight on the given day.
    line->setTimebyDay(nbTimeByDay::nb24);
    line->SetTimeLime(QDateTime(day, QTime(0, 0)));
    layout->addWidget(line, 1);
    // Both icons are made outside the lambda and captured by value, so they are still there when
    // the timer fires.
    const QPixmap pickupIcon = makeIcon(QColor("#2e7d5b"), "R");
    const QPixmap deliveryIcon = makeIcon(QColor("#3d6fb6"), "L");
    // A zero-delay single shot adds the events once the event loop runs, which is after main has
    // shown the window. Because the timeline is the context object, the call is dropped if the
    // timeline is destroyed first.
    QTimer::singleShot(0, line, [line, day, pickupIcon, deliveryIcon] {
        // Two events on the same day: the pickup at 08:00 and the delivery at 14:30.
        line->addEventDay1({"1044,ramasse"}, {"Date :" + day.toString("dd/MM/yyyy") + " 08:00"},
                           QDateTime(day, QTime(8, 0)), pickupIcon, 50);
        line->addEventDay1({"1044,livraison"}, {"Livraison : Halles de Lille"}, QDateTime(day, QTime(14, 30)),
                           deliveryIcon, 5);
    });
    return row;
}

// The planning tab shows two driver rows, then a separate timeline on the nb25 scale that starts
// at 07:00.
QWidget *planningPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    const QDate day(2026, 12, 14);
    layout->addWidget(driverRow("Jeannot", QColor("#7b4fa0"), day, page));
    layout->addWidget(driverRow("Momo", QColor("#a33b3b"), day, page));
    // This timeline keeps its navigation buttons, as the label above it says.
    auto *free = new TTimeLine(page);
    free->setFixedHeight(95);
    free->setTimebyDay(nbTimeByDay::nb25);
    free->SetTimeLime(QDateTime(day, QTime(7, 0)));
    layout->addWidget(new QLabel(QString::fromUtf8("Échelle de 25 heures à partir de 07:00, avec ses boutons :")));
    layout->addWidget(free);
    // The stretch keeps the rows at the top when the window is taller.
    layout->addStretch(1);
    return page;
}

} // namespace

// Takes "--style NAME" out of the arguments before Qt reads them as its own widget-style option.
QString takeStyleArgument(int &argc, char **argv)
{
    // Compacts argv in place: "--style" and the value after it are dropped, and every other
    // argument moves down. For example "prog --style Obsidian --page 2" becomes "prog --page 2"
    // with argc 3, and the function returns "Obsidian".
    QString style;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // If "--style" is repeated, the last value wins. A trailing "--style" with no value is
        // kept and passed on.
        if (qstrcmp(argv[i], "--style") == 0 && i + 1 < argc)
            style = QString::fromLocal8Bit(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    // QApplication must see the reduced count, or it would read the stale entries left at the end
    // of argv.
    argc = kept;
    return style;
}

int main(int argc, char **argv)
{
    // The style has to be taken out before QApplication is built, because QApplication reads the
    // arguments in its constructor.
    const QString style = takeStyleArgument(argc, argv);
    QApplication app(argc, argv);
    installFrenchLanguage();
    installMessageDialogs();

    QCommandLineParser options;
    options.addHelpOption();
    // --page defaults to 0, the grid tab.
    options.addOption({"page", "Onglet affiché (0 à 3).", "n", "0"});
    options.addOption({"shot", "Enregistre une capture PNG de la fenêtre et quitte.", "fichier"});
    // process() handles --help itself and ends the program on an unknown option.
    options.process(app);
    // The style is applied only after the application exists and only if one was named.
    if (!style.isEmpty())
        applyStyle(style);

    // The set is declared before the window, so it is destroyed after it and outlives every
    // control bound to it.
    auto deliveries = makeDeliveries();
    QTabWidget window;
    window.setWindowTitle("Cadrelle Transport - composants");
    window.addTab(gridPage(deliveries.get()), "Grille et fiche");
    window.addTab(cardPage(deliveries.get()), QString::fromUtf8("Vue détaillée"));
    window.addTab(floatingPage(deliveries.get()), QString::fromUtf8("Fenêtres flottantes"));
    window.addTab(planningPage(), QString::fromUtf8("Planning"));
    // A --page value that is not a number converts to 0.
    window.setCurrentIndex(options.value("page").toInt());
    window.resize(1040, 660);
    window.show();

    // With --shot the window is captured and the program quits; without it the gallery stays open
    // until it is closed.
    if (options.isSet("shot")) {
        // The capture waits 200 ms after the event loop starts, which leaves time for the deferred
        // timeline events. The result of save() is not checked.
        QTimer::singleShot(200, &window, [&] {
            window.grab().save(options.value("shot"));
            app.quit();
        });
    }
    // exec() returns after app.quit() in screenshot mode, or when the window is closed.
    return app.exec();
}
