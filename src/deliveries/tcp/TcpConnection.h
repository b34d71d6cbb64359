#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

// A blocking TCP connection with time limits, for the synchronous exchanges of the program: every wait is bounded
// and every failure (refused, unknown host, time-out, closed by the peer) raises platform::Error with a French
// text. Disconnects when destroyed.
class TcpConnection
{
public:
    TcpConnection(int connectTimeout, int readTimeout); // milliseconds
    ~TcpConnection();
    TcpConnection(const TcpConnection &) = delete;
    TcpConnection &operator=(const TcpConnection &) = delete;

    void connectTo(const QString &host, quint16 port);
    // One line up to LF, without the LF and a CR before it; text after which the peer closed counts as a line.
    QByteArray readLine();
    void write(const QByteArray &bytes);
    void disconnect();

    // "10 s", "250 ms": a time limit as the messages show it.
    static QString durationText(int milliseconds);

private:
    QByteArray nextLine(); // with its line end
    [[noreturn]] void fail(const QString &timeoutText);

    QTcpSocket socket_;
    int connectTimeout_;
    int readTimeout_;
};
