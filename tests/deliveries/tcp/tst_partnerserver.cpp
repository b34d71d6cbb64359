#include "PartnerFixture.h"
#include "TestRegistry.h"

#include "deliveries/tcp/TcpOrderProtocol.h"

#include <QTcpSocket>
#include <QTest>

namespace
{

// Talks to the server the way a client would, one blocking step at a time.
class RawClient
{
public:
    explicit RawClient(quint16 port)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket_.waitForConnected(5000));
    }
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
    void acknowledgesOrdersSentInPieces()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setNextNumber(41); });
        RawClient client(partner.port());
        QCOMPARE(client.readLine(), QString("Serveur d'ordres de transport prêt"));
        const QByteArray block = tcporder::EncodeBlock({"ID;7", "R_NOM;Usine de Voiron"});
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
        client.readLine();
        client.write(message);
        QCOMPARE(client.readLine(), reply);
        QCOMPARE(client.closedByServer(), closes);
        QVERIFY(partner.orders().isEmpty());
    }
};
CADRELLE_TEST(TestPartnerServer)

#include "tst_partnerserver.moc"
