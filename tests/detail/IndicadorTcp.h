#pragma once

// A TCP scale indicator for the weighing window tests: the demo's frame layout (STX, stability
// "E" at 2, six digits from 3, CR), sending the current weight every 40 ms to whoever is
// connected. It can fall silent, and be switched off and on again on its port.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace fixture {

class IndicadorTcp : public QObject {
public:
    bool escuta()
    {
        if (!servidor_.listen(QHostAddress::LocalHost))
            return false;
        connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection())
                clientes_ << s;
        });
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QTcpSocket* s : clientes_)
                if (s && s->state() == QAbstractSocket::ConnectedState && !quadro_.isEmpty())
                    s->write(quadro_);
        });
        timer_.start(40);
        return true;
    }
    quint16 porta() const { return servidor_.serverPort(); }
    // switched off: the connections close and nobody answers; switched on again on its port
    void desliga()
    {
        porta_ = servidor_.serverPort();
        for (QTcpSocket* s : clientes_)
            if (s)
                s->abort();
        clientes_.clear();
        servidor_.close();
    }
    bool liga() { return servidor_.listen(QHostAddress::LocalHost, porta_); }
    void peso(int kg, bool estavel = true)
    {
        quadro_ = QByteArray("\x02") + (estavel ? "E" : " ") + QByteArray::number(kg).rightJustified(6, '0') + "\r";
    }
    void silencio() { quadro_.clear(); }
    // One frame now to whoever is connected (then silent).
    void umQuadro(int kg, bool estavel)
    {
        peso(kg, estavel);
        for (QTcpSocket* s : clientes_)
            if (s && s->state() == QAbstractSocket::ConnectedState)
                s->write(quadro_);
        quadro_.clear();
    }
    // Connections open now (a closed client leaves the list when the indicator next looks).
    int conectados()
    {
        clientes_.removeIf([](const QPointer<QTcpSocket>& s) { return !s || s->state() != QAbstractSocket::ConnectedState; });
        return int(clientes_.size());
    }

private:
    QTcpServer servidor_;
    QList<QPointer<QTcpSocket>> clientes_;
    QTimer timer_;
    QByteArray quadro_;
    quint16 porta_ = 0;
};

} // namespace fixture
