/*
 * Implements the TCP link component. The constructor wires the delayed-open timer and the socket's
 * signals; open() and close() both abort under closing_, clear the loss flag and reset the frame
 * splitter; receive() turns pending bytes into read events. onFailure_ is held from openAfter
 * until the connection is made, a refused open, a host lookup failure or close() clears it.
 */
#include "scale/SocketCliente.h"

#include "platform/widgets/Guard.h"
#include "scale/TextoPosicional.h"

#include <QScopedValueRollback>

#include <stdexcept>

namespace scale {

ClientSocket::ClientSocket(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ssClientBalanca"));
    delayedOpen_.setSingleShot(true);
    delayedOpen_.setTimerType(Qt::PreciseTimer);
    // The handler is copied out first so clearing onFailure_ cannot destroy it before the call.
    // openStarted is emitted before the failure callback runs, so waiters see the open finish
    // before the error is handled.
    ui::onSignal(&delayedOpen_, &QTimer::timeout, this, [this] {
        const auto onFailure = onFailure_;
        try {
            open();
        } catch (const std::exception& e) {
            onFailure_ = nullptr;
            emit openStarted();
            if (onFailure)
                onFailure(QString::fromUtf8(e.what()));
            return;
        }
        emit openStarted();
    });
    ui::onSignal(&socket_, &QTcpSocket::readyRead, this, [this] { receive(); });
    ui::onSignal(&socket_, &QTcpSocket::connected, this, [this] { onFailure_ = nullptr; });
    ui::onSignal(&socket_, &QTcpSocket::disconnected, this, [this] {
        // closing_ marks the disconnections of our own abort or close; only a disconnection from
        // the other side counts as lost and drops any partial frame.
        if (closing_)
            return;
        lost_ = true;
        splitter_.reset();
        emit linkLost(lostMessage(host_, port_));
    });
    ui::onSignal(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        const QString message = socket_.errorString();
        // A host lookup failure goes once to a pending open's handler, which is moved out and
        // cleared so a later error cannot call it again; other errors go to the error signal.
        if (e == QAbstractSocket::HostNotFoundError && onFailure_) {
            const auto onFailure = std::move(onFailure_);
            onFailure_ = nullptr;
            onFailure(message);
            return;
        }
        emit error(message);
    });
}

QString ClientSocket::lostMessage(const QString& host, int port)
{
    return tr("A comunicação com a balança em \"%1:%2\" foi interrompida. Verifique se a Balança está ligada e "
              "conectada à rede.")
        .arg(host)
        .arg(port);
}

bool ClientSocket::active() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void ClientSocket::open()
{
    if (host_.trimmed().isEmpty())
        throw std::runtime_error("Host não informado");
    if (port_ < 1 || port_ > 65535)
        throw std::runtime_error(QStringLiteral("Porta TCP inválida: %1").arg(port_).toStdString());
    {
        // Dropping a previous connection emits disconnected; with closing_ set it is not reported
        // as a loss, and the rollback restores the flag right after.
        const QScopedValueRollback fechando(closing_, true);
        socket_.abort();
    }
    lost_ = false;
    splitter_.reset();
    // The port was range-checked above, so 70000 throws instead of wrapping in the quint16 cast.
    socket_.connectToHost(host_.trimmed(), quint16(port_));
}

void ClientSocket::close()
{
    // Counted first, so a wait that began before this close sees a changed count.
    ++closes_;
    const bool wasPending = delayedOpen_.isActive();
    delayedOpen_.stop();
    onFailure_ = nullptr;
    {
        const QScopedValueRollback fechando(closing_, true);
        if (socket_.state() != QAbstractSocket::UnconnectedState) {
            socket_.disconnectFromHost();
            socket_.abort();
        }
        socket_.close();
    }
    lost_ = false;
    splitter_.reset();
    // Releases anyone waiting on openStarted for the open that was dropped.
    if (wasPending)
        emit openStarted();
}

void ClientSocket::openAfter(int ms, std::function<void(const QString&)> onFailure)
{
    onFailure_ = std::move(onFailure);
    // A negative delay runs at once; restarting the timer replaces a pending open and its handler.
    delayedOpen_.start(ms < 0 ? 0 : ms);
}

void ClientSocket::setDelimitadores(qint32 caracterInicio, qint32 caracterFim)
{
    // Code 0 means no delimiter; only the low byte counts, so code 258 gives the same character as
    // 2.
    setFraming(caracterInicio == 0 ? QString() : QString(caracterDoCodigo(caracterInicio)),
               caracterFim == 0 ? QString() : QString(caracterDoCodigo(caracterFim)));
}

void ClientSocket::setFraming(const QString& start, const QString& stop)
{
    splitter_.setStartString(start);
    splitter_.setStopString(stop);
}

void ClientSocket::receive()
{
    // Latin-1 maps each byte to one character, so positions in frames match byte positions.
    const QByteArray data = socket_.readAll();
    if (data.isEmpty())
        return;
    // without framing the splitter passes the chunk through whole (keeping at most its
    // newest 4096 characters)
    for (const QString& frame : splitter_.push(QString::fromLatin1(data)))
        emit read(frame);
}

} // namespace scale
