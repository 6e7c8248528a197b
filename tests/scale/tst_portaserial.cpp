// The serial link over real pty pairs: port names, opening with the station's settings, the
// messages and their exact texts, "PORT.INI", port probes, and readings through the packet
// splitter and the delayed reading queue.
#include "SerialFixture.h"

#include "platform/widgets/MessageBox.h"
#include "scale/Rotinas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <QtTest>

using scale::ComPort;
using scale::TParametrizacaoPeriferico;

namespace {

// Builds a configured serial record without any database: link 'S', 9600 8N1 with no flow control,
// and frames between characters 2 and 13 read by routine G. Weight starts at position 3, stability
// at position 2, a string is 6 long, 'E' is the stable mark, and the wait is 100 ms.
TParametrizacaoPeriferico serial(const QString& porta)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("S");
    p.PortaComunicacao = porta;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = scale::ppNenhum;
    p.ControleFluxo = scale::cfNenhum;
    p.TipoRotinaBalanca = QStringLiteral("G");
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioPeso = 3;
    p.PosicoesInicioEstab = 2;
    p.TamanhoString = 6;
    p.CaracterEstab = QStringLiteral("E");
    p.QuantidadeVerificacaoPeso = 3;
    p.TempoEspera = 100;
    return p;
}

} // namespace

// Runs against pseudo-terminal pairs under a serial folder, so ports can be opened, held, written
// to and removed while a test runs.
class TestPortaSerial : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void portNames_data();
    void portNames();
    void existence();
    void opensAndReads();
    void missingOrBusyPortIsReported_data();
    void missingOrBusyPortIsReported();
    void noPortNameOpensNothing();
    void unknownComponent();
    void settingsTable_data();
    void settingsTable();
    void portFileOnClose();
    void portFileReadWithoutParameters();
    void probe();
    void hangUpClosesTheLink_data();
    void hangUpClosesTheLink();

private:
    // Holds the pty pairs. addPair(n) makes the name COMn resolve into this folder, and removePair
    // takes the name away again.
    std::unique_ptr<fixture::SerialFolder> folder_;
    // Default-constructed with the object, before initTestCase changes the default locale, and
    // restored in cleanupTestCase.
    QLocale saved_;
};

void TestPortaSerial::initTestCase()
{
    // Set before any port or reading exists, so message texts and weight texts are formatted in
    // Brazilian Portuguese.
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    folder_ = std::make_unique<fixture::SerialFolder>();
    // Pairs 3 and 12 stay for the whole run. hangUpClosesTheLink adds and removes pair 4 itself.
    QVERIFY(folder_->addPair(3));
    QVERIFY(folder_->addPair(12));
}

void TestPortaSerial::cleanupTestCase()
{
    folder_.reset();
    QLocale::setDefault(saved_);
}

void TestPortaSerial::portNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");   // "DIR/" stands for the serial folder

    // A COMn name that has a link in the serial folder resolves to it. The "\\.\" prefix and lower
    // case resolve to the same link.
    QTest::newRow("link in the serial folder") << "COM3" << "DIR/COM3";
    QTest::newRow("two digits") << "COM12" << "DIR/COM12";
    QTest::newRow("device namespace form") << "\\\\.\\COM12" << "DIR/COM12";
    QTest::newRow("lower case") << "com3" << "DIR/COM3";
    // With no link, COMn falls back to UART n-1, so COM7 becomes /dev/ttyS6.
    QTest::newRow("no link: the n-1 UART") << "COM7" << "/dev/ttyS6";
    QTest::newRow("device path as it stands") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
    // An absolute path is kept as it is. Any other bare name is looked up under /dev, and an empty
    // name stays empty.
    QTest::newRow("other name: /dev") << "ttyACM0" << "/dev/ttyACM0";
    QTest::newRow("empty") << "" << "";
}

void TestPortaSerial::portNames()
{
    QFETCH(QString, name);
    QFETCH(QString, device);
    // Replaces the placeholder with the real folder path, which only exists at run time.
    device.replace(QLatin1String("DIR/"), folder_->path() + QLatin1Char('/'));
    QCOMPARE(scale::dispositivoSerial(name), device);
}

