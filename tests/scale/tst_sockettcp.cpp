// The TCP link against a local indicator: the 250 ms reopen wait and the 300 + 300 ms judgement
// run without blocking, the messages and their exact texts, and the read event (raw pending
// text, or whole frames however the segments are cut).
#include "platform/widgets/MessageBox.h"
#include "scale/Rotinas.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using scale::ClientSocket;
using scale::TParametrizacaoPeriferico;

namespace {

// "I" selects the TCP link. Start 2 and end 13 (CR) match the frames that frame() builds.
TParametrizacaoPeriferico tcp(const QString& host, int port)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("I");
    p.balancaIP = host;
    p.balancaIpPorta = port;
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    return p;
}

QByteArray frame(char status, int weight)
{
    // Example: frame('M', 18380) is STX, "M", "018380", "000000", CR, which is 15 bytes.
    return QByteArray("\x02") + status + QByteArray::number(weight).rightJustified(6, '0') + "000000\r";
}

// A port nobody listens on.
int freePort()
{
    // The system picks the port, and the server closes when it is destroyed on return, so the port
    // number is handed back with nobody listening on it.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class TestSocketTcp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void connectsAfterTheWaitAndIsJudgedActive();
    void nobodyListening();
    void openRefused_data();
    void openRefused();
    void readsFramesHoweverCut();
    void rawTextWithoutDelimiters();
    void closeDropsAPendingOpen();
    void judgedAfterPortBeyond32767();
    void indicatorClosingIsALostLink();

private:
    // server_ listens for the whole run, and clients_ collects every accepted connection so each
    // test can take the newest one.
    QTcpServer server_;
    QList<QTcpSocket*> clients_;
};

void TestSocketTcp::initTestCase()
{
    QVERIFY(server_.listen(QHostAddress::LocalHost));
    // All pending connections are drained, because more than one can be waiting by the time the
    // signal is handled.
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* c = server_.nextPendingConnection())
            clients_ << c;
    });
}

void TestSocketTcp::connectsAfterTheWaitAndIsJudgedActive()
{
    ui::ScriptedMessages messages;
    ClientSocket socket;
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    QTimer ticker;
    // The ticker proves the event loop kept running: a blocking wait would stop the 10 ms ticks.
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);

    // Opening is deferred by 250 ms, so the call returns false, and the socket is still
    // unconnected straight after it.
    QVERIFY(!scale::abrePortaBalanca(socket, tcp(QStringLiteral("127.0.0.1"), server_.serverPort())));
    QCOMPARE(socket.socket().state(), QAbstractSocket::UnconnectedState);   // opens 250 ms later
    QVERIFY(socket.openPending());
    int judged = -1;
    scale::verificaConexaoBalanca(socket, [&](bool active) { judged = active; });
    // The judgement is not delivered synchronously. It arrives only through the callback, later.
    QCOMPARE(judged, -1);
    QTRY_VERIFY_WITH_TIMEOUT(judged != -1, 5000);
    QCOMPARE(judged, 1);
    // The elapsed time covers the 250 ms wait plus the 300 + 300 ms judgement.
    QVERIFY(clock.elapsed() >= 250 + 600);
    // 40 ticks is 400 ms of the at least 850 ms elapsed, which leaves room for timer slack.
    QVERIFY2(ticks >= 40, "the event loop was blocked while waiting");
    QVERIFY(messages.shown().empty());
    QVERIFY(socket.active());
    scale::fechaPortaBalanca(&socket);
    QVERIFY(!socket.active());
}

void TestSocketTcp::nobodyListening()
{
    ui::ScriptedMessages messages;
    ClientSocket socket;
    int errors = 0;
    connect(&socket, &ClientSocket::error, [&] { ++errors; });
    const int port = freePort();
    scale::abrePortaBalanca(socket, tcp(QStringLiteral("127.0.0.1"), port));
    int judged = -1;
    scale::verificaConexaoBalanca(socket, [&](bool active) { judged = active; });
    QTRY_VERIFY_WITH_TIMEOUT(judged != -1, 5000);
    QCOMPARE(judged, 0);
    // The warning names the host and port joined by a colon, in exactly this wording.
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou está indisponível.").arg(port)});
    QCOMPARE(messages.shown().front().caption, QStringLiteral(".:: Advertência ::."));
    QCOMPARE(messages.shown().front().icon, ui::Icon::Warning);
    QVERIFY(errors >= 1);   // the refusal came as a socket error, and nobody had to see it
}

void TestSocketTcp::openRefused_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("message");
    // The messages embed host and port as "host:port", so an empty host shows as ":4001".
    QTest::newRow("no host") << "" << 4001
                             << "Não foi possível abrir a porta de comunicação \":4001\nHost não informado";
    QTest::newRow("no port") << "127.0.0.1" << 0
                             << "Não foi possível abrir a porta de comunicação \"127.0.0.1:0\nPorta TCP inválida: 0";
}

void TestSocketTcp::openRefused()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, message);
    ui::ScriptedMessages messages;
    ClientSocket socket;
    QVERIFY(!scale::abrePortaBalanca(socket, tcp(host, port)));
    // Nothing is shown at first, because the open and its refusal run only after the wait. Hence
    // the 3000 ms retry below.
    QVERIFY(messages.shown().empty());   // the open runs after the wait
    QTRY_COMPARE_WITH_TIMEOUT(messages.texts(), QStringList{message}, 3000);
    QCOMPARE(messages.shown().front().caption, QStringLiteral(".:: Advertência ::."));
    QVERIFY(!socket.active());
}

