/*
 * The administrator's SQL console. A query store bound to the session database feeds a read-only
 * grid and a picture box, and the statement box drives three buttons. Each button first checks the
 * typed console password against a stored keyed digest, and stops with a warning when the password
 * is empty or wrong. Failures of a query, a statement or an export are caught and shown as a
 * French sentence followed by the engine's message. Export writes what the grid shows, so a query
 * must be open first. Closing the window closes the query.
 */
#include "db/ui/TfTestSQL.h"

#include "db/ConsoleQuery.h"
#include "platform/Error.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridExport.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/dataware/WindowParts.h"
#include "session/AppValues.h"
#include "session/ui/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// Registers the window under the id "test-sql"; the creator ignores its parameter map and builds
// the console from the context alone.
CADRELLE_WINDOW(test_sql, {.id = "test-sql",
                           .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                               return new TfTestSQL(context);
                           }})

namespace
{

// The keyed hash of the console password; the password itself is kept out of the program.
const QByteArray ConsoleDigest = QByteArrayLiteral(
    "024DF7254DB01C28B3488A88619164F29F8F589DABFA3506FEF1E6D1F7299D14"
    "27DF8C7516035E4F99D74E210142EA7CEF5371BB3D74DF3AF2684CA9AE70A61E");


// Shows the failure of a statement: a sentence that says what failed, then the engine's own message.
void runShowingError(const QString &failed, const std::function<void()> &work)
{
    // Only std::exception and types derived from it are caught and shown. The caller learns of
    // success only from what `work` itself does, which is why the buttons set a flag on the
    // lambda's last line.
    try {
        work();
    } catch (const std::exception &e) {
        platform::ShowError(failed + QStringLiteral("\n\n") + platform::errorText(e));
    }
}

// These are the opening sentences passed to runShowingError; the engine's own text follows them
// after a blank line.
const QString QueryRefused = QStringLiteral("La base de données a refusé la requête. Son message :");
const QString ExportFailed = QStringLiteral("Le résultat n'a pas pu être exporté :");

} // namespace

TfTestSQL::TfTestSQL(const WorkContext &context, QWidget *parent)
    : DataWindow(parent), UIBds(named(new TConsoleQuery(this), "UIBds")), context_(context)
{
    setObjectName("TfTestSQL");
    setWindowTitle(QStringLiteral("SQL"));
    addStore(UIBds, PendingEdit::Cancel);
    // The store is bound at construction and bound again to context_.db() on every Open Dataset,
    // just before the query runs.
    UIBds->SetUIBDatabase(context.database);
    buildControls();
}

TfTestSQL::~TfTestSQL() = default;

