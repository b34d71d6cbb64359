/*
 * Tests the partner order server used by tests and demonstrations by speaking its TCP protocol
 * directly. The server greets with a line, then for each order reads a TransportOrder command
 * line, a length and a scrambled block, and answers with one reply line. RawClient performs each
 * step blocking with fixed timeouts, while PartnerThread runs the server and keeps the orders it
 * received. The cases cover orders split across many writes, refused commands and lengths, an
 * endless line, the range of order numbers and the command-line check of the first number.
 */
#include "PartnerFixture.h"
#include "TestRegistry.h"

#include "deliveries/tcp/TcpOrderProtocol.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>

namespace
{

// Talks to the server the way a client would, one blocking step at a time.
class RawClient
{
public:
    // Fails the current test when no connection is made within five seconds.
    explicit RawClient(quint16 port)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket_.waitForConnected(5000));
    }
    // Waits until a whole line is buffered, up to five seconds per wait, and decodes it with the
    // protocol's line decoding; a wait that ends with no data gives '<rien>', so a comparison
    // fails with a readable value.
    QString readLine()
    {
        while (!socket_.canReadLine())
            if (!socket_.waitForReadyRead(5000))
                return QStringLiteral("<rien>");
        return tcporder::DecodeTextLine(socket_.readLine());
    }
    void write(const QByteArray &bytes)
    {
        socket_.write(bytes);
        socket_.waitForBytesWritten(5000);
    }
    // True when the server closes the connection within a second.
    bool closedByServer()
    {
        if (socket_.state() == QAbstractSocket::UnconnectedState)
            return true;
        socket_.waitForReadyRead(1000);
        return socket_.error() == QAbstractSocket::RemoteHostClosedError;
    }

private:
    QTcpSocket socket_;
};

} // namespace

// The partner server of the tests and demonstrations, driven byte by byte.
class TestPartnerServer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The order is cut into 5-byte writes with a short pause between them, so the server must
    // gather command, length and block across many reads; numbering from 41, the first order gets
    // 41 and the next, sent whole, gets 42.
    void acknowledgesOrdersSentInPieces()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setNextNumber(41); });
        RawClient client(partner.port());
        QCOMPARE(client.readLine(), QString("Serveur d'ordres de transport prêt"));
        const QByteArray block = tcporder::EncodeBlock({"ID;7", "R_NOM;Usine de Voiron"});
        // One order on the wire: the command as a text line, then the block's length, then the
        // block.
        const QByteArray message =
            tcporder::EncodeTextLine("TransportOrder") + tcporder::EncodeLength(block.size()) + block;
        for (qsizetype at = 0; at < message.size(); at += 5) {
            client.write(message.mid(at, 5));
            QTest::qWait(2);
        }
        QCOMPARE(client.readLine(), QString("ordre Recu ID;41"));
        client.write(tcporder::EncodeTextLine("TransportOrder") + tcporder::EncodeLength(block.size()) + block);
        QCOMPARE(client.readLine(), QString("ordre Recu ID;42"));
        QCOMPARE(partner.orders().size(), 2);
        QCOMPARE(partner.orders().first().lines, QStringList({"ID;7", "R_NOM;Usine de Voiron"}));
    }

    // An unknown command gets a reply and the connection stays open; a length of 0, below 0 or
    // above MaxBlockSize gets a reply naming it and the connection is closed.
    void refusesWhatIsNotAnOrder_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("closes");
        QTest::newRow("unknown command") << QByteArray("Bonjour\r\n") << "commande inconnue : Bonjour" << false;
        QTest::newRow("empty block") << QByteArray("TransportOrder\r\n") + tcporder::EncodeLength(0)
                                     << "longueur invalide : 0" << true;
        QTest::newRow("negative length") << QByteArray("TransportOrder\r\n") + tcporder::EncodeLength(-5)
                                         << "longueur invalide : -5" << true;
        QTest::newRow("too long") << QByteArray("TransportOrder\r\n") +
                                         tcporder::EncodeLength(tcporder::MaxBlockSize + 1)
                                  << "longueur invalide : " + QString::number(tcporder::MaxBlockSize + 1) << true;
    }
    void refusesWhatIsNotAnOrder()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, reply);
        QFETCH(bool, closes);
        PartnerThread partner;
        RawClient client(partner.port());
        // Reads past the greeting.
        client.readLine();
        client.write(message);
        QCOMPARE(client.readLine(), reply);
        QCOMPARE(client.closedByServer(), closes);
        QVERIFY(partner.orders().isEmpty());
    }

    // 300 MB without a line end: the server closes the connection once the line passes 64 KiB.
    void endlessLineClosesTheConnection()
    {
        PartnerThread partner;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, partner.port());
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray chunk(256 * 1024, 'A');
        qint64 sent = 0;
        QElapsedTimer clock;
        clock.start();
        // Keeps at most four chunks (1 MiB) queued, and stops when the server disconnects, after
        // 300 MB, or after 20 seconds.
        while (socket.state() == QAbstractSocket::ConnectedState && sent < 300LL * 1000 * 1000 && clock.elapsed() < 20000) {
            if (socket.bytesToWrite() < 4 * chunk.size()) {
                socket.write(chunk);
                sent += chunk.size();
            }
            socket.waitForBytesWritten(100);
        }
        QVERIFY2(socket.state() != QAbstractSocket::ConnectedState, qPrintable(QString::number(sent)));
        // The server must have cut the connection long before 64 MB went out.
        QVERIFY2(sent < 64LL * 1000 * 1000, qPrintable(QString::number(sent)));
        QVERIFY(partner.orders().isEmpty());
    }

    // The partner's numbers fit S_ID_PARTENAIRE (INTEGER): a first number that does not is refused, and past the
    // largest the server numbers no more.
    void numbersFitTheColumn()
    {
        PartnerOrderServer server;
        // 3000000000 does not fit a 32-bit INTEGER and 0 is below the first allowed number; the
        // largest INTEGER itself is accepted.
        QVERIFY(!server.setNextNumber(3000000000LL));
        QVERIFY(!server.setNextNumber(0));
        QVERIFY(server.setNextNumber(tcporder::MaxPartnerNumber));

        PartnerThread partner([](PartnerOrderServer &s) { s.setNextNumber(tcporder::MaxPartnerNumber); });
        RawClient client(partner.port());
        client.readLine();
        const QByteArray block = tcporder::EncodeBlock({"ID;7"});
        const QByteArray order = tcporder::EncodeTextLine("TransportOrder") + tcporder::EncodeLength(block.size()) + block;
        client.write(order);
        // The first order takes 2147483647; no number follows it, so the second order is refused.
        QCOMPARE(client.readLine(), QString("ordre Recu ID;2147483647"));
        client.write(order);
        QCOMPARE(client.readLine(), QString("numéros d'ordre épuisés"));
    }

    // The standalone server, started with port 0 and a first number out of range, must exit with
    // code 2 and name the allowed range on standard error.
    void commandLineRefusesAFirstNumberThatDoesNotFit()
    {
        QProcess server;
        server.start(QString(CADRELLE_BINARY_DIR) + "/tools/partner-server/cadrelle-partner-server",
                     {"--port", "0", "--first-number", "3000000000"});
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitCode(), 2);
        const QString error = QString::fromUtf8(server.readAllStandardError());
        QVERIFY2(error.contains("--first-number : de 1 à 2147483647"), qPrintable(error));
    }
};
CADRELLE_TEST(TestPartnerServer)

#include "tst_partnerserver.moc"