void TestSocketTcp::readsFramesHoweverCut()
{
    ClientSocket socket;
    QStringList got;
    connect(&socket, &ClientSocket::read, [&](const QString& text) { got << text; });
    scale::abrePortaBalanca(socket, tcp(QStringLiteral("127.0.0.1"), server_.serverPort()));
    QTRY_VERIFY(socket.active());
    QTRY_VERIFY(!clients_.isEmpty());
    QTcpSocket* indicator = clients_.takeLast();

    const QByteArray stream = frame('M', 18380) + frame('E', 18420);
    QStringList expected{QString::fromLatin1(frame('M', 18380)), QString::fromLatin1(frame('E', 18420))};
    // The cuts fall inside the first frame, just before its CR (14), exactly at its end (15), one
    // byte into the second frame (16), and inside the second frame (22).
    for (int cut : {1, 2, 7, 14, 15, 16, 22}) {
        got.clear();
        indicator->write(stream.left(cut));
        indicator->flush();
        // The pause lets the first piece arrive as a separate segment before the rest is written.
        QTest::qWait(20);
        indicator->write(stream.mid(cut));
        indicator->flush();
        // Each frame is emitted whole, STX and CR included, once per frame.
        QTRY_COMPARE(got, expected);
    }
    scale::fechaPortaBalanca(&socket);
    indicator->deleteLater();
}

void TestSocketTcp::rawTextWithoutDelimiters()
{
    ClientSocket socket;
    QStringList got;
    connect(&socket, &ClientSocket::read, [&](const QString& text) { got << text; });
    TParametrizacaoPeriferico p = tcp(QStringLiteral("127.0.0.1"), server_.serverPort());
    // With no start and end characters, whatever text is pending is emitted as received.
    p.CaracterInicio = 0;
    p.CaracterFim = 0;
    scale::abrePortaBalanca(socket, p);
    QTRY_VERIFY(socket.active());
    QTRY_VERIFY(!clients_.isEmpty());
    QTcpSocket* indicator = clients_.takeLast();
    indicator->write("peso 123");
    indicator->flush();
    QTRY_COMPARE(got, QStringList{QStringLiteral("peso 123")});
    scale::fechaPortaBalanca(&socket);
    indicator->deleteLater();
}

void TestSocketTcp::closeDropsAPendingOpen()
{
    ui::ScriptedMessages messages;
    ClientSocket socket;
    scale::abrePortaBalanca(socket, tcp(QStringLiteral("127.0.0.1"), server_.serverPort()));
    int judged = -1;
    scale::verificaConexaoBalanca(socket, [&](bool active) { judged = active; });
    // Closing comes before the 250 ms open wait has passed.
    scale::fechaPortaBalanca(&socket);
    QVERIFY(!socket.openPending());
    // the pending judgement goes with it: no "unavailable" warning for a socket closed on purpose
    // (a weighing window closed within the check's 600 ms)
    QTest::qWait(1500);
    QCOMPARE(judged, -1);
    QVERIFY(messages.shown().empty());
    QVERIFY(!socket.active());
}

void TestSocketTcp::judgedAfterPortBeyond32767()
{
    // a station's port above 32767 (which the ERP's 16-bit field could not hold) connects
    QTcpServer high;
    bool listening = false;
    // The test tries ports 40000 to 40099 until one binds, so a single busy port does not fail it.
    for (int port = 40000; port < 40100 && !listening; ++port)
        listening = high.listen(QHostAddress::LocalHost, quint16(port));
    QVERIFY(listening);
    ui::ScriptedMessages messages;
    ClientSocket socket;
    scale::abrePortaBalanca(socket, tcp(QStringLiteral("127.0.0.1"), high.serverPort()));
    int judged = -1;
    scale::verificaConexaoBalanca(socket, [&](bool active) { judged = active; });
    QTRY_VERIFY_WITH_TIMEOUT(judged != -1, 5000);
    QCOMPARE(judged, 1);
}

void TestSocketTcp::indicatorClosingIsALostLink()
{
    // the indicator hangs up the connection: linkLost with the operator's text and lost() until
    // the next open; our own close is no loss
    ui::ScriptedMessages messages;
    ClientSocket socket;
    QStringList losses;
    connect(&socket, &ClientSocket::linkLost, this, [&](const QString& m) { losses << m; });
    const TParametrizacaoPeriferico p = tcp(QStringLiteral("127.0.0.1"), server_.serverPort());
    scale::abrePortaBalanca(socket, p);
    QTRY_VERIFY(socket.active());
    QTRY_VERIFY(!clients_.isEmpty());
    // Deleting the server-side socket closes the indicator's end of the connection.
    clients_.takeLast()->deleteLater();   // closes the indicator's end
    QTRY_COMPARE(losses.size(), 1);
    QCOMPARE(losses.first(), QStringLiteral("A comunicação com a balança em \"127.0.0.1:%1\" foi interrompida. Verifique se a "
                                            "Balança está ligada e conectada à rede.")
                                 .arg(server_.serverPort()));
    QVERIFY(socket.lost());
    QVERIFY(!socket.active());

    // Opening again clears the lost state.
    scale::abrePortaBalanca(socket, p);
    QTRY_VERIFY(socket.active());
    QVERIFY(!socket.lost());
    scale::fechaPortaBalanca(&socket);
    // The wait gives a disconnect signal from our own close time to arrive, and it must not count
    // as a loss.
    QTest::qWait(50);
    QVERIFY(!socket.lost());
    QCOMPARE(losses.size(), 1);
    QVERIFY(messages.shown().empty());
    while (!clients_.isEmpty())
        clients_.takeLast()->deleteLater();
}

QTEST_GUILESS_MAIN(TestSocketTcp)
#include "tst_sockettcp.moc"
