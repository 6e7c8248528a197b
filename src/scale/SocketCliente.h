#pragma once

// The TCP link's component: a non-blocking client socket whose read event delivers the text
// that is pending. No widget code.
//
// When the indicator closes a connection that was established (switched off, network cut),
// linkLost carries the operator's message and lost() stays true until the next open(); closing
// it ourselves is no loss.

#include "scale/PacketSplitter.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace scale {

class ClientSocket : public QObject {
    Q_OBJECT
public:
    explicit ClientSocket(QObject* parent = nullptr);

    QString host() const { return host_; }
    void setHost(const QString& host) { host_ = host; }
    int port() const { return port_; }
    void setPort(int port) { port_ = port; }

    // Connected to the indicator.
    bool active() const;
    // The connection was closed by the indicator's side, not by close().
    bool lost() const { return lost_; }
    // Starts connecting to host:port (the connection completes later). Throws
    // std::runtime_error when there is no host or the port is not 1 to 65535.
    void open();
    // Disconnects and closes; a pending delayed open is dropped.
    void close();
    // Counts the closes: a wait that began before a close knows the socket it waited for is gone.
    quint64 closes() const { return closes_; }

    // Opens after `ms` milliseconds, without blocking. onFailure receives the error's own text
    // when the open refuses, or when the host name cannot be resolved.
    void openAfter(int ms, std::function<void(const QString&)> onFailure);
    bool openPending() const { return delayedOpen_.isActive(); }

    // Frames: with a start and/or stop string, the read event delivers each complete frame
    // (delimiters included) instead of the raw pending text, so a frame split across two TCP
    // segments is never read as two short readings. Empty strings: raw pending text.
    void setDelimitadores(qint32 caracterInicio, qint32 caracterFim);
    void setFraming(const QString& start, const QString& stop);
    const PacketSplitter& splitter() const { return splitter_; }

    QTcpSocket& socket() { return socket_; }

    // The operator's text of a lost connection (Portuguese, translated by the session's language).
    static QString lostMessage(const QString& host, int port);

signals:
    // Received text: all text pending at that moment, or one frame with framing on.
    void read(const QString& text);
    // A socket error; the weighing windows swallow it.
    void error(const QString& message);
    // A delayed open ran (or was dropped by close()).
    void openStarted();
    // The established connection was closed by the other side: lost() is true; message is
    // lostMessage.
    void linkLost(const QString& message);

private:
    void receive();

    QTcpSocket socket_;
    QTimer delayedOpen_;
    QString host_;
    int port_ = 0;
    std::function<void(const QString&)> onFailure_;
    PacketSplitter splitter_;
    bool lost_ = false;
    quint64 closes_ = 0;
    bool closing_ = false;   // our own close or reopen: its disconnection is no loss
};

} // namespace scale
