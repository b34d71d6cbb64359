/*
 * The login window. It loads the preference set so it can prefill the last user's name, then
 * checks the typed name and password against the database through CheckLogin. When a user is
 * accepted, it emits loggedIn, stores the site and the name in the run-time values, saves the name
 * back to the preferences and closes itself one second later. Refusals are counted, and reaching
 * MaxTries ends the program through the navigation. A database that cannot be reached only shows a
 * warning and leaves the window open.
 */
#include "app/TfLogin.h"

#include "session/AppValues.h"
#include "app/LoginCheck.h"
#include "session/TConfig.h"
#include "db/PreferenceFile.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"
#include "session/Navigation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

TfLogin::TfLogin(const WorkContext &context, QWidget *parent) : QWidget(parent), context_(context)
{
    setObjectName("fLogin");
    setWindowTitle("Connexion");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    vTry = 0;
    buildControls();
    // paintEvent draws no gradient with this theme, so the labels switch to black to stay readable
    // on the platform's background.
    if (Config()->FThemeCadrelle == "Windows") {
        lUtilisateur->setStyleSheet("color: black;");
        lPassword->setStyleSheet("color: black;");
    }
    loadPreferences();
}

TfLogin::~TfLogin()
{
    // a first start leaves an empty preference file behind, as the preference set always did
    if (!preferenceFileExisted_ && cdsUser1 && !QFileInfo::exists(context_.app().UserPrefs)) {
        try {
            SavePreferences(*cdsUser1, context_.app().UserPrefs);
        } catch (...) {
            // nothing to lose: the file held no setting
        }
    }
}

void TfLogin::buildControls()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setVerticalSpacing(4);
    lUtilisateur = new QLabel("Utlisateur", this);
    lUtilisateur->setObjectName("lUtilisateur");
    QFont serif("DejaVu Serif");
    serif.setPixelSize(19);
    serif.setBold(true);
    lUtilisateur->setFont(serif);
    lUtilisateur->setStyleSheet("color: #d01818;");
    // This initial text stays only when the preferences hold no CurrentUser entry.
    eLogin = new QLineEdit("WHOAMI", this);
    eLogin->setObjectName("eLogin");
    eLogin->setPlaceholderText("Nom d'utilisateur");
    eLogin->setToolTip("Non d'utilisateur");
    lPassword = new QLabel("Mot de passe", this);
    lPassword->setObjectName("lPassword");
    QFont bold = lPassword->font();
    bold.setBold(true);
    lPassword->setFont(bold);
    lPassword->setStyleSheet("color: white;");
    ePassword = new QLineEdit(this);
    ePassword->setObjectName("ePassword");
    ePassword->setEchoMode(QLineEdit::Password);
    ePassword->setPlaceholderText("Mot de passe");
    ePassword->setToolTip("Mot de passe");
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Quitter", this);
    BitBtn2->setObjectName("BitBtn2");
    grid->addWidget(lUtilisateur, 0, 0, 1, 2);
    grid->addWidget(eLogin, 1, 0, 1, 2);
    grid->addWidget(lPassword, 2, 0, 1, 2);
    grid->addWidget(ePassword, 3, 0, 1, 2);
    grid->addWidget(BitBtn1, 4, 0);
    grid->addWidget(BitBtn2, 4, 1);
    // The single-shot timer delays closing for one second after an accepted login. When it fires,
    // it closes the surrounding frame, if any, and then the window.
    tClose = new QTimer(this);
    tClose->setObjectName("tClose");
    tClose->setInterval(1000);
    tClose->setSingleShot(true);
    connect(tClose, &QTimer::timeout, this, [this] {
        if (parentWidget())
            parentWidget()->close();
        close();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TfLogin::Accept);
    // Return goes from the name to the password, and from the password to OK
    connect(eLogin, &QLineEdit::returnPressed, this, [this] {
        ePassword->setFocus(Qt::TabFocusReason);
        ePassword->selectAll();
    });
    connect(ePassword, &QLineEdit::returnPressed, this, &TfLogin::Accept);
    // Quitting goes through the navigation, the same path that too many refusals take.
    connect(BitBtn2, &QPushButton::clicked, this, [] { session::navigation().quitApplication(); });
    setMinimumSize(176, 151);
}

void TfLogin::loadPreferences()
{
    // The folder is created before the read so that a later save can write the file into it.
    QDir().mkpath(context_.app().adUserPath);
    // This is recorded before loading, because LoadPreferences may create or change nothing, yet
    // the destructor must know whether a file was there at start.
    preferenceFileExisted_ = QFileInfo::exists(context_.app().UserPrefs);
    try {
        cdsUser1 = LoadPreferences(context_.app().UserPrefs);
    } catch (const std::exception &e) {
        WriteLog("TfLogin.FormCreate erreur: " + platform::errorText(e));
        cdsUser1 = NewPreferenceSet();
        preferenceFileExisted_ = true; // never overwrite a file we could not read
    }
    bool found = false;
    // found tells a missing key apart from a stored empty name. Only a stored entry replaces the
    // initial text and clears the password.
    const QString user = PreferenceValue(*cdsUser1, "CurrentUser", &found);
    if (found) {
        eLogin->setText(user);
        ePassword->clear();
    }
}

void TfLogin::Accept()
{
    // While the close timer runs, the login has already been accepted. A second click or Return
    // does nothing, so loggedIn fires only once.
    if (tClose->isActive())
        return;
    const QString name = eLogin->text();
    LoginDecision decision;
    // A missing database and a failed check both end up here: they show a warning, keep the window
    // open and leave vTry unchanged, unlike a refusal.
    try {
        if (!context_.database)
            throw platform::Error("Base de données indisponible");
        decision = CheckLogin(*context_.database, name, ePassword->text());
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e)); // stay: the start menu can still restore a backup
        return;
    }
    if (!decision.accepted) {
        refuse();
        return;
    }
    // loggedIn is emitted before the site and name are stored, so a receiver that reads them at
    // that moment still sees the previous values.
    emit loggedIn();
    context_.app().aID_Sites = decision.siteId;
    context_.app().aLogin = name;
    rememberUser(name);
    tClose->start();
}

void TfLogin::refuse()
{
    // vTry counts refusals for the life of this window. With MaxTries at 3, the third refusal
    // shows its warning and then asks the navigation to quit.
    ++vTry;
    platform::ShowWarning("Utilisateur ou mot de passe incorrect");
    ePassword->clear();
    if (vTry >= MaxTries)
        session::navigation().quitApplication();
}

void TfLogin::rememberUser(const QString &name)
{
    // A failed save is only logged, since the login has already succeeded by then.
    try {
        SetPreferenceValue(*cdsUser1, "CurrentUser", name);
        SavePreferences(*cdsUser1, context_.app().UserPrefs);
        // Marking the file as existing stops the destructor from saving it a second time.
        preferenceFileExisted_ = true;
    } catch (const std::exception &e) {
        WriteLog("TfLogin.Accept erreur: " + platform::errorText(e));
    }
}

void TfLogin::paintEvent(QPaintEvent *)
{
    if (Config()->FThemeCadrelle == "Windows")
        return; // black labels on the platform's own background
    // A vertical gradient between two fixed colours, top to bottom, fills the whole widget behind
    // the controls.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor("#35505c"));
    g.setColorAt(1, QColor("#1d2d35"));
    p.fillRect(rect(), g);
}
