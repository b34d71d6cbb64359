#include "app/TfParamsGlobal.h"

#include "db/DataFunctions.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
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
                                        }})

namespace
{

template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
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
    diversLayout->addWidget(fieldGroup(QStringLiteral("N° de Licence Transport"), eLicenceTransport, btnLicenceTransport));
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

void TfParamsGlobal::loadParameters()
{
    try {
        fb::Database &db = context_.db();
        eMonnaie->setText(ReadCompanyParameter(db, "MONNAIE"));
        eLicenceTransport->setText(ReadCompanyParameter(db, "LicTransport"));
        eServeur->setText(ReadCompanyParameter(db, "IDHost"));
        ePort->setText(ReadCompanyParameter(db, "IDPort"));
        ePassword->setText(ReadCompanyParameter(db, "TCPPassword"));
        db.setConnected(false);
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("problèmes : ") + platform::errorText(e));
    }
}

void TfParamsGlobal::BitBtn1Click()
{
    const QString error = WriteCompanyParameter(context_.db(), "MONNAIE", eMonnaie->text());
    if (!error.isEmpty())
        platform::ShowWarning(QStringLiteral("problèmes : ") + error);
    else
        platform::ShowMessage(QStringLiteral("La monnaie a bien été changée"));
}

void TfParamsGlobal::btnLicenceTransportClick()
{
    const QString error = WriteCompanyParameter(context_.db(), "LicTransport", eLicenceTransport->text());
    if (!error.isEmpty())
        platform::ShowWarning(QStringLiteral("problèmes : ") + error);
    else
        platform::ShowMessage(QStringLiteral("Le numéro de licence transport est bien enregistré"));
}

void TfParamsGlobal::btnRecTCPClientClick()
{
    // the three writes are each attempted; their errors are shown together
    fb::Database &db = context_.db();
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
    mLog->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString report;
    if (context_.partner) {
        report = context_.partner->TestServeur(eServeur->text(), ePort->text());
    } else {
        TdmTcpClient client(context_.database);
        report = client.TestServeur(eServeur->text(), ePort->text());
    }
    QApplication::restoreOverrideCursor();
    mLog->setPlainText(report);
}
