/*
 * Tests the TCP sending of a delivery order to the partner, from the wire format up to what the
 * order row holds afterwards. TestTcpProtocol checks the tcporder helpers: line scrambling,
 * big-endian lengths, recognising an acknowledgement, reading a partner number from it, and making
 * replies printable. TestTcpSend drives TdmTcpClient against a PartnerThread on the loopback, with
 * host, port and password read from parameters in the test database, and checks the forty lines
 * sent, the number and TCPok status stored on success, and that each failure leaves the order as
 * it was. TestTcpDoubt uses ScriptedPartner replies for the case where the whole order went out
 * but no usable number came back: the outcome is MaybeReceived, a dated note is added to the
 * internal comment, and SendOrderOnce then asks before sending again.
 */
#include "MessageRecorder.h"
#include "PartnerFixture.h"
#include "TestRegistry.h"

#include "deliveries/tcp/TcpOrderProtocol.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "session/AppValues.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

namespace
{

// Id of the ready order that prepare inserts and most cases send.
const int kOrder = 1001;
const QString kCarrier = QStringLiteral("Transports Martin Europe");

// The order's columns as the partner must read them, in the order of the message.
const QList<QPair<QString, QVariant>> &orderColumns()
{
    // Their order matters: the client must send these columns in exactly this order after the six
    // header lines, and a null value must travel as empty text, as text() gives.
    static const QList<QPair<QString, QVariant>> columns{{"R_NOM", "Emballages Roche"},
                                                         {"R_RUE_1", "31 boulevard Joliot-Curie"},
                                                         {"R_RUE_2", "Bâtiment B"},
                                                         {"R_CODE_POSTAL", "69200"},
                                                         {"R_VILLE", "Vénissieux"},
                                                         {"R_PAYS", "France"},
                                                         {"R_TELEPHONE", "04 78 70 12 90"},
                                                         {"R_TELECOPIE", "04 78 70 12 91"},
                                                         {"R_EMAIL", "ventes@roche.fr"},
                                                         {"R_HORAIRES", "8h-12h / 14h-17h"},
                                                         {"R_INFOS_1", "Quai n°3"},
                                                         {"R_INFOS_2", "Sonner à l'accueil"},
                                                         {"L_NOM", "Cœur d’Alpes"},
                                                         {"L_RUE_1", "2 route de Grenoble"},
                                                         {"L_RUE_2", ""},
                                                         {"L_CODE_POSTAL", "38500"},
                                                         {"L_VILLE", "Voiron"},
                                                         {"L_PAYS", "France"},
                                                         {"L_TELEPHONE", "04 76 05 48 32"},
                                                         {"L_TELECOPIE", QVariant()},
                                                         {"L_EMAIL", "contact@alpes.fr"},
                                                         {"L_HORAIRES", "7h-15h"},
                                                         {"L_INFOS_1", "Hayon obligatoire"},
                                                         {"L_INFOS_2", QVariant()},
                                                         {"C_DATE_PRET", "de suite"},
                                                         {"C_DATE_LIVRAISON", "le 14/12/2026"},
                                                         {"C_NOMBRE_COLIS", 3},
                                                         {"C_COLIS_PAL", "palette(s)"},
                                                         {"C_POIDS", 1250},
                                                         {"C_DIMENSION", "120x80x150"},
                                                         {"C_NATURE", "Palettes"},
                                                         {"C_EUROP_CHARG", 3},
                                                         {"C_EUROP_RENDU", 0},
                                                         {"C_COMMENTAIRE", "Fragile : 20 € de casse déjà"}};
    return columns;
}

// Null becomes an empty string, so a null column is expected as 'NAME;'.
QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Row for an order of site 1 with the carrier's name and the given status, plus every column of
// orderColumns.
void insertOrder(TestDatabase &tdb, int id, const QString &carrier, const QString &status = "Prête")
{
    QVariantMap values{{"S_ID", id}, {"S_ID_SITE", 1}, {"T_NOM", carrier}, {"S_SUIVI", status}};
    for (const auto &[name, value] : orderColumns())
        values.insert(name, value);
    insertRow(tdb, "LIVRAISONS0", values);
}

// A database with the demo-like carrier, one ready order and the partner settings pointing at `port`.
void prepare(TestDatabase &tdb, quint16 port)
{
    // IDHost, IDPort and TCPPassword are the parameters the client reads to reach the partner.
    setParameter(tdb, "IDHost", "127.0.0.1");
    setParameter(tdb, "IDPort", QString::number(port));
    setParameter(tdb, "TCPPassword", "s3cret");
    insertCarrier(tdb, 18, kCarrier, "CDR-0221");
    insertOrder(tdb, kOrder, kCarrier);
}

// Keeps the part of each line before its first semicolon, so the order of names can be compared
// without the values.
QStringList names(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines)
        result << line.section(';', 0, 0);
    return result;
}

