/*
 * Shows, tests and saves this workstation's database connection settings. The constructor fills
 * the controls with the platform defaults, then lets LoadPrefs overwrite each value the preference
 * file holds. SavePrefs writes the eight settings of kSettingOrder back into that file, and
 * TestDatabase opens a separate connection built from the fields on screen. Settings are linked to
 * line edits by object name through controlFor, except vProtocol, which is stored as item data in
 * the combo box. Save and test run through actions that turn a thrown std::exception into an error
 * message.
 */
#include "app/TfPreferencesReseaux.h"

#include "db/Connection.h"
#include "db/DatabaseSettings.h"
#include "db/PreferenceFile.h"
#include "db/TdmBrisane.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/recordset/RecordSet.h"
#include "session/AppValues.h"
#include "session/ui/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// settings() and LoadPrefs both walk this list, so its order is the order settings are written and
// read. A name missing here is neither saved nor loaded, and any new name other than vProtocol
// also needs an entry in controlFor's map.
const QStringList kSettingOrder{"vWeb",      "vLibrairie", "vFBServeur",  "vFBPath",
                                "vProtocol", "vFBUser",    "vFBPassword", "vFBBackUp"};
}

CADRELLE_WINDOW(preferences_reseaux, {.id = "preferences-reseaux",
                                      .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                          return new TfPreferencesReseaux(context);
                                      },
                                      .single = true})

TfPreferencesReseaux::TfPreferencesReseaux(const WorkContext &context, QWidget *parent)
    : QWidget(parent), context_(context)
{
    setObjectName("fPreferencesReseaux");
    setWindowTitle("Préférences");
    buildControls();
    // Defaults go first because LoadPrefs only overwrites what the file holds, so a setting absent
    // from the file keeps its default.
    showDefaults();
    LoadPrefs();
}

TfPreferencesReseaux::~TfPreferencesReseaux() = default;

void TfPreferencesReseaux::buildControls()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    auto *title = new QLabel("Réseaux :", this);
    QFont f = title->font();
    f.setBold(true);
    f.setUnderline(true);
    title->setFont(f);
    title->setStyleSheet("color: #1f8a3a;");
    grid->addWidget(title, 0, 0, 1, 3);

    // Each edit gets the object name that controlFor looks up; renaming one here cuts it off from
    // loading and saving.
    auto edit = [this](const QString &name, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(name);
        e->setMinimumWidth(300);
        return e;
    };
    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    eServeurWeb = edit("eServeurWeb", "https://www.cadrelle-soft.example");
    eLibrary = edit("eLibrary", QString());
    eServeur = edit("eServeur", QString());
    eServeur->setPlaceholderText("vide : base locale (embarquée)");
    ePath = edit("ePath", QString());
    ebackUp = edit("ebackUp", "BRISANE.FBK");
    cbProtocol = new QComboBox(this);
    cbProtocol->setObjectName("cbProtocol");
    // The caption is only shown; the protocol identifier is the item data, which is what
    // settings() saves and setProtocol searches for.
    for (const QString &protocol : OfferedProtocols())
        cbProtocol->addItem(ProtocolCaption(protocol), protocol);
    eUser = edit("eUser", "SYSDBA");
    eUser->setToolTip("par defaut \"SYSDBA\"");
    eUser->setPlaceholderText("Utilisateur Firebird");
    ePassword = edit("ePassword", QString());
    ePassword->setEchoMode(QLineEdit::Password);
    // no password is built in: a server's is given by its administrator; the local database needs none
    ePassword->setToolTip("le mot de passe Firebird du serveur (aucun par défaut ; inutile pour une base locale)");
    ePassword->setPlaceholderText("Mot de passe");
    b5 = button("b5", ">>");
    b4 = button("b4", ">>");
    b1 = button("b1", "Créer la base de données");
    b1->setEnabled(false);
    b2 = button("b2", "Test");
    b3 = button("b3", "Enregistre");
    Button1 = button("Button1", "Afficher le dbgrid de Préférences");
    Button1->setVisible(false);

    int row = 1;
    auto addRow = [&](const QString &label, QWidget *field, QWidget *side = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (side)
            grid->addWidget(side, row, 2);
        ++row;
    };
    addRow("Serveur internet  :", eServeurWeb);
    addRow("Librairie Cliente", eLibrary, b5);
    addRow("Serveur de données :", eServeur);
    addRow("Adresse sur le serveur :", ePath, b4);
    addRow("Adresse de sauvegarde", ebackUp);
    addRow("Protocol :", cbProtocol, b1);
    addRow("Utilisateur :", eUser, b2);
    addRow("Mot de passe :", ePassword, b3);

    // Wraps a member slot in an action whose handler catches std::exception and shows its text, so
    // the exception does not leave the Qt event handler. When a button is given, its click
    // triggers the action, so the button and the action share one handler.
    auto action = [this](const QString &name, const QString &text, QPushButton *b,
                         void (TfPreferencesReseaux::*slot)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, slot] {
            try {
                (this->*slot)();
            } catch (const std::exception &e) {
                platform::ShowError(platform::errorText(e));
            }
        });
        if (b)
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
        return a;
    };
    aSavePrefs = action("aSavePrefs", "Enregistre", b3, &TfPreferencesReseaux::SavePrefs);
    aTestDatabase = action("aTestDatabase", "Test", b2, &TfPreferencesReseaux::TestDatabase);
    aCreateDatabase = new QAction("Créer la base de données", this); // creating a database is not offered here
    aCreateDatabase->setObjectName("aCreateDatabase");
    aChercheLib = new QAction(">>", this);
    aChercheLib->setObjectName("aChercheLib");
    aChercheBDD = new QAction(">>", this);
    aChercheBDD->setObjectName("aChercheBDD");
    connect(b5, &QPushButton::clicked, aChercheLib, &QAction::trigger);
    connect(b4, &QPushButton::clicked, aChercheBDD, &QAction::trigger);
    connect(aChercheLib, &QAction::triggered, this, [this] {
        const QString file = platform::chooseFileToOpen("Librairie Cliente");
        // An empty result, as from a cancelled dialog, leaves the field as it was.
        if (!file.isEmpty())
            eLibrary->setText(file);
    });
    connect(aChercheBDD, &QAction::triggered, this, [this] {
        const QString file = platform::chooseFileToOpen("Base de données");
        if (!file.isEmpty())
            ePath->setText(file);
    });
    connect(Button1, &QPushButton::clicked, this, &TfPreferencesReseaux::LoadPrefs);
}

