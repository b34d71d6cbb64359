/*
 * Builds the client import window and runs one import. The constructor places the row range, sheet
 * name, default country and duplicate switch beside the buttons, with a log and a progress bar
 * below. Button1Click asks for a file and passes its path to importFile. importFile wires a
 * ClientImport object's callbacks to the log and the progress bar, then runs it against the
 * context's database with the field texts as they stand.
 */
#include "reference/ui/TfImportClientExel.h"

#include "platform/desktop/FileDialogs.h"
#include "platform/fb/Database.h"
#include "reference/ClientImport.h"
#include "session/ui/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Registers the window under the id "import-clients", with single set.
CADRELLE_WINDOW(import_clients, {.id = "import-clients",
                                 .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                     return new TfImportClientExel(context);
                                 },
                                 .single = true})

TfImportClientExel::TfImportClientExel(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent)
{
    setObjectName("TfImportClientExel");
    setWindowTitle(QStringLiteral("Import des clients"));

    JvVePreLigne = named(new QLineEdit(QStringLiteral("1")), "JvVePreLigne");
    JvVeDerLigne = named(new QLineEdit(QStringLiteral("2")), "JvVeDerLigne");
    for (QLineEdit *row : {JvVePreLigne, JvVeDerLigne}) {
        // Both row fields accept only integers from 1 to 1048576, but their texts still reach the
        // import as strings.
        row->setValidator(new QIntValidator(1, 1048576, row)); // the rows a sheet may have
        row->setMaximumWidth(90);
    }
    eOnglet = named(new QLineEdit, "eOnglet");
    eOnglet->setToolTip(QStringLiteral("Marquez ici le nom de l'onglet de votre tarif excel"));
    eL_Pays = named(new QLineEdit(QStringLiteral("France")), "eL_Pays");
    eL_Pays->setToolTip(QStringLiteral("Pays de déstination"));
    cbDoublons = named(new QCheckBox(QStringLiteral("Importer aussi les clients déjà présents")), "cbDoublons");
    cbDoublons->setToolTip(QStringLiteral("Sans cette case, un client de même nom et de même code postal qu'un client "
                                          "de la base est signalé et n'est pas importé une seconde fois"));
    Button1 = named(new QPushButton(QStringLiteral("Importer")), "Button1");
    connect(Button1, &QPushButton::clicked, this, &TfImportClientExel::Button1Click);
    BitBtn1 = named(new QPushButton(QStringLiteral(".")), "BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    mLog = named(new QPlainTextEdit, "mLog");
    mLog->setReadOnly(true);
    prb1 = named(new QProgressBar, "prb1");
    prb1->setValue(0);

    pExcelReglageImport = named(new QWidget, "pExcelReglageImport");
    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("Première Ligne :"), JvVePreLigne);
    rows->addRow(QStringLiteral("Dernière Ligne :"), JvVeDerLigne);
    auto *sheet = new QFormLayout;
    sheet->addRow(QStringLiteral("Onglet :"), eOnglet);
    sheet->addRow(QStringLiteral("Pays par défaut"), eL_Pays);
    sheet->addRow(QString(), cbDoublons);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    auto *panel = new QHBoxLayout(pExcelReglageImport);
    panel->addLayout(rows);
    panel->addSpacing(12);
    panel->addLayout(sheet, 1);
    panel->addSpacing(12);
    panel->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pExcelReglageImport);
    layout->addWidget(mLog, 1);
    layout->addWidget(prb1);
    resize(640, 420);
}

void TfImportClientExel::Button1Click()
{
    const QString path = platform::chooseFileToOpen(
        QStringLiteral("Liste des clients"),
        QStringLiteral("Classeurs (*.xls *.xlsx *.ods);;Fichiers Exel (*.xls);;Tous les fichiers (*)"),
        QDir::currentPath());
    importFile(path);
}

void TfImportClientExel::importFile(const QString &path)
{
    mLog->clear();
    // The ClientImport object lives only for this call, so the callbacks that capture this end
    // with it.
    ClientImport import;
    import.importDuplicates = cbDoublons->isChecked();
    import.log = [this](const QString &line) {
        mLog->appendPlainText(line);
        // Events other than user input are processed after each line. The log therefore repaints
        // during a long import, while clicks and keys wait.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    import.setMaximum = [this](int maximum) { prb1->setMaximum(qMax(1, maximum)); };
    import.setPosition = [this](int position) {
        // Positions past the maximum are clamped: with a maximum of 100, position 120 shows as
        // 100.
        prb1->setValue(qMin(position, prb1->maximum()));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The check comes after the log is cleared, so the refusal is the only line shown. The button
    // stays enabled.
    if (!context().database) {
        mLog->appendPlainText(QStringLiteral("Opération impossible :Aucune base de données n'est ouverte"));
        return;
    }
    // The button is greyed while run works and is enabled again afterwards.
    Button1->setEnabled(false);
    import.run(*context().database, path, eOnglet->text(), JvVePreLigne->text(), JvVeDerLigne->text(),
               eL_Pays->text());
    Button1->setEnabled(true);
}
