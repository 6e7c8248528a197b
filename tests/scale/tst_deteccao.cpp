// Automatic serial port detection over socat pty links named COMn: finding the indicator on
// COM4 when the station says COM1 (and writing COM4 back), writing nothing when the configured
// port answers, and the warning when nothing answers; the event loop runs all along.
#include "SerialFixture.h"
#include "support/TestDb.h"

#include "platform/widgets/Guard.h"
#include "platform/widgets/MessageBox.h"
#include "scale/Rotinas.h"

#include <QtTest>

using scale::ComPort;
using scale::TParametrizacaoPeriferico;

// Runs scale::detectaPortaSerialBalanca against two socat pty pairs that every test function
// shares. COM1 never answers. COM4 answers only while a test keeps an Indicator writing into sim4.
// Row 7 of parametro_balanca_item holds the stored port.
class TestDeteccao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void findsTheScaleOnAnotherPort();
    void configuredPortAnswering();
    void nothingAnswers();
    void switchedOff();
    void closingEndsTheSearch();

private:
    TParametrizacaoPeriferico carrega();
    QString portaGravada();

    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> operador_;
    std::unique_ptr<fixture::SerialFolder> folder_;
};

void TestDeteccao::initTestCase()
{
    // Seeds one station, BALANCA01 of company 1, with a TOLEDO scale at 9600 8N1. It also seeds
    // item 7 as the default, on COM1, with detection switched on.
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1);
        INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca,
                bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo)
             VALUES (1, 'BALANCA01', 1, 'TOLEDO', 9600, 8, 1, 'NENHUM', 'NENHUM');
        INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, padrao, porta,
                comunicacao, detectar_porta_serial)
             VALUES (7, 1, 1, 'COM1', 'S', 1);
    )SQL"));
    // Operator login. findsTheScaleOnAnotherPort shows that a search made through it uses the port
    // it finds but does not store it.
    operador_ = db_->connect(testdb::operatorUser());
    folder_ = std::make_unique<fixture::SerialFolder>();
    QVERIFY(folder_->addPair(1));   // a silent port where the station thinks the scale is
    QVERIFY(folder_->addPair(4));   // where it really is
}

void TestDeteccao::cleanupTestCase()
{
    // Ending the folder first terminates the socat processes and restores BALANCA_SERIAL_DIR and
    // TMPDIR. The connection goes before the database that made it.
    folder_.reset();
    operador_.reset();
    db_.reset();
}

void TestDeteccao::init()
{
    // Runs before each test. findsTheScaleOnAnotherPort stores COM4 in the row, and the later
    // tests expect COM1 there with detection on.
    db_->exec(QStringLiteral("UPDATE valmo_pcp.parametro_balanca_item SET porta = 'COM1', detectar_porta_serial = 1"));
}

TParametrizacaoPeriferico TestDeteccao::carrega()
{
    TParametrizacaoPeriferico p;
    // The 1 is codigo_empresa, so this loads the single seeded station.
    scale::carregaParametrosBalanca(*operador_, 1, QStringLiteral("BALANCA01"), p);
    return p;
}

QString TestDeteccao::portaGravada()
{
    // Reads the row directly rather than through carrega, so a test sees whether detection wrote
    // anything back.
    return testdb::scalar(*operador_, QStringLiteral("SELECT porta FROM valmo_pcp.parametro_balanca_item "
                                                     "WHERE id_parametro_balanca_item = 7")).toString();
}