// Six header lines, then the 34 order columns: 40 in all.
QStringList expectedNames()
{
    QStringList result{"TimeSend", "P_TYPE", "Compte", "Pass", "ID", "C_MONNAIE"};
    for (const auto &column : orderColumns())
        result << column.first;
    return result;
}

// What a failed or doubtful send must leave: no partner number and the status still Prête.
void verifyNothingStored(TestDatabase &tdb)
{
    QVERIFY(tdb.scalar("select S_ID_PARTENAIRE from LIVRAISONS0 where S_ID = 1001").isNull());
    QCOMPARE(tdb.scalar("select S_SUIVI from LIVRAISONS0 where S_ID = 1001").toString(), QString("Prête"));
}

} // namespace

// The wire format both ends agree on.
class TestTcpProtocol : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scrambledLinesComeBackWhole_data()
    {
        // Lines within Windows-1252 come back unchanged, € and œ included; characters outside that
        // code page, here Ł and ź, come back as '?'.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("received");
        QTest::newRow("ascii") << "R_NOM;Transports Martin"
                               << "R_NOM;Transports Martin";
        QTest::newRow("latin-1") << "R_VILLE;Vénissieux, Île-de-France"
                                 << "R_VILLE;Vénissieux, Île-de-France";
        QTest::newRow("euro and oe") << "C_COMMENTAIRE;20 € pour le cœur d’artichaut"
                                     << "C_COMMENTAIRE;20 € pour le cœur d’artichaut";
        QTest::newRow("outside the code page") << "L_VILLE;Łódź"
                                               << "L_VILLE;?ód?";
        QTest::newRow("empty value") << "Compte;"
                                     << "Compte;";
    }
    void scrambledLinesComeBackWhole()
    {
        QFETCH(QString, line);
        QFETCH(QString, received);
        // The scrambled bytes must contain neither line-end byte, since lines are framed by them,
        // and must not show the line's first three characters.
        const QByteArray scrambled = tcporder::ScrambleLine(line);
        QCOMPARE(scrambled.size(), line.size()); // one byte per character in Windows-1252
        QVERIFY(!scrambled.contains('\r') && !scrambled.contains('\n'));
        QVERIFY(!scrambled.contains(line.left(3).toLatin1()));
        // Two copies of the line go through a whole block and back, so splitting the block into
        // lines is tested too.
        QCOMPARE(tcporder::DecodeBlock(tcporder::EncodeBlock({line, line})), QStringList({received, received}));
    }

    void keyIsTheAgreedByte()
    {
        // the partner descrambles with 0x0B: "A" (0x41) travels as 0x4A, the euro sign (0x80) as 0x8B
        QCOMPARE(tcporder::ScrambleKey, quint8(0x0B));
        QCOMPARE(tcporder::ScrambleLine(QString::fromUtf8("A€")), QByteArray("\x4A\x8B"));
    }

    void lengthIsBigEndian()
    {
        // Most significant byte first; 2345 survives an encode-decode round trip.
        QCOMPARE(tcporder::EncodeLength(0x01020304), QByteArray("\x01\x02\x03\x04", 4));
        QCOMPARE(tcporder::DecodeLength(tcporder::EncodeLength(2345)), 2345);
    }

    void acknowledgement_data()
    {
        // Only the exact, case-sensitive prefix 'ordre Recu ID;' is an acknowledgement, yet
        // PartnerNumberText returns whatever follows the first semicolon, even in a refused reply,
        // keeping later semicolons; no semicolon gives empty text.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("number");
        QTest::newRow("acknowledged") << "ordre Recu ID;12345" << true << "12345";
        QTest::newRow("second semicolon kept") << "ordre Recu ID;12;3" << true << "12;3";
        QTest::newRow("accented") << "ordre reçu ID;12345" << false << "12345";
        QTest::newRow("capital") << "Ordre Recu ID;12345" << false << "12345";
        QTest::newRow("no semicolon") << "ordre Recu ID" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void acknowledgement()
    {
        QFETCH(QString, reply);
        QFETCH(bool, accepted);
        QFETCH(QString, number);
        QCOMPARE(tcporder::IsAcknowledgement(reply), accepted);
        QCOMPARE(tcporder::PartnerNumberText(reply), number);
    }

    // Only a whole number from 1 to what S_ID_PARTENAIRE holds is a partner's number.
    void partnerNumber_data()
    {
        // 0 stands for no number: zero itself, signs, spaces, decimal points or commas, letters,
        // an empty value, anything past 2147483647 and any reply that is no acknowledgement all
        // give 0.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("number");
        QTest::newRow("one") << "ordre Recu ID;1" << qint64(1);
        QTest::newRow("largest") << "ordre Recu ID;2147483647" << qint64(2147483647);
        QTest::newRow("zero") << "ordre Recu ID;0" << qint64(0);
        QTest::newRow("negative") << "ordre Recu ID;-4" << qint64(0);
        QTest::newRow("decimal") << "ordre Recu ID;4.5" << qint64(0);
        QTest::newRow("decimal comma") << "ordre Recu ID;4,5" << qint64(0);
        QTest::newRow("out of range") << "ordre Recu ID;3000000000" << qint64(0);
        QTest::newRow("just past") << "ordre Recu ID;2147483648" << qint64(0);
        QTest::newRow("sign") << "ordre Recu ID;+12" << qint64(0);
        QTest::newRow("space") << "ordre Recu ID; 12" << qint64(0);
        QTest::newRow("letters") << "ordre Recu ID;A12" << qint64(0);
        QTest::newRow("empty") << "ordre Recu ID;" << qint64(0);
        QTest::newRow("not an acknowledgement") << "refus;12" << qint64(0);
    }
    void partnerNumber()
    {
        QFETCH(QString, reply);
        QFETCH(qint64, number);
        QCOMPARE(tcporder::PartnerNumber(reply), number);
    }

    // Escape, CR, LF, bell and the right-to-left override U+202E each become '?', while € and é
    // stay; with a limit of 10, a 500-character text keeps 10 characters followed by an ellipsis.
    void printableText()
    {
        QCOMPARE(tcporder::PrintableText(QString::fromUtf8("ordre\x1b[2J\r\nRecu\x07 \u202e€é")),
                 QString::fromUtf8("ordre?[2J??Recu? ?€é"));
        QCOMPARE(tcporder::PrintableText(QString(500, 'x'), 10), QString(10, 'x') + QChar(0x2026));
    }
};
CADRELLE_TEST(TestTcpProtocol)

