#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTcpSocket>

#include <functional>

// A blocking TCP connection with time limits, for the synchronous exchanges of the program: every wait is bounded
// by its own time-out and by the deadline of the whole exchange, gives up when the cancel check says so, and every
// failure (refused, unknown host, time-out, closed by the peer, cancelled) raises platform::Error with a French
// text. Disconnects when destroyed. Usable in any thread (it needs no event loop).
class TcpConnection
{
public:
    TcpConnection(int connectTimeout, int readTimeout); // milliseconds
    ~TcpConnection();
    TcpConnection(const TcpConnection &) = delete;
    TcpConnection &operator=(const TcpConnection &) = delete;

    // The limit of the whole exchange, and its length for the messages.
    void setDeadline(QDeadlineTimer deadline, int milliseconds);
    // Asked between short waits; true stops the exchange ("échange annulé").
    void setCancelCheck(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

    struct Line {
        QByteArray text;       // without the LF and a CR before it
        bool complete = false; // false: the peer closed the connection before the line end
    };

    void connectTo(const QString &host, quint16 port);
    // One line up to LF; the bytes after which the peer closed come back incomplete. A line longer than
    // tcporder::MaxLineLength raises an error.
    Line readLine();
    void write(const QByteArray &bytes);
    void disconnect();

    // "10 s", "250 ms": a time limit as the messages show it.
    static QString durationText(int milliseconds);

private:
    enum class Wait { ReadyRead, BytesWritten };
    // Waits in short slices; false when the peer's side ended the wait (closed, error).
    bool wait(Wait what, int timeout, const QString &timeoutText);
    [[noreturn]] void fail(const QString &text);

    QTcpSocket socket_;
    int connectTimeout_;
    int readTimeout_;
    QDeadlineTimer deadline_ = QDeadlineTimer::Forever;
    int deadlineLength_ = 0;
    std::function<bool()> cancelled_;
};