void TfTestSQL::buildControls()
{
    Memo1 = named(new QPlainTextEdit, "Memo1");
    Memo1->setPlainText(QStringLiteral("select first 10 * from livraisons0 order by S_ID desc"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Memo1->setFont(mono);
    bOpenDataset = platform::button("bOpenDataset", QStringLiteral("Open Dataset"));
    Button2 = platform::button("Button2", QStringLiteral("Execute Query"));
    bExportExcel = platform::button("bExportExcel", QStringLiteral("ExportExcel"));
    eImages = named(new QLineEdit, "eImages");
    eImages->setPlaceholderText(QStringLiteral("Nom du champ Image"));
    ePassword = named(new QLineEdit, "ePassword");
    ePassword->setEchoMode(QLineEdit::Password);
    ePassword->setStyleSheet("lineedit-password-character: 42");
    ePassword->setPlaceholderText(QStringLiteral("Mot de passe"));
    connect(bOpenDataset, &QPushButton::clicked, this, [this] { bOpenDatasetClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(bExportExcel, &QPushButton::clicked, this, [this] { bExportExcelClick(); });

    // The grid and the image are bound to the store, so they follow its open query and current
    // row. Both are read-only because the console only reads through them.
    DBGrid1 = bind(named(new platform::DataGrid, "DBGrid1"), UIBds);
    DBGrid1->setReadOnly(true);
    dbimg1 = bind(named(new platform::DBImage, "dbimg1"), UIBds);
    dbimg1->setReadOnly(true);
    dbimg1->setMinimumSize(180, 180);

    auto *tools = new QHBoxLayout;
    tools->addWidget(bOpenDataset);
    tools->addWidget(Button2);
    tools->addWidget(bExportExcel);
    tools->addSpacing(16);
    tools->addWidget(new QLabel(QStringLiteral("Image :")));
    tools->addWidget(eImages);
    tools->addStretch();
    tools->addWidget(new QLabel(QStringLiteral("Mot de passe :")));
    tools->addWidget(ePassword);

    auto *results = new QSplitter(Qt::Horizontal);
    results->addWidget(DBGrid1);
    results->addWidget(dbimg1);
    // The grid takes four parts of the width to the image's one, and the results take three parts
    // of the height to the statement box's one.
    results->setStretchFactor(0, 4);
    results->setStretchFactor(1, 1);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(Memo1);
    split->addWidget(results);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(tools);
    layout->addWidget(split, 1);
    resize(932, 552);
}

bool TfTestSQL::PasswordMatches(const QString &text)
{
    // toHex gives lower-case digits, so the upper-casing is needed for the exact comparison with
    // ConsoleDigest to succeed.
    const QByteArray digest =
        QMessageAuthenticationCode::hash(text.toUtf8(), QByteArrayLiteral("qzv"), QCryptographicHash::Sha512)
            .toHex()
            .toUpper();
    return digest == ConsoleDigest;
}

bool TfTestSQL::passwordChecked() const
{
    // The empty case is tested first so the user gets a message distinct from the one for a wrong
    // password.
    if (ePassword->text().isEmpty()) {
        platform::ShowWarning(QStringLiteral("Tapez d'abord le mot de passe de la console dans le champ "
                                             "« Mot de passe »."));
        return false;
    }
    if (!PasswordMatches(ePassword->text())) {
        platform::ShowWarning(QStringLiteral("Le mot de passe de la console est incorrect : rien n'a été fait."));
        return false;
    }
    return true;
}

void TfTestSQL::bOpenDatasetClick()
{
    if (!passwordChecked())
        return;
    runShowingError(QueryRefused, [this] {
        // The picture field is cleared before the new query opens, so the image never refers to a
        // column of the previous result. It is set again only when the typed name is a field of
        // the new one.
        dbimg1->setDataField(QString());
        UIBds->SetUIBDatabase(&context_.db());
        UIBds->setSql(Memo1->toPlainText());
        UIBds->openQuery();
        // each query has its own columns: sized anew to what they hold, none wider than a third of the grid
        DBGrid1->setColumns({});
        // Each width is capped at 400 pixels: a column first sized at 650 becomes 400, while one
        // at 120 stays 120.
        for (int c = 0; c < DBGrid1->model()->columnCount(); ++c)
            DBGrid1->setColumnWidth(c, qMin(DBGrid1->columnWidth(c), 400));
        const QString picture = eImages->text().trimmed();
        // The field's name is taken from the store rather than from the typed text.
        if (!picture.isEmpty() && UIBds->findField(picture))
            dbimg1->setDataField(UIBds->findField(picture)->name());
    });
}

void TfTestSQL::Button2Click()
{
    if (!passwordChecked())
        return;
    // The flag turns true only when the statement returned without throwing, so the success
    // message never follows an error.
    bool done = false;
    runShowingError(QueryRefused, [this, &done] {
        ExecuteConsoleStatement(context_.db(), Memo1->toPlainText());
        done = true;
    });
    if (done)
        platform::ShowMessage(QStringLiteral("Requète exécutée"));
}

void TfTestSQL::bExportExcelClick()
{
    if (!passwordChecked())
        return;
    // Without an open query the grid holds nothing to export, so the export stops before asking
    // for a file.
    if (!UIBds->isActive()) {
        platform::ShowWarning(QStringLiteral("Aucun résultat à exporter : ouvrez d'abord une requête (« Open Dataset »)."));
        return;
    }
    QString path = platform::chooseFileToSave(QStringLiteral("Exporter vers Excel"),
                                              QStringLiteral("Classeur Excel (*.xlsx)"),
                                              context_.app().adUserPath + QStringLiteral("requete.xlsx"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // A missing extension is added: "rapport" becomes "rapport.xlsx", "rapport.XLSX" is kept, and
    // "rapport.csv" becomes "rapport.csv.xlsx".
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    bool done = false;
    runShowingError(ExportFailed, [this, &path, &done] {
        platform::ExportGridToXlsx(*DBGrid1, path);
        done = true;
    });
    if (done)
        platform::ShowMessage(QStringLiteral("Résultat exporté dans ") + QDir::toNativeSeparators(path));
}

void TfTestSQL::windowClosing()
{
    // The query is closed when the window closes.
    UIBds->close();
}
