/*
 * The company parameters window, with two tabs. "Divers" holds the currency, the transport licence
 * number and the invoice bank account, and "Client TCP" holds the server address, port and
 * password plus a connection test. Every field is read once from the company parameters when the
 * window opens. Each save button writes only its own fields and reports either success or the
 * error texts that the writes returned. The test uses the context's partner client, or a temporary
 * TdmTcpClient when there is none, and shows a French rewrite of its report.
 */
#include "app/TfParamsGlobal.h"

#include "db/DataFunctions.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "operations/FactureElectronique.h"
#include "platform/Error.h"
#include "platform/dataware/WindowParts.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CADRELLE_WINDOW(parametres_entreprise, {.id = "parametres-entreprise",
                                        .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                            return new TfParamsGlobal(context);
                                        },
                                        .single = true})

using platform::named;

namespace
{

// The TCP client's test report in the user's words: "<date heure> Connection OK" or "Bad Connect :<raison>".
QString reportInFrench(const QString &report, const QString &server)
{
    static const QString ok = QStringLiteral(" Connection OK");
    static const QString bad = QStringLiteral("Bad Connect :");
    // The success ending is checked first. For example, "X Connection OK" becomes "X Connexion
    // réussie : le serveur h:p répond." and "Bad Connect :timeout" becomes "Connexion impossible
    // au serveur h:p : timeout". Any other report comes back unchanged.
    if (report.endsWith(ok))
        return report.chopped(ok.size()) + QStringLiteral(" Connexion réussie : le serveur %1 répond.").arg(server);
    if (report.startsWith(bad))
        return QStringLiteral("Connexion impossible au serveur %1 : %2").arg(server, report.mid(bad.size()));
    return report;
}

QLineEdit *centredEdit(const char *name)
{
    auto *e = named(new QLineEdit, name);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

QPushButton *saveButton(const char *name)
{
    auto *b = named(new QPushButton(QStringLiteral("Enregistrer")), name);
    b->setToolTip(QStringLiteral("Enregistrer"));
    b->setAutoDefault(false);
    return b;
}

// A group of one centred field and its save button.
QGroupBox *fieldGroup(const QString &title, QLineEdit *edit, QPushButton *save)
{
    auto *group = new QGroupBox(title);
    auto *row = new QHBoxLayout(group);
    row->addWidget(edit, 1);
    row->addWidget(save);
    return group;
}

} // namespace

TfParamsGlobal::TfParamsGlobal(const WorkContext &context, QWidget *parent) : QWidget(parent), context_(context)
{
    setObjectName("TfParamsGlobal");
    setWindowTitle(QStringLiteral("Paramètres généraux"));
    buildControls();
    loadParameters();
    // The window always opens on the "Divers" tab, whatever tab was last current.
    pgcPref->setCurrentIndex(0);
    adjustSize();
}

TfParamsGlobal::~TfParamsGlobal() = default;

void TfParamsGlobal::buildControls()
{
    eMonnaie = centredEdit("eMonnaie");
    BitBtn1 = saveButton("BitBtn1");
    eLicenceTransport = centredEdit("eLicenceTransport");
    btnLicenceTransport = saveButton("btnLicenceTransport");
    auto *divers = new QWidget;
    divers->setObjectName("tsDivers");
    auto *diversLayout = new QVBoxLayout(divers);
    diversLayout->addWidget(fieldGroup(QStringLiteral("Monnaie par défaut"), eMonnaie, BitBtn1));
    diversLayout->addWidget(
        fieldGroup(QStringLiteral("N° de Licence Transport"), eLicenceTransport, btnLicenceTransport));
    diversLayout->addWidget(bankGroup());
    diversLayout->addStretch();

    eServeur = named(new QLineEdit, "eServeur");
    eServeur->setPlaceholderText(QStringLiteral("IP serveur"));
    ePort = named(new QLineEdit, "ePort");
    ePort->setPlaceholderText(QStringLiteral("Port Serveur"));
    ePassword = named(new QLineEdit, "ePassword");
    ePassword->setPlaceholderText(QStringLiteral("Mot de passe"));
    btnTest = named(new QPushButton(QStringLiteral("Test")), "btnTest");
    btnTest->setAutoDefault(false);
    btnRecTCPClient = saveButton("btnRecTCPClient");
    mLog = named(new QPlainTextEdit, "mLog");
    mLog->setReadOnly(true);
    mLog->setMinimumHeight(70);
    auto *tcpGroup = new QGroupBox(QStringLiteral("TCP Client"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Adresse IP Serveur :"), eServeur);
    form->addRow(QStringLiteral("Port Serveur :"), ePort);
    form->addRow(QStringLiteral("Mot de passe :"), ePassword);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTest);
    buttons->addStretch();
    buttons->addWidget(btnRecTCPClient);
    auto *tcpLayout = new QVBoxLayout(tcpGroup);
    tcpLayout->addLayout(form);
    tcpLayout->addLayout(buttons);
    tcpLayout->addWidget(mLog, 1);
    auto *client = new QWidget;
    client->setObjectName("tsClientTCP");
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->addWidget(tcpGroup);

    pgcPref = named(new QTabWidget, "pgcPref");
    pgcPref->addTab(divers, QStringLiteral("Divers"));
    pgcPref->addTab(client, QStringLiteral("Client TCP"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pgcPref);
    setMinimumWidth(420);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnLicenceTransport, &QPushButton::clicked, this, [this] { btnLicenceTransportClick(); });
    connect(btnRecTCPClient, &QPushButton::clicked, this, [this] { btnRecTCPClientClick(); });
    connect(btnTest, &QPushButton::clicked, this, [this] { btnTestClick(); });
}

// The bank account printed on the invoices and written in their electronic form.
QGroupBox *TfParamsGlobal::bankGroup()
{
    eIBAN = named(new QLineEdit, "eIBAN");
    eIBAN->setPlaceholderText(QStringLiteral("FR76 …"));
    eIBAN->setMinimumWidth(260);
    eBIC = named(new QLineEdit, "eBIC");
    eBIC->setPlaceholderText(QStringLiteral("8 ou 11 caractères"));
    btnCompteBancaire = saveButton("btnCompteBancaire");
    auto *group = new QGroupBox(QStringLiteral("Compte bancaire des factures"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("IBAN :"), eIBAN);
    form->addRow(QStringLiteral("BIC :"), eBIC);
    auto *row = new QHBoxLayout(group);
    row->addLayout(form, 1);
    row->addWidget(btnCompteBancaire, 0, Qt::AlignBottom);
    connect(btnCompteBancaire, &QPushButton::clicked, this, [this] { btnCompteBancaireClick(); });
    return group;
}

void TfParamsGlobal::loadParameters()
{
    try {
        // The reads run in order, and the first one that throws stops the rest. For example, a
        // failure on the bank account leaves the server, port and password fields empty.
        fb::Database &db = context_.db();
        eMonnaie->setText(ReadCompanyParameter(db, "MONNAIE"));
        eLicenceTransport->setText(ReadCompanyParameter(db, "LicTransport"));
        const operations::CompteBancaire account = operations::CompteBancaireSociete(db);
        eIBAN->setText(account.ibanImprime());
        eBIC->setText(account.bic);
        eServeur->setText(ReadCompanyParameter(db, "IDHost"));
        ePort->setText(ReadCompanyParameter(db, "IDPort"));
        ePassword->setText(ReadCompanyParameter(db, "TCPPassword"));
        // The connection is closed once every field has been read; each save reopens its use
        // through context_.db().
        db.setConnected(false);
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("problèmes : ") + platform::errorText(e));
    }
}

void TfParamsGlobal::BitBtn1Click()
{
    // WriteCompanyParameter returns an error text, empty on success. The currency is written
    // exactly as typed, untrimmed.
    const QString error = WriteCompanyParameter(context_.db(), "MONNAIE", eMonnaie->text());
    if (!error.isEmpty())
        platform::ShowWarning(QStringLiteral("problèmes : ") + error);
    else
        platform::ShowMessage(QStringLiteral("La monnaie a bien été changée"));
}

void TfParamsGlobal::btnLicenceTransportClick()
{
    // The licence number is also written as typed, with no format check.
    const QString error = WriteCompanyParameter(context_.db(), "LicTransport", eLicenceTransport->text());
    if (!error.isEmpty())
        platform::ShowWarning(QStringLiteral("problèmes : ") + error);
    else
        platform::ShowMessage(QStringLiteral("Le numéro de licence transport est bien enregistré"));
}

void TfParamsGlobal::btnCompteBancaireClick()
{
    // The IBAN is normalised, and the BIC is trimmed and uppercased, so " abcdefgh " is checked
    // and stored as "ABCDEFGH".
    const QString iban = operations::IbanNormalise(eIBAN->text());
    const QString bic = eBIC->text().trimmed().toUpper();
    // A BIC without an IBAN is refused, but an IBAN without a BIC is accepted. Both empty is valid
    // too, and it removes the account.
    if (iban.isEmpty() && !bic.isEmpty()) {
        platform::ShowWarning(QStringLiteral("Donnez l'IBAN du compte avec son BIC."));
        return;
    }
    if (!iban.isEmpty() && !operations::IbanValide(iban)) {
        // The message quotes the IBAN as typed, trimmed, rather than its normalised form, so the
        // user recognises it.
        platform::ShowWarning(QStringLiteral("L'IBAN « %1 » n'est pas valide : vérifiez-le, lettres et chiffres, "
                                             "clé comprise.")
                                  .arg(eIBAN->text().trimmed()));
        return;
    }
    if (!bic.isEmpty() && !operations::BicValide(bic)) {
        platform::ShowWarning(
            QStringLiteral("Le BIC « %1 » n'est pas valide : il a 8 ou 11 lettres et chiffres.").arg(bic));
        return;
    }
    fb::Database &db = context_.db();
    // Both writes are always attempted, and their error texts are concatenated into one warning.
    const QString errors = WriteCompanyParameter(db, "IBAN", iban) + WriteCompanyParameter(db, "BIC", bic);
    if (!errors.isEmpty()) {
        platform::ShowWarning(QStringLiteral("problèmes : ") + errors);
        return;
    }
    // After a successful save, the fields show the stored values, with the IBAN in its printed
    // form.
    eIBAN->setText(operations::CompteBancaire{iban, bic}.ibanImprime());
    eBIC->setText(bic);
    platform::ShowMessage(iban.isEmpty() ? QStringLiteral("Le compte bancaire des factures est retiré")
                                         : QStringLiteral("Le compte bancaire des factures est bien enregistré"));
}

void TfParamsGlobal::btnRecTCPClientClick()
{
    // the three writes are each attempted; their errors are shown together
    fb::Database &db = context_.db();
    // Address, port and password are stored as typed, with no check of their form.
    QString errors = WriteCompanyParameter(db, "IDHost", eServeur->text());
    errors += WriteCompanyParameter(db, "IDPort", ePort->text());
    errors += WriteCompanyParameter(db, "TCPPassword", ePassword->text());
    if (!errors.isEmpty())
        platform::ShowWarning(QStringLiteral("problèmes : ") + errors);
    else
        platform::ShowMessage(QStringLiteral("Les infos de serveurs ont bien été changées"));
}

void TfParamsGlobal::btnTestClick()
{
    // The test uses the values typed in the fields, so a server can be tried before it is saved.
    mLog->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString report;
    if (context_.partner) {
        report = context_.partner->TestServeur(eServeur->text(), ePort->text());
    } else {
        // This client exists only for this call and is built on the context's database.
        TdmTcpClient client(context_.database);
        report = client.TestServeur(eServeur->text(), ePort->text());
    }
    QApplication::restoreOverrideCursor();
    // The window shows the French rewrite, while the log below keeps the client's original report.
    mLog->setPlainText(reportInFrench(report, eServeur->text() + ':' + ePort->text()));
    try {
        WriteLog(QStringLiteral("Test du serveur TCP : ") + report); // the client's own line
    } catch (const std::exception &) {
        // the log cannot be written: the window has shown the outcome
    }
}