// Sending an order to a real partner server on the loopback.
class TestTcpSend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Names are compared in order, then the header values for carrier account, password, order id
    // and currency, then each column as 'NAME;value' with null as empty; TimeSend must parse as
    // day/month/year time and lie within a minute of now.
    void sendsTheFortyLinesInOrder()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setNextNumber(12345); });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());

        QVERIFY(client.SendOrderDelivery(kOrder));
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(partner.orders().size(), 1);
        const ReceivedOrder order = partner.orders().first();
        QCOMPARE(names(order.lines), expectedNames());
        QCOMPARE(order.lines.mid(1, 5), QStringList({"P_TYPE;Clients", "Compte;CDR-0221", "Pass;s3cret", "ID;1001",
                                                     QString::fromUtf8("C_MONNAIE;€")}));
        for (int i = 0; i < orderColumns().size(); ++i)
            QCOMPARE(order.lines.at(6 + i), orderColumns().at(i).first + ';' + text(orderColumns().at(i).second));
        const QDateTime sent = QDateTime::fromString(order.value("TimeSend"), "dd/MM/yyyy HH:mm:ss");
        QVERIFY2(qAbs(sent.secsTo(QDateTime::currentDateTime())) < 60, qPrintable(order.value("TimeSend")));
    }

    // The declared length counts each line's scrambled bytes plus two for its line end; the
    // received block must have exactly that size, and 40 lines of real data take more than 780
    // bytes.
    void blockLengthIsTheScrambledBytesPlusTwoPerLine()
    {
        PartnerThread partner;
        TestDatabase tdb;
        prepare(tdb, partner.port());
        TdmTcpClient client(&tdb.db());
        QVERIFY(client.SendOrderDelivery(kOrder));

        const ReceivedOrder order = partner.orders().first();
        qint32 expected = 0;
        for (const QString &line : order.lines)
            expected += qint32(tcporder::ScrambleLine(line).size()) + 2;
        QCOMPARE(order.declaredLength, expected);
        QCOMPARE(order.block.size(), expected);
        QVERIFY(expected > 40 * 2 + 700);
        QVERIFY(!order.block.contains("Emballages")); // nothing readable travels
    }

    // On the acknowledgement the partner's number goes into S_ID_PARTENAIRE and the status becomes
    // TCPok.
    void acknowledgementStoresTheNumberAndTCPok()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setNextNumber(12345); });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        TdmTcpClient client(&tdb.db());
        QVERIFY(client.SendOrderDelivery(kOrder));
        QVERIFY(!tdb.db().connected()); // the send leaves the database disconnected
        QCOMPARE(client.lastReply(), QString("ordre Recu ID;12345"));
        QCOMPARE(tdb.scalar("select S_ID_PARTENAIRE from LIVRAISONS0 where S_ID = 1001").toInt(), 12345);
        QCOMPARE(tdb.scalar("select S_SUIVI from LIVRAISONS0 where S_ID = 1001").toString(), QString("TCPok"));
    }

    void carrierAccount_data()
    {
        // The carrier's external account goes into the Compte line, empty when the carrier has
        // none; a quote in the carrier's name must not break the lookup.
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<QString>("line");
        QTest::newRow("with account") << "Fret Dauphiné" << QVariant("FD-77") << "Compte;FD-77";
        QTest::newRow("without account") << "Fret Dauphiné" << QVariant() << "Compte;";
        QTest::newRow("quote in the name") << "Transports l'Hôte" << QVariant("LH-1") << "Compte;LH-1";
    }
    void carrierAccount()
    {
        QFETCH(QString, carrier);
        QFETCH(QVariant, account);
        QFETCH(QString, line);
        PartnerThread partner;
        TestDatabase tdb;
        setParameter(tdb, "IDHost", "127.0.0.1");
        setParameter(tdb, "IDPort", QString::number(partner.port()));
        insertCarrier(tdb, 23, carrier, account);
        insertOrder(tdb, 1002, carrier);
        TdmTcpClient client(&tdb.db());

        // mid(7) drops 'Compte;', so GetCompteExterneTransporteur is compared with the bare
        // account.
        QCOMPARE(client.GetCompteExterneTransporteur(1002), line.mid(7));
        QVERIFY(client.SendOrderDelivery(1002));
        QCOMPARE(partner.orders().first().lines.at(2), line);
        QCOMPARE(partner.orders().first().lines.at(3), QString("Pass;")); // no password set
    }

    // The order carries the currency of the run-time values it is given, the company's when they name none.
    void currencyOfTheRunTimeValues_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("line");
        QTest::newRow("none named") << "" << QString::fromUtf8("C_MONNAIE;€");
        QTest::newRow("one named") << "CHF" << "C_MONNAIE;CHF";
    }
    void currencyOfTheRunTimeValues()
    {
        QFETCH(QString, currency);
        QFETCH(QString, line);
        TestDatabase tdb;
        prepare(tdb, 1); // the lines are built, not sent
        AppValues values;
        values.aMonnaie = currency;
        TdmTcpClient client(&tdb.db());
        client.setValues(&values);
        // Index 5 is the C_MONNAIE header line; an empty currency in the values falls back to €.
        QCOMPARE(client.BuildOrderLines(kOrder).at(5), line);
    }

    void replyThatIsNoAcknowledgementStoresNothing_data()
    {
        // %1 in a format is replaced by the server's number; replies without it are sent as they
        // stand.
        QTest::addColumn<QString>("reply");
        QTest::newRow("reçu") << "ordre reçu ID;%1";
        QTest::newRow("no semicolon") << "ordre Recu ID";
        QTest::newRow("other text") << "refus;%1";
    }
    void replyThatIsNoAcknowledgementStoresNothing()
    {
        QFETCH(QString, reply);
        PartnerThread partner([&](PartnerOrderServer &s) {
            s.setNextNumber(12345);
            s.setReplyFormat(reply);
        });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());

        // A reply that is not an acknowledgement fails the send with no message, keeps the reply
        // in lastReply and stores nothing.
        QVERIFY(!client.SendOrderDelivery(kOrder));
        QCOMPARE(client.lastReply(), reply.contains("%1") ? reply.arg(12345) : reply);
        QCOMPARE(messages.texts, QStringList());
        verifyNothingStored(tdb);
    }

    // A partner that never answers: with a 500 ms read timeout the send fails well within five
    // seconds and its one message names the timeout.
    void silentPartnerTimesOut()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setSilent(true); });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());
        client.setReadTimeout(500);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!client.SendOrderDelivery(kOrder));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(messages.texts, QStringList("erreur :délai de lecture dépassé (500 ms), le serveur ne répond pas"));
        verifyNothingStored(tdb);
    }

    void serverUnreachableOrMisconfigured_data()
    {
        // 'closed' is replaced below by a port nobody listens on; an empty or non-numeric port and
        // an empty host each have their own text.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("nobody listens") << "127.0.0.1"
                                        << "closed"
                                        << "erreur :";
        QTest::newRow("empty port") << "127.0.0.1"
                                    << ""
                                    << "erreur :port du serveur invalide : \"\"";
        QTest::newRow("port not a number") << "127.0.0.1"
                                           << "55x"
                                           << "erreur :port du serveur invalide : \"55x\"";
        QTest::newRow("no host") << ""
                                 << "5555"
                                 << "erreur :adresse du serveur non renseignée";
    }
    void serverUnreachableOrMisconfigured()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, message);
        if (port == "closed")
            port = QString::number(closedPort());
        TestDatabase tdb;
        setParameter(tdb, "IDHost", host);
        setParameter(tdb, "IDPort", port);
        insertCarrier(tdb, 18, kCarrier, "CDR-0221");
        insertOrder(tdb, kOrder, kCarrier);
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());

        // Each case gives exactly one message starting with the expected text, and the order keeps
        // no number and its Prête status.
        QVERIFY(!client.SendOrderDelivery(kOrder));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(message), qPrintable(messages.last()));
        verifyNothingStored(tdb);
    }

    void orderThatCannotBeReadIsNotSent_data()
    {
        // An id with no row, or a table lacking a column the client reads, fails with one error
        // message.
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("alteration");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown order") << 999 << ""
                                       << "Erreur: la livraison 999 n'existe pas";
        QTest::newRow("column missing") << kOrder << "alter table LIVRAISONS0 drop C_COMMENTAIRE"
                                        << "Erreur: ";
    }
    void orderThatCannotBeReadIsNotSent()
    {
        QFETCH(int, order);
        QFETCH(QString, alteration);
        QFETCH(QString, message);
        PartnerThread partner;
        TestDatabase tdb;
        prepare(tdb, partner.port());
        if (!alteration.isEmpty())
            tdb.exec(alteration);
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());

        QVERIFY(!client.SendOrderDelivery(order));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(message), qPrintable(messages.last()));
        // Waits 100 ms for an order at the partner; none may arrive.
        QVERIFY(!QTest::qWaitFor([&] { return !partner.orders().isEmpty(); }, 100)); // nothing reaches the partner
        verifyNothingStored(tdb);
    }

    // After the first SendOrderOnce stores 500, the second is refused with its own message, and
    // the partner still holds one order.
    void secondOrderTcpIsRefused()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setNextNumber(500); });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());

        QVERIFY(client.SendOrderOnce(kOrder));
        QCOMPARE(messages.texts, QStringList("Odre de transpor envoyé"));
        messages.clear();
        QVERIFY(!client.SendOrderOnce(kOrder));
        QCOMPARE(messages.texts, QStringList("L'ordre TCP a déjà été envoyé."));
        QCOMPARE(partner.orders().size(), 1);
        QCOMPARE(tdb.scalar("select S_ID_PARTENAIRE from LIVRAISONS0 where S_ID = 1001").toInt(), 500);
    }

    // The partner expects another password and replies with a refusal: SendOrderOnce fails, shows
    // the reply in its message, and stores nothing.
    void refusedSendIsReportedAsNotSent()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setPassword("autre"); });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());

        QVERIFY(!client.SendOrderOnce(kOrder));
        QCOMPARE(client.lastReply(), QString("mot de passe refusé"));
        QCOMPARE(messages.texts, QStringList("Odre pas envoyé : réponse du partenaire : mot de passe refusé"));
        verifyNothingStored(tdb);
    }

    // TestServeur returns text ending in ' Connection OK' when it connects and starting with 'Bad
    // Connect :' when it cannot, and a non-numeric port gives the same invalid-port text as
    // sending.
    void testServeur()
    {
        PartnerThread partner;
        TdmTcpClient client;
        QVERIFY2(client.TestServeur("127.0.0.1", QString::number(partner.port())).endsWith(" Connection OK"),
                 qPrintable(client.TestServeur("127.0.0.1", QString::number(partner.port()))));
        QVERIFY(client.TestServeur("127.0.0.1", QString::number(closedPort())).startsWith("Bad Connect :"));
        QCOMPARE(client.TestServeur("127.0.0.1", "x"), QString("Bad Connect :port du serveur invalide : \"x\""));
    }