void TestPortaSerial::existence()
{
    QVERIFY(scale::portaSerialExiste(QStringLiteral("COM3")));
    QVERIFY(scale::portaSerialExiste(QStringLiteral("COM12")));
    QVERIFY(scale::portaSerialExiste(QStringLiteral("\\\\.\\COM12")));
    // No COM5 pair was added, so COM5 does not exist.
    QVERIFY(!scale::portaSerialExiste(QStringLiteral("COM5")));
    QVERIFY(!scale::portaSerialExiste(QString()));
    // a file that is not a serial device
    QFile plain(folder_->path() + QStringLiteral("/COM6"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!scale::portaSerialExiste(QStringLiteral("COM6")));
    // a port that someone holds is not available
    QSerialPort holder;
    holder.setPortName(scale::dispositivoSerial(QStringLiteral("COM3")));
    QVERIFY(holder.open(QIODevice::ReadWrite));
    QVERIFY(!scale::portaSerialExiste(QStringLiteral("COM3")));
    holder.close();
    QVERIFY(scale::portaSerialExiste(QStringLiteral("COM3")));
}

void TestPortaSerial::opensAndReads()
{
    // Captures message boxes instead of showing them, so that the absence of any message can be
    // checked.
    ui::ScriptedMessages messages;
    ComPort port;
    scale::ComDataPacket packets;
    // The packet splitter reads from this port and cuts the stream into frames between characters
    // 2 and 13.
    packets.setComPort(&port);
    const TParametrizacaoPeriferico p = serial(QStringLiteral("COM3"));
    packets.setDelimitadores(p.CaracterInicio, p.CaracterFim);

    scale::TBalanca balanca;
    scale::configuraBalanca(balanca, p);
    scale::TPesagem pesagem;
    scale::LeituraBalanca leitura;
    leitura.setTempoEspera(p.TempoEspera);
    // configuraBalanca prepares balanca from the record. leitura gets each frame from the
    // splitter, hands it on after the TempoEspera delay, and parses it through the serial reader.
    leitura.setLeitor(scale::leitorSerial(p, balanca, pesagem));
    connect(&packets, &scale::ComDataPacket::packet, &leitura, &scale::LeituraBalanca::recebe);
    QList<scale::LeituraPeso> lidas;
    QList<qint64> esperas;
    // Records each reading with the wait it went through, so the checks below can confirm that
    // every reading was held for at least TempoEspera (100 ms).
    connect(&leitura, &scale::LeituraBalanca::leitura, this, [&](const scale::LeituraPeso& l, const QString&, qint64 espera) {
        lidas << l;
        esperas << espera;
    });

    // Opening with a valid record applies the settings and shows nothing.
    QVERIFY(scale::abrePortaBalanca(port, p));
    QVERIFY(port.connected());
    QCOMPARE(port.port(), QStringLiteral("COM3"));
    QCOMPARE(port.baudRate(), 9600);
    QVERIFY(messages.shown().empty());

    fixture::Indicator indicator(folder_->simPath(3));
    QVERIFY(indicator.isOpen());
    // a frame written in three pieces is still one reading
    const QByteArray moving = fixture::frame('M', 18380);
    indicator.write(moving.left(4));
    QTest::qWait(30);
    indicator.write(moving.mid(4, 5));
    QTest::qWait(30);
    indicator.write(moving.mid(9) + fixture::frame('E', 18420));
    QTRY_COMPARE(lidas.size(), 2);
    QCOMPARE(lidas.at(0).peso, 18380.0);
    // 18380 reads as the text "18.380".
    QCOMPARE(lidas.at(0).texto, QStringLiteral("18.380"));
    QVERIFY(!lidas.at(0).estavel);
    QCOMPARE(lidas.at(1).peso, 18420.0);
    QVERIFY(lidas.at(1).estavel);
    for (qint64 espera : esperas)
        QVERIFY2(espera >= p.TempoEspera, qPrintable(QString::number(espera)));

    scale::fechaPortaBalanca(&port);
    QVERIFY(!port.connected());
}

void TestPortaSerial::missingOrBusyPortIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("busy");
    // COM9 has no pair. COM3 has one, but it is held open by another port in the busy case.
    QTest::newRow("missing") << "COM9" << false;
    QTest::newRow("busy") << "COM3" << true;
}