// The indicator sends "\x02E018420000000\r" every 20 ms. The status is 'E', and 18420 is
// right-justified to six digits, followed by six zeros and CR.
void TestDeteccao::findsTheScaleOnAnotherPort()
{
    ui::ScriptedMessages messages;
    fixture::Indicator indicator(folder_->simPath(4));
    indicator.repeat(fixture::frame('E', 18420), 20);

    const TParametrizacaoPeriferico p = carrega();
    QCOMPARE(p.PortaComunicacao, QStringLiteral("COM1"));
    ComPort port;
    // Opening succeeds on the configured COM1 even though nothing answers there.
    QVERIFY(scale::abrePortaBalanca(port, p));
    QCOMPARE(port.port(), QStringLiteral("COM1"));

    // The ticker counts 10 ms ticks while the search runs. A search that blocked the event loop
    // would leave ticks near zero.
    bool done = false;
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    // at an operator's station the port found serves, and the station's row keeps its port (only
    // a technician's login changes it)
    scale::detectaPortaSerialBalanca(*operador_, p, port, [&] { done = true; });
    QVERIFY(!done);   // the search goes on from the event loop
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QVERIFY2(ticks >= 10, "the event loop was blocked during the search");   // COM1 twice: about 250 ms
    QCOMPARE(port.port(), QStringLiteral("COM4"));
    QVERIFY(port.connected());
    QCOMPARE(portaGravada(), QStringLiteral("COM1"));

    // the technician's station stores it
    QVERIFY(scale::abrePortaBalanca(port, p));
    auto tecnico = db_->connect(testdb::adminUser());
    // Reset so that the technician's search is awaited on its own callback.
    done = false;
    scale::detectaPortaSerialBalanca(*tecnico, p, port, [&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QCOMPARE(port.port(), QStringLiteral("COM4"));
    QCOMPARE(portaGravada(), QStringLiteral("COM4"));
    // Neither search showed a box.
    QVERIFY(messages.shown().empty());
    // A fresh load now sees the stored COM4.
    QCOMPARE(carrega().PortaComunicacao, QStringLiteral("COM4"));
    indicator.stop();
}

// The indicator answers on COM4 with status 'M'. The loaded parameters say COM4 while the row
// still says COM1.
void TestDeteccao::configuredPortAnswering()
{
    ui::ScriptedMessages messages;
    fixture::Indicator indicator(folder_->simPath(4));
    indicator.repeat(fixture::frame('M', 500), 20);

    TParametrizacaoPeriferico p = carrega();
    p.PortaComunicacao = QStringLiteral("COM4");   // as loaded before someone changed the row
    ComPort port;
    QVERIFY(scale::abrePortaBalanca(port, p));
    bool done = false;
    scale::detectaPortaSerialBalanca(*operador_, p, port, [&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    QCOMPARE(port.port(), QStringLiteral("COM4"));
    QVERIFY(port.connected());
    // The port in p answered, so the row keeps COM1 even though it differs from p.
    QCOMPARE(portaGravada(), QStringLiteral("COM1"));   // nothing written
    QVERIFY(messages.shown().empty());
    indicator.stop();
}

// No Indicator runs here, so neither pair answers. The result of the open is not checked.
void TestDeteccao::nothingAnswers()
{
    ui::ScriptedMessages messages;
    const TParametrizacaoPeriferico p = carrega();
    ComPort port;
    scale::abrePortaBalanca(port, p);
    bool done = false;
    scale::detectaPortaSerialBalanca(*operador_, p, port, [&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
    QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                   "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na "
                                   "Estação de Trabalho!!")});
    QCOMPARE(messages.shown().front().icon, ui::Icon::Warning);
    QCOMPARE(messages.shown().front().buttons, ui::Buttons(ui::Button::Ok));
    // The test expects the port to be left on COM20.
    QCOMPARE(port.port(), QStringLiteral("COM20"));
    QCOMPARE(portaGravada(), QStringLiteral("COM1"));
}

// With detectar_porta_serial 0 the port is never opened. The callback runs before the call
// returns.
void TestDeteccao::switchedOff()
{
    TParametrizacaoPeriferico p = carrega();
    p.detectar_porta_serial = 0;
    ComPort port;
    bool done = false;
    scale::detectaPortaSerialBalanca(*operador_, p, port, [&] { done = true; });
    QVERIFY(done);   // at once, nothing probed
    QCOMPARE(port.port(), QStringLiteral("COM1"));
    QVERIFY(!port.connected());
}

// After fechaPortaBalanca, the test checks that no probe is left and no delivery is held. A second
// search then starts, and its ComPort is destroyed at the end of the block.
void TestDeteccao::closingEndsTheSearch()
{
    ui::ScriptedMessages messages;
    const TParametrizacaoPeriferico p = carrega();
    bool done = false;
    {
        ComPort port;
        scale::abrePortaBalanca(port, p);
        scale::detectaPortaSerialBalanca(*operador_, p, port, [&] { done = true; });
        QTest::qWait(50);
        scale::fechaPortaBalanca(&port);   // ends the search
        QVERIFY(port.probe() == nullptr);
        QVERIFY(!port.deliveryHeld());
        scale::detectaPortaSerialBalanca(*operador_, p, port, [&] { done = true; });
        QTest::qWait(50);
    }   // the window goes away while searching
    QTest::qWait(400);
    // 400 ms later neither search has called back, shown a box or written the row, even though
    // done outlives the port.
    QVERIFY(!done);
    QVERIFY(messages.shown().empty());
    QCOMPARE(portaGravada(), QStringLiteral("COM1"));
}

QTEST_GUILESS_MAIN(TestDeteccao)
#include "tst_deteccao.moc"
