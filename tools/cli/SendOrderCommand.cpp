// cadrelle-cli send-order: sends one transport order to the partner's order server named in SOCIETE (IDHost,
// IDPort, TCPPassword) and prints the order number and the partner's number, tab-separated.
#include "CliCommand.h"

#include "deliveries/tcp/TcpOrderProtocol.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"

namespace
{

const QString Usage = QStringLiteral("send-order BASE S_ID [--resend] [--user NOM --password MOT_DE_PASSE]");

qint64 orderNumber(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0)
        throw CliRefusal("numéro de livraison invalide : " + text);
    return id;
}

int sendOrder(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args, {"--resend"});
    if (positional.size() != 2) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return CliStatus::Refused;
    }
    const qint64 id = orderNumber(positional.at(1));
    fb::Database db;
    cliConfigureConnection(db, positional.first(), args);

    // an order the partner may already hold goes again only with --resend
    TdmTcpClient client(&db);
    if (client.SendOrderOnce(id, {}, cliFlag(args, "--resend"))) {
        out << id << '\t' << client.lastPartnerNumber() << Qt::endl;
        return CliStatus::Success;
    }
    if (!client.lastReply().isEmpty())
        err << "réponse du partenaire : " << client.lastReply() << Qt::endl;
    switch (client.lastOutcome()) {
    case TdmTcpClient::Outcome::MaybeReceived:
        return CliStatus::MaybeReceived;
    case TdmTcpClient::Outcome::Refused:
        return CliStatus::Refused;
    default:
        return CliStatus::Failure;
    }
}

} // namespace

CADRELLE_CLI_COMMAND(sendOrder, "send-order", Usage, sendOrder,
                     "Transmet la livraison S_ID au serveur de commandes du partenaire nommé dans SOCIETE (IDHost, "
                     "IDPort) et affiche le numéro de la livraison et celui du partenaire, séparés par une tabulation.",
                     QList<CliOption>{cliSwitch("--resend")} + cliAccountOptions())