void TestPortaSerial::missingOrBusyPortIsReported()
{
    QFETCH(QString, name);
    QFETCH(bool, busy);
    QSerialPort holder;
    if (busy) {
        holder.setPortName(scale::dispositivoSerial(name));
        QVERIFY(holder.open(QIODevice::ReadWrite));
    }
    ui::ScriptedMessages messages;
    ComPort port;
    QVERIFY(!scale::abrePortaBalanca(port, serial(name)));
    QVERIFY(!port.connected());
    QCOMPARE(messages.shown().size(), size_t(1));
    const ui::ShownMessage& m = messages.shown().front();
    // Both cases give one and the same warning, naming the port as it was configured.
    QCOMPARE(m.text, QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.").arg(name));
    QCOMPARE(m.caption, QStringLiteral(".:: Advertência ::."));
    QCOMPARE(m.icon, ui::Icon::Warning);
    QCOMPARE(m.buttons, ui::Buttons(ui::Button::Ok));
}

void TestPortaSerial::noPortNameOpensNothing()
{
    ui::ScriptedMessages messages;
    ComPort port;
    // An empty port name fails quietly, unlike a missing port, which warns.
    QVERIFY(!scale::abrePortaBalanca(port, serial(QString())));
    QVERIFY(!port.connected());
    QVERIFY(messages.shown().empty());
}

void TestPortaSerial::unknownComponent()
{
    ui::ScriptedMessages messages;
    QObject other;
    // A QObject that is not a ComPort, and a null pointer, both fail with the same "unknown
    // device" warning. fechaPortaBalanca ignores both.
    QVERIFY(!scale::abrePortaBalanca(&other, serial(QStringLiteral("COM3"))));
    QVERIFY(!scale::abrePortaBalanca(nullptr, serial(QStringLiteral("COM3"))));
    QCOMPARE(messages.texts(), QStringList(2, QStringLiteral("Dispositivo desconhecido.\nEntre em contato com o suporte técnico!")));
    QCOMPARE(messages.shown().front().caption, QStringLiteral(".:: Advertência ::."));
    scale::fechaPortaBalanca(&other);   // nothing happens
    scale::fechaPortaBalanca(nullptr);
}

void TestPortaSerial::settingsTable_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<double>("stopBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("expectedBaud");
    QTest::addColumn<int>("expectedDataBits");
    QTest::addColumn<int>("expectedStop");
    QTest::addColumn<int>("expectedParity");
    QTest::addColumn<int>("expectedFlow");

    using scale::FlowControl;
    using scale::Parity;
    using scale::StopBits;
    // Each row takes the record's rate, data bits, stop bits, parity and flow control to what the
    // port ends up with.
    QTest::newRow("9600 8N1") << 9600 << 8 << 1.0 << int(scale::ppNenhum) << int(scale::cfNenhum) << 9600 << 8
                              << int(StopBits::One) << int(Parity::None) << int(FlowControl::None);
    QTest::newRow("listed odd rate, 7E1.5, hardware") << 14400 << 7 << 1.5 << int(scale::ppPar) << int(scale::cfHardware)
                                                      << 14400 << 7 << int(StopBits::OnePointFive) << int(Parity::Even)
                                                      << int(FlowControl::Hardware);
    // 12345 is not an accepted rate and the port keeps its 2400. Nine data bits give 8, and 3.0
    // stop bits give Two.
    QTest::newRow("unlisted rate and 9 bits are kept; other stop bits are two")
        << 12345 << 9 << 3.0 << int(scale::ppImpar) << int(scale::cfSoftware) << 2400 << 8 << int(StopBits::Two)
        << int(Parity::Odd) << int(FlowControl::Software);
    // 256000 and 110 are accepted rates. 5 and 6 data bits are kept, and both 2.0 and 0.0 stop
    // bits give Two.
    QTest::newRow("mark, 5 bits, 2 stop") << 256000 << 5 << 2.0 << int(scale::ppMarca) << int(scale::cfNenhum) << 256000
                                          << 5 << int(StopBits::Two) << int(Parity::Mark) << int(FlowControl::None);
    QTest::newRow("space") << 110 << 6 << 0.0 << int(scale::ppEspaco) << int(scale::cfNenhum) << 110 << 6
                           << int(StopBits::Two) << int(Parity::Space) << int(FlowControl::None);
}

void TestPortaSerial::settingsTable()
{
    QFETCH(int, baud);
    QFETCH(int, dataBits);
    QFETCH(double, stopBits);
    QFETCH(int, parity);
    QFETCH(int, flow);
    QFETCH(int, expectedBaud);
    QFETCH(int, expectedDataBits);
    QFETCH(int, expectedStop);
    QFETCH(int, expectedParity);
    QFETCH(int, expectedFlow);

    // settings are applied even when no port is named (and then nothing opens)
    TParametrizacaoPeriferico p = serial(QString());
    p.BitsSegundos = baud;
    p.BitsDados = dataBits;
    p.BitsParada = stopBits;
    p.Paridade = scale::TParidadePeriferico(parity);
    p.ControleFluxo = scale::TControleFluxo(flow);
    ComPort port;
    // A new ComPort starts at 2400 on COM1, which is what the unaccepted-rate row relies on.
    QCOMPARE(port.baudRate(), 2400);   // the windows' design defaults
    QCOMPARE(port.port(), QStringLiteral("COM1"));
    QVERIFY(!scale::abrePortaBalanca(port, p));
    QCOMPARE(port.baudRate(), expectedBaud);
    QCOMPARE(port.dataBits(), expectedDataBits);
    QCOMPARE(int(port.stopBits()), expectedStop);
    QCOMPARE(int(port.parity()), expectedParity);
    QCOMPARE(int(port.flowControl()), expectedFlow);
}

void TestPortaSerial::portFileOnClose()
{
    // PORT.INI sits in the module's temporary folder, which the fixture places under its own tmp
    // path.
    const QString ini = scale::pastaTemporariaModulo() + QStringLiteral("PORT.INI");
    QVERIFY(ini.startsWith(folder_->tmpPath() + QStringLiteral("/NORVALIA/")));
    // Removed first so that the check after closing an unopened port proves nothing was written.
    QFile::remove(ini);

    ComPort port;
    TParametrizacaoPeriferico p = serial(QStringLiteral("COM3"));
    p.BitsParada = 1.5;
    p.Paridade = scale::ppImpar;
    p.BitsDados = 7;
    // a closed port stores nothing
    scale::fechaPortaBalanca(&port);
    QVERIFY(!QFile::exists(ini));
    p.BitsDados = 8;
    p.Paridade = scale::ppNenhum;
    p.BitsParada = 1;
    QVERIFY(scale::abrePortaBalanca(port, p));
    // Changes made after opening are what closing saves. The rate 31250 is not an accepted one, so
    // it is stored as BaudRate=Custom plus CustomBaudRate.
    port.setStopBits(scale::StopBits::OnePointFive);
    port.setParity(scale::Parity::Odd);
    port.setBaudRate(31250);   // a custom rate
    scale::fechaPortaBalanca(&port);
    QVERIFY(!port.connected());

    QFile f(ini);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY2(text.startsWith(QLatin1String("[ComPort]")), qPrintable(text));
    QSettings settings(ini, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ComPort"));
    // Seven keys: Port, BaudRate, CustomBaudRate, StopBits, DataBits, Parity and FlowControl.
    QCOMPARE(settings.childKeys().size(), 7);
    QCOMPARE(settings.value("Port").toString(), QStringLiteral("COM3"));
    QCOMPARE(settings.value("BaudRate").toString(), QStringLiteral("Custom"));
    QCOMPARE(settings.value("CustomBaudRate").toString(), QStringLiteral("31250"));
    QCOMPARE(settings.value("StopBits").toString(), QStringLiteral("1.5"));
    QCOMPARE(settings.value("DataBits").toString(), QStringLiteral("8"));
    QCOMPARE(settings.value("Parity").toString(), QStringLiteral("Odd"));
    QCOMPARE(settings.value("FlowControl").toString(), QStringLiteral("None"));
    settings.endGroup();

    // the next close with a listed rate has no CustomBaudRate key
    QVERIFY(scale::abrePortaBalanca(port, serial(QStringLiteral("COM3"))));
    scale::fechaPortaBalanca(&port);
    QSettings again(ini, QSettings::IniFormat);
    QCOMPARE(again.value("ComPort/BaudRate").toString(), QStringLiteral("9600"));
    QVERIFY(!again.contains("ComPort/CustomBaudRate"));
}

void TestPortaSerial::portFileReadWithoutParameters()
{
    {
        // The scope destroys the QSettings, which writes the file before abrePortaBalanca reads
        // it.
        QSettings ini(scale::pastaTemporariaModulo() + QStringLiteral("PORT.INI"), QSettings::IniFormat);
        ini.clear();
        ini.setValue("ComPort/Port", "COM12");
        ini.setValue("ComPort/BaudRate", "19200");
        ini.setValue("ComPort/StopBits", "2");
        ini.setValue("ComPort/DataBits", "7");
        ini.setValue("ComPort/Parity", "Even");
        ini.setValue("ComPort/FlowControl", "Software");
    }
    ui::ScriptedMessages messages;
    ComPort port;
    TParametrizacaoPeriferico none;   // no station parameters
    // With an unconfigured record, the port's settings come from PORT.INI, but the record's empty
    // port name keeps anything from opening and from warning.
    QVERIFY(!scale::abrePortaBalanca(port, none));
    QVERIFY(!port.connected());   // PortaComunicacao is empty: nothing opens
    QVERIFY(messages.shown().empty());
    QCOMPARE(port.port(), QStringLiteral("COM12"));
    QCOMPARE(port.baudRate(), 19200);
    QCOMPARE(port.stopBits(), scale::StopBits::Two);
    QCOMPARE(port.dataBits(), 7);
    QCOMPARE(port.parity(), scale::Parity::Even);
    QCOMPARE(port.flowControl(), scale::FlowControl::Software);
}

void TestPortaSerial::probe()
{
    ComPort port;
    scale::ComDataPacket packets;
    packets.setComPort(&port);
    // The splitter is attached only to show later that frames reach it again after a probe ends.
    packets.setDelimitadores(2, 13);
    int delivered = 0;
    connect(&packets, &scale::ComDataPacket::packet, this, [&] { ++delivered; });

    // a port that does not exist answers empty at once
    QString result = QStringLiteral("unset");
    // COM5 has no pair, so the callback runs before testaPortaSerial returns.
    scale::testaPortaSerial(port, QStringLiteral("COM5"), [&](const QString& r) { result = r; });
    QCOMPARE(result, QString());

    // a silent port answers empty after 31 reads of 4 ms, without blocking the event loop
    int ticks = 0;
    // Ticks every 5 ms during the probe. At least five ticks show that the event loop kept running
    // while the probe waited.
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    result = QStringLiteral("unset");
    QElapsedTimer clock;
    clock.start();
    scale::testaPortaSerial(port, QStringLiteral("COM12"), [&](const QString& r) { result = r; });
    QCOMPARE(result, QStringLiteral("unset"));   // it answers later
    QTRY_COMPARE_WITH_TIMEOUT(result, QString(), 3000);
    // The slowest answer is 31 reads of 4 ms each, at least 124 ms.
    QVERIFY(clock.elapsed() >= 31 * 4);
    QVERIFY(ticks >= 5);
    QVERIFY(port.connected());   // left open on the probed name
    QCOMPARE(port.port(), QStringLiteral("COM12"));

    // a port with an indicator answers with what it read; the probe's text is not a packet
    fixture::Indicator indicator(folder_->simPath(3));
    // The indicator keeps writing the same stable frame until stop() is called.
    indicator.repeat(fixture::frame('E', 18420), 20);
    result = QStringLiteral("unset");
    scale::testaPortaSerial(port, QStringLiteral("COM3"), [&](const QString& r) { result = r; });
    QTRY_VERIFY(result != QStringLiteral("unset"));
    // The probe answers with the raw text it read, and that text contains the frame's weight
    // field.
    QVERIFY(result.contains(QLatin1String("E018420")));
    QVERIFY(port.connected());
    QCOMPARE(port.port(), QStringLiteral("COM3"));
    // afterwards the frames flow to the packet splitter again
    QTRY_VERIFY(delivered > 0);
    indicator.stop();
    scale::fechaPortaBalanca(&port);
}

void TestPortaSerial::hangUpClosesTheLink_data()
{
    QTest::addColumn<int>("delay");
    // Runs once with no reading delay and once with a 100 ms delay, to show that a loss empties
    // the reading queue either way.
    QTest::newRow("TempoEspera 0") << 0;
    QTest::newRow("TempoEspera 100") << 100;
}

void TestPortaSerial::hangUpClosesTheLink()
{
    // the indicator switched off or its USB adapter pulled while the port is open: the device
    // hangs up under the port, and comes back later
    QFETCH(int, delay);
    // Each data row adds its own COM4 pair and removes it at the end, so the next row can add it
    // again.
    QVERIFY(folder_->addPair(4));
    ui::ScriptedMessages messages;
    ComPort port;
    scale::ComDataPacket packets;
    packets.setComPort(&port);
    TParametrizacaoPeriferico p = serial(QStringLiteral("COM4"));
    p.TempoEspera = delay;
    packets.setDelimitadores(p.CaracterInicio, p.CaracterFim);
    scale::TBalanca balanca;
    scale::configuraBalanca(balanca, p);
    scale::TPesagem pesagem;
    scale::LeituraBalanca leitura;
    leitura.setTempoEspera(p.TempoEspera);
    // The second argument is handed to leitura together with the serial reader.
    leitura.setLeitor(scale::leitorSerial(p, balanca, pesagem), scale::reinicioLeitores(balanca, pesagem));
    connect(&packets, &scale::ComDataPacket::packet, &leitura, &scale::LeituraBalanca::recebe);
    // When the port loses its line, the reader is told and emits ligacaoPerdida with the message.
    connect(&port, &ComPort::linkLost, &leitura, &scale::LeituraBalanca::perdeLigacao);
    QList<scale::LeituraPeso> lidas;
    connect(&leitura, &scale::LeituraBalanca::leitura, this, [&](const scale::LeituraPeso& l) { lidas << l; });
    QStringList perdas;
    connect(&leitura, &scale::LeituraBalanca::ligacaoPerdida, this, [&](const QString& m) { perdas << m; });
    int erros = 0;
    // Counts read errors, so the check after the loss can show that the port stopped reading a
    // dead line.
    connect(&port.serial(), &QSerialPort::errorOccurred, this, [&](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError)
            ++erros;
    });

    QVERIFY(scale::abrePortaBalanca(port, p));
    auto indicator = std::make_unique<fixture::Indicator>(folder_->simPath(4));
    indicator->repeat(fixture::frame('E', 18420), 20);
    // Waits for a stable reading, so the loss clearly has to clear a held weight.
    QTRY_VERIFY(!lidas.isEmpty() && lidas.last().estavel);
    QVERIFY(!port.lost());

    const int errosAntes = erros;
    // Removing the pair makes the device hang up under the open port.
    folder_->removePair(4);
    QTRY_COMPARE_WITH_TIMEOUT(perdas.size(), 1, 3000);
    QCOMPARE(perdas.first(), QStringLiteral("A comunicação com a balança na porta \"COM4\" foi interrompida. Verifique se a "
                                            "Balança está ligada e conectada na Estação de Trabalho."));
    QVERIFY(!port.connected());
    QVERIFY(port.lost());
    // the first failed read closed the port: it does not go on reading a dead line
    const qsizetype lidasNaPerda = lidas.size();
    QTest::qWait(300);
    // At most two errors in the 300 ms after the loss.
    QVERIFY2(erros - errosAntes <= 2, qPrintable(QStringLiteral("%1 read errors").arg(erros - errosAntes)));
    // the last reading is gone: nothing that waited is read, the reader holds no stable weight
    QCOMPARE(lidas.size(), lidasNaPerda);
    // Readings still waiting out TempoEspera are dropped, and the scale's weight goes back to 0
    // and not stable.
    QCOMPARE(leitura.pendentes(), 0);
    QCOMPARE(balanca.Peso(), 0.0);
    QVERIFY(!balanca.PesoEstavel());
    indicator.reset();

    // while the device is away, reopening fails without a word
    QVERIFY(!scale::reabrePortaBalanca(port));
    QVERIFY(port.lost());
    QVERIFY(messages.shown().empty());

    // back: the port opens again with its name and settings, and reads again
    QVERIFY(folder_->addPair(4));
    // Reopening uses the name and settings from the last open, which is why the rate is 9600
    // again.
    QVERIFY(scale::reabrePortaBalanca(port));
    QVERIFY(port.connected());
    QVERIFY(!port.lost());
    QCOMPARE(port.baudRate(), 9600);
    indicator = std::make_unique<fixture::Indicator>(folder_->simPath(4));
    indicator->repeat(fixture::frame('M', 12000), 20);
    QTRY_VERIFY(lidas.size() > lidasNaPerda);
    // The first reading after reopening comes from the new moving frame, 12000.
    QCOMPARE(lidas.at(lidasNaPerda).peso, 12000.0);
    QVERIFY(!lidas.at(lidasNaPerda).estavel);
    QVERIFY(messages.shown().empty());

    // closing on purpose is no loss
    indicator.reset();
    // A deliberate close clears the lost state and adds no loss message.
    scale::fechaPortaBalanca(&port);
    QVERIFY(!port.lost());
    QCOMPARE(perdas.size(), 1);
    folder_->removePair(4);
}

QTEST_GUILESS_MAIN(TestPortaSerial)
#include "tst_portaserial.moc"