// Before any saved setting: this platform's client library and the database the program uses, embedded.
void TfPreferencesReseaux::showDefaults()
{
    const DatabaseSettings defaults = DatabaseSettings::defaults(context_.app().adBDD);
    eLibrary->setText(defaults.library);
    eServeur->setText(defaults.server);
    ePath->setText(defaults.path);
    eUser->setText(defaults.user);
    ePassword->setText(defaults.password);
    // proLocalHost is selected even if OfferedProtocols lacks it, because setProtocol appends a
    // protocol it cannot find.
    setProtocol(QStringLiteral("proLocalHost"));
}

QList<std::pair<QString, QString>> TfPreferencesReseaux::settings() const
{
    QList<std::pair<QString, QString>> list;
    // vProtocol comes from the combo box item data and every other name from its line edit, so the
    // first pair is ("vWeb", the web server text).
    for (const QString &name : kSettingOrder)
        list << std::pair{name, name == "vProtocol" ? cbProtocol->currentData().toString() : controlFor(name)->text()};
    return list;
}

// A protocol that a saved file holds but the window does not offer is shown and kept as it is.
void TfPreferencesReseaux::setProtocol(const QString &protocol)
{
    // Example: with three offered protocols and a saved one not among them, findData gives -1, so
    // the protocol is appended at index 3 and selected, and saving writes it back unchanged.
    int index = cbProtocol->findData(protocol);
    if (index < 0) {
        cbProtocol->addItem(ProtocolCaption(protocol), protocol);
        index = cbProtocol->count() - 1;
    }
    cbProtocol->setCurrentIndex(index);
}

QLineEdit *TfPreferencesReseaux::controlFor(const QString &variable) const
{
    // vProtocol has no entry here; settings() and setControlText route it to the combo box before
    // calling this.
    static const QMap<QString, QString> names{
        {"vWeb", "eServeurWeb"}, {"vLibrairie", "eLibrary"},   {"vFBServeur", "eServeur"}, {"vFBPath", "ePath"},
        {"vFBUser", "eUser"},    {"vFBPassword", "ePassword"}, {"vFBBackUp", "ebackUp"}};
    return findChild<QLineEdit *>(names.value(variable));
}

void TfPreferencesReseaux::setControlText(const QString &variable, const QString &text)
{
    if (variable == "vProtocol")
        setProtocol(text);
    else if (QLineEdit *e = controlFor(variable))
        e->setText(text);
}

void TfPreferencesReseaux::LoadPrefs()
{
    // The record set is read again from the file on every call and kept in CDSUser; a setting the
    // file lacks leaves its control untouched.
    CDSUser = LoadPreferences(context_.app().UserPrefs);
    for (const QString &name : kSettingOrder) {
        bool found = false;
        const QString value = PreferenceValue(*CDSUser, name, &found);
        if (found)
            setControlText(name, value);
    }
}

void TfPreferencesReseaux::SavePrefs()
{
    // Reading the file again first keeps any entry it holds beyond these eight, since only the
    // eight named values are set before it is written back.
    CDSUser = LoadPreferences(context_.app().UserPrefs);
    for (const auto &[name, value] : settings())
        SetPreferenceValue(*CDSUser, name, value);
    SavePreferences(*CDSUser, context_.app().UserPrefs);
    // With no database module in the context, only the file changes.
    if (TdmBrisane *dm = context_.databaseModule) {
        dm->ParamDatabase();
        dm->ParamDatabase();
    }
}

// Connects exactly as the program will with the settings shown, once saved.
void TfPreferencesReseaux::TestDatabase()
{
    // Only the library, server, path, user and password come from the screen; the web server,
    // backup address and protocol play no part in the test.
    DatabaseSettings shown;
    shown.library = eLibrary->text();
    shown.server = eServeur->text();
    shown.path = ePath->text();
    shown.user = eUser->text();
    shown.password = ePassword->text();
    // A separate connection object, so the test does not use the program's own connection, and the
    // object is released when this method returns.
    fb::Database test;
    test.setObjectName("UIBdbTest");
    ConfigureConnection(test, QString(), EmbeddedAccount());
    ApplyDatabaseSettings(test, shown, context_.app().adBDD);
    try {
        // A failed connection shows a message and returns early, so only a successful one reaches
        // the disconnect.
        test.connect();
    } catch (const std::exception &e) {
        platform::ShowMessage("Connection échouée : " + platform::errorText(e));
        return;
    }
    platform::ShowMessage("Connection réussie");
    test.disconnect();
}
