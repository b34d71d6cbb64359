// cadrelle-partner-server: receives transport orders the way a partner's order server does, prints each one and
// acknowledges it with a number of its own.
#include "deliveries/tcp/PartnerOrderServer.h"
#include "deliveries/tcp/TcpOrderProtocol.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace
{

// A single function-local static stream, created on first use, so every message goes through the
// same stdout buffer.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

void print(const QString &text)
{
    // Qt::endl flushes, so each log line shows up at once even when stdout is piped.
    out() << QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm:ss") << " - " << text << Qt::endl;
}

void printOrder(const ReceivedOrder &order)
{
    // Each order line is indented four spaces and passed through tcporder::PrintableText with a
    // limit of 1000.
    for (const QString &line : order.lines)
        out() << "    " << tcporder::PrintableText(line, 1000) << '\n';
    // The lines above end with a plain '\n', which does not flush, so the whole order is flushed
    // once here.
    out().flush();
}

// Rejects non-numeric or negative text by throwing std::invalid_argument, which main turns into
// exit code 2; for example "abc" or "-3" both throw.
qint64 numberOption(const QCommandLineParser &parser, const QString &name)
{
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value < 0)
        throw std::invalid_argument(("nombre attendu pour --" + name + " : " + parser.value(name)).toStdString());
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("cadrelle-partner-server");
    QCommandLineParser parser;
    parser.setApplicationDescription("Serveur d'ordres de transport partenaire (essais et démonstrations).");
    parser.addHelpOption();
    parser.addOptions({
        {"listen", "Adresse d'écoute (127.0.0.1 par défaut, 0.0.0.0 pour toutes).", "adresse", "127.0.0.1"},
        {"port", "Port TCP (5555 par défaut).", "port", "5555"},
        {"first-number", "Numéro donné au premier ordre reçu (1 par défaut).", "numéro", "1"},
        {"password", "Mot de passe exigé dans la ligne Pass (aucun contrôle par défaut).", "mot de passe"},
        {"silent", "Accepte les connexions sans jamais répondre (essai des délais)."},
    });
    // Handles --help itself and stops the program on unknown options, before any server setup.
    parser.process(app);

    PartnerOrderServer server;
    try {
        if (!server.setNextNumber(numberOption(parser, "first-number")))
            throw std::invalid_argument(QStringLiteral("--first-number : de 1 à %1 (le numéro d'ordre du partenaire "
                                                       "est enregistré dans S_ID_PARTENAIRE)")
                                            .arg(tcporder::MaxPartnerNumber)
                                            .toStdString());
        // The upper bound is checked before the quint16 cast because the cast would wrap; for
        // example 70000 would become 4464.
        const qint64 port = numberOption(parser, "port");
        if (port > 65535)
            throw std::invalid_argument("port invalide");
        server.setPassword(parser.value("password"));
        server.setSilent(parser.isSet("silent"));
        QObject::connect(&server, &PartnerOrderServer::logLine, &print);
        QObject::connect(&server, &PartnerOrderServer::orderReceived, &printOrder);
        if (!server.listen(QHostAddress(parser.value("listen")), quint16(port))) {
            QTextStream(stderr) << "écoute impossible : " << server.errorString() << Qt::endl;
            return 1;
        }
    } catch (const std::exception &e) {
        // The messages were encoded with toStdString (UTF-8), so fromUtf8 keeps the accented
        // characters.
        QTextStream(stderr) << QString::fromUtf8(e.what()) << Qt::endl;
        return 2;
    }
    // Prints the port the server reports, not the option text.
    print("en écoute sur " + parser.value("listen") + ":" + QString::number(server.serverPort()));
    return app.exec();
}