private:
    // A port on which nothing listens any more.
    static quint16 closedPort()
    {
        // Listening on port 0 lets the system pick a free port; closing right away leaves that
        // port with no listener.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }
};
CADRELLE_TEST(TestTcpSend)

namespace
{
// Internal comment of the test order, where doubtful sends are noted.
QString commentOf(TestDatabase &tdb)
{
    return tdb.scalar("select S_COMMENTAIRE_INTERNE from LIVRAISONS0 where S_ID = 1001").toString();
}

// Start of the message shown when the order went out but no usable number came back.
const QString MaybeReceived = QStringLiteral("L'ordre a peut-être été reçu par le partenaire : ");
// Question shown before resending an order the partner may already hold.
const QString AskResend = QStringLiteral("L'ordre TCP a peut-être déjà été reçu. Renvoyer ?");
} // namespace

// The partner may hold the order once the whole of it went out: an unusable reply never stores a number, says so,
// is recorded on the order, and the next send asks first.
class TestTcpDoubt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unusableReplyAfterTheOrder_data()
    {
        // Each row is a reply and what the partner does after it: numbers that cannot be stored, a
        // line cut off by reset or close, silence until the 500 ms timeout, or a close with
        // nothing; reason is a part the message must contain.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("then");
        QTest::addColumn<QString>("reason");
        const int close = int(ScriptedPartner::Then::Close);
        const int reset = int(ScriptedPartner::Then::Reset);
        const int hold = int(ScriptedPartner::Then::Hold);
        QTest::newRow("number 0") << QByteArray("ordre Recu ID;0\r\n") << close << "« 0 »";
        QTest::newRow("negative") << QByteArray("ordre Recu ID;-4\r\n") << close << "« -4 »";
        QTest::newRow("decimal") << QByteArray("ordre Recu ID;4.5\r\n") << close << "« 4.5 »";
        QTest::newRow("out of range") << QByteArray("ordre Recu ID;3000000000\r\n") << close << "« 3000000000 »";
        QTest::newRow("cut, then reset") << QByteArray("ordre Recu ID;55") << reset << "réponse coupée";
        QTest::newRow("cut, then closed") << QByteArray("ordre Recu ID;55") << close << "réponse coupée";
        QTest::newRow("no reply") << QByteArray() << hold << "délai de lecture dépassé (500 ms)";
        QTest::newRow("closed without reply") << QByteArray() << close << "connexion fermée";
    }
    void unusableReplyAfterTheOrder()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, then);
        QFETCH(QString, reason);
        ScriptedPartner partner(reply, ScriptedPartner::Then(then));
        TestDatabase tdb;
        prepare(tdb, partner.port());
        // Given false, the recorder answers no to the question.
        MessageRecorder messages(false);
        TdmTcpClient client(&tdb.db());
        client.setReadTimeout(500);

        QVERIFY(!client.SendOrderOnce(kOrder));
        QCOMPARE(client.lastOutcome(), TdmTcpClient::Outcome::MaybeReceived);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(MaybeReceived) && messages.last().contains(reason),
                 qPrintable(messages.last()));
        verifyNothingStored(tdb);
        // The note carries the full message and begins with a day/month/year hour:minute:second
        // timestamp.
        QVERIFY2(commentOf(tdb).contains(" Ordre TCP : " + messages.last()), qPrintable(commentOf(tdb)));
        QVERIFY(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d ").match(commentOf(tdb)).hasMatch());
        // ScriptedPartner counts the orders it received: the whole order did reach it.
        QCOMPARE(partner.orders(), 1);

        // "Ordre TCP" again: asked first, and "no" sends nothing
        messages.clear();
        QVERIFY(!client.SendOrderOnce(kOrder));
        QCOMPARE(messages.texts, QStringList(AskResend));
        QCOMPARE(client.lastOutcome(), TdmTcpClient::Outcome::Refused);
        QVERIFY(!QTest::qWaitFor([&] { return partner.orders() != 1; }, 50)); // nothing more reaches the partner
        QCOMPARE(partner.orders(), 1);
    }

    // The first partner answers every order with number 0, so the send is doubtful and a note
    // follows the existing comment after CR LF. The port parameter is then moved to a second
    // server, the resend question is answered yes, and the order gets 78 from it.
    void confirmedResendGoesAndIsNumbered()
    {
        PartnerThread partner([](PartnerOrderServer &s) {
            s.setNextNumber(77);
            s.setReplyFormat("ordre Recu ID;0");
        });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        tdb.exec("update LIVRAISONS0 set S_COMMENTAIRE_INTERNE = 'Client prévenu' where S_ID = 1001");
        {
            MessageRecorder messages(false);
            TdmTcpClient client(&tdb.db());
            QVERIFY(!client.SendOrderOnce(kOrder));
        }
        QVERIFY2(commentOf(tdb).startsWith("Client prévenu\r\n"), qPrintable(commentOf(tdb)));
        PartnerThread honest([](PartnerOrderServer &s) { s.setNextNumber(78); });
        // IDPort is kept in SOCIETE under NVARIABLE with its value in DATA; changing it redirects
        // the next client.
        tdb.exec("update SOCIETE set DATA = '" + QString::number(honest.port()) + "' where NVARIABLE = 'IDPort'");
        MessageRecorder messages(true);
        TdmTcpClient client(&tdb.db());
        QVERIFY(client.SendOrderOnce(kOrder));
        QCOMPARE(messages.texts, QStringList({AskResend, "Odre de transpor envoyé"}));
        QCOMPARE(tdb.scalar("select S_ID_PARTENAIRE from LIVRAISONS0 where S_ID = 1001").toInt(), 78);
        // the number 0 of the first partner never counted as "already sent"
        QCOMPARE(partner.orders().size(), 1);
        QCOMPARE(honest.orders().size(), 1);
    }

    // A reply that is not an acknowledgement is the partner's refusal: it does not hold the order.
    void refusalIsNotADoubt()
    {
        PartnerThread partner([](PartnerOrderServer &s) { s.setPassword("autre"); });
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());
        // A refusal gives NotSent and adds no note, so the second SendOrderOnce sends again
        // without asking and meets the same refusal.
        QVERIFY(!client.SendOrderOnce(kOrder));
        QCOMPARE(client.lastOutcome(), TdmTcpClient::Outcome::NotSent);
        QVERIFY(commentOf(tdb).isEmpty());
        messages.clear();
        QVERIFY(!client.SendOrderOnce(kOrder)); // no question the second time
        QCOMPARE(messages.texts, QStringList("Odre pas envoyé : réponse du partenaire : mot de passe refusé"));
    }

    void deliveredOrInvoicedOrderIsNotSent_data()
    {
        // A status of Livrée or R_Livrée, or an invoice number with its date, stops the send with
        // its own message.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("Livrée") << "S_SUIVI = 'Livrée'"
                                << "L'ordre TCP n'est pas envoyé : la livraison est livrée.";
        QTest::newRow("R_Livrée") << "S_SUIVI = 'R_Livrée'"
                                  << "L'ordre TCP n'est pas envoyé : la livraison est livrée.";
        QTest::newRow("invoiced") << "S_FACTURE_NUM = 12, S_FACTURE_DATE = current_timestamp"
                                  << "L'ordre TCP n'est pas envoyé : la livraison est facturée.";
    }
    void deliveredOrInvoicedOrderIsNotSent()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        PartnerThread partner;
        TestDatabase tdb;
        prepare(tdb, partner.port());
        tdb.exec("update LIVRAISONS0 set " + change + " where S_ID = 1001");
        const QString status = tdb.scalar("select S_SUIVI from LIVRAISONS0 where S_ID = 1001").toString();
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());
        // Nothing reaches the partner, and neither the status nor the partner number changes.
        QVERIFY(!client.SendOrderOnce(kOrder));
        QCOMPARE(messages.texts, QStringList(message));
        QVERIFY(!QTest::qWaitFor([&] { return !partner.orders().isEmpty(); }, 50)); // nothing reaches the partner
        QCOMPARE(tdb.scalar("select S_SUIVI from LIVRAISONS0 where S_ID = 1001").toString(), status);
        QVERIFY(tdb.scalar("select S_ID_PARTENAIRE from LIVRAISONS0 where S_ID = 1001").isNull());
    }

    // One byte every so often keeps every read alive; the limit of the whole exchange ends it (60 s, here 1.5 s).
    void dribblingPartnerMeetsTheExchangeLimit()
    {
        // After the start of an acknowledgement no read waits past the 1000 ms read timeout, so
        // only the 1500 ms exchange limit, set below the default of 60000, ends it; the order
        // already went out, so the message is the doubtful one.
        ScriptedPartner partner("ordre Recu ID;", ScriptedPartner::Then::Dribble, 250);
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());
        QCOMPARE(client.exchangeLimit(), 60000);
        client.setReadTimeout(1000);
        client.setExchangeLimit(1500);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!client.SendOrderDelivery(kOrder));
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(messages.texts, QStringList(MaybeReceived + "délai total de l'échange dépassé (1500 ms)"));
        verifyNothingStored(tdb);
    }

    // A reply without end: the client gives up at 64 KiB.
    void endlessLineIsCutShort()
    {
        // The partner floods after the start of an acknowledgement; the client must stop within
        // five seconds, and the partner must have pushed less than 50 MB before being cut off.
        ScriptedPartner partner("ordre Recu ID;", ScriptedPartner::Then::Flood);
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!client.SendOrderDelivery(kOrder));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(messages.texts, QStringList(MaybeReceived + "réponse du serveur trop longue"));
        QVERIFY2(partner.flooded() < 50 * 1000 * 1000, qPrintable(QString::number(partner.flooded())));
        verifyNothingStored(tdb);
    }

    // The partner's bytes reach the messages as printable text only.
    void controlCharactersAreReplaced()
    {
        // The number after the acknowledgement holds escape sequences, so it is unusable and the
        // send is in doubt; both the message and lastReply carry '?' in place of each control
        // character.
        ScriptedPartner partner("ordre Recu ID;\x1b]0;pwn\x07\x1b[2J12\r\n", ScriptedPartner::Then::Close);
        TestDatabase tdb;
        prepare(tdb, partner.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());
        QVERIFY(!client.SendOrderDelivery(kOrder));
        QCOMPARE(messages.texts, QStringList(MaybeReceived + "numéro d'ordre du partenaire inutilisable (« ?]0;pwn??[2J12 »)"));
        QCOMPARE(client.lastReply(), QString("ordre Recu ID;?]0;pwn??[2J12"));

        // A refusal is cleaned the same way before lastReply keeps it.
        ScriptedPartner refusing("refus\x1b[31m total\r\n", ScriptedPartner::Then::Close);
        tdb.exec("update SOCIETE set DATA = '" + QString::number(refusing.port()) + "' where NVARIABLE = 'IDPort'");
        QVERIFY(!client.SendOrderDelivery(kOrder));
        QCOMPARE(client.lastReply(), QString("refus?[31m total"));
    }

    // Cancelled before the order went out: not sent, nothing in doubt. After: in doubt.
    void cancelledExchange()
    {
        PartnerThread silent([](PartnerOrderServer &s) { s.setSilent(true); });
        TestDatabase tdb;
        prepare(tdb, silent.port());
        MessageRecorder messages;
        TdmTcpClient client(&tdb.db());
        QElapsedTimer clock;
        // Runs the client's exchange work with a cancel test that turns true 300 ms after the work
        // starts.
        const auto cancelSoon = [&clock](const TdmTcpClient::ExchangeWork &work) {
            clock.start();
            work([&clock] { return clock.elapsed() > 300; });
        };
        // Against the silent server the cancel is expected before the order goes out: a plain
        // error and NotSent, within a second.
        QVERIFY(!client.SendOrderDelivery(kOrder, cancelSoon));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(messages.texts, QStringList("erreur :échange annulé"));
        QCOMPARE(client.lastOutcome(), TdmTcpClient::Outcome::NotSent);

        ScriptedPartner holding(QByteArray(), ScriptedPartner::Then::Hold);
        tdb.exec("update SOCIETE set DATA = '" + QString::number(holding.port()) + "' where NVARIABLE = 'IDPort'");
        messages.clear();
        // The holding partner takes the order and never replies, so the same cancel now leaves the
        // order in doubt.
        QVERIFY(!client.SendOrderDelivery(kOrder, cancelSoon));
        QCOMPARE(messages.texts, QStringList(MaybeReceived + "échange annulé"));
    }
};
CADRELLE_TEST(TestTcpDoubt)

#include "tst_tcpclient.moc"
