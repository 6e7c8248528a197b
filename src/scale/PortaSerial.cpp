/*
 * Maps scale port names to Linux device paths and drives a QSerialPort for a weighing indicator.
 * ComPort keeps the line settings in its own fields, applies them to the QSerialPort only in
 * open(), and writes or reads them in an INI group named after objectName(). Received bytes go
 * from readyRead through deliver() out as rxChar, unless delivery is held so that a probe can pull
 * them with read(). A read or resource error while the port is open goes through lose(), which
 * closes the port, emits buffersCleared and, outside a probe, linkLost. ComDataPacket listens to a
 * ComPort's rxChar and buffersCleared, feeds the bytes as Latin-1 text into a PacketSplitter and
 * emits one packet per string the splitter returns.
 */
#include "scale/PortaSerial.h"

#include "platform/widgets/Guard.h"
#include "scale/TextoPosicional.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace scale {

namespace {

// Only these rates are written by number in the INI form. baudRatePadrao tests membership by a
// linear search, and abrePortaBalanca and loadSettings accept a rate outside this list only when
// the INI marks it Custom.
constexpr qint32 kBaudRates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};

// Each enum value maps to one Qt setting. The trailing return here and in the two converters below
// is reached only for a value outside the enum.
QSerialPort::StopBits qtStopBits(StopBits s)
{
    switch (s) {
    case StopBits::One: return QSerialPort::OneStop;
    // Linux has no 1.5 setting: two stop bits with 5 data bits is 1.5 on the line (CSTOPB).
    case StopBits::OnePointFive: return QSerialPort::TwoStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::Parity qtParity(Parity p)
{
    switch (p) {
    case Parity::None: return QSerialPort::NoParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl qtFlowControl(FlowControl f)
{
    switch (f) {
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
    case FlowControl::None: return QSerialPort::NoFlowControl;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace

// An unset or empty BALANCA_SERIAL_DIR gives /dev, so tests can point COMn names at a folder of
// links without touching the real devices.
QString pastaDispositivosSerial()
{
    const QString dir = qEnvironmentVariable("BALANCA_SERIAL_DIR");
    return dir.isEmpty() ? QStringLiteral("/dev") : dir;
}

// Resolution order: an empty name stays empty, and an absolute path is returned as is. A COMn name
// goes to the folder's COMn entry or else to a ttyS device, and any other name goes to the folder
// entry or else to /dev. For example, with the default folder and no /dev/COM3 link, COM3 matches
// with n = 3 and gives /dev/ttyS2.
QString dispositivoSerial(const QString& nome)
{
    if (nome.isEmpty())
        return QString();
    if (nome.startsWith(QLatin1Char('/')))
        return nome;
    static const QRegularExpression com(QStringLiteral(R"(^(?:\\\\\.\\)?COM([0-9]{1,4})$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QDir pasta(pastaDispositivosSerial());
    const QRegularExpressionMatch m = com.match(nome);
    if (m.hasMatch()) {
        // The capture holds only digits, so toInt succeeds. Leading zeros drop out, so COM007
        // looks for the folder entry COM7.
        const int n = m.captured(1).toInt();
        const QString link = pasta.filePath(QStringLiteral("COM%1").arg(n));
        // COM0 has no ttyS counterpart, because n - 1 would be -1. It therefore keeps the folder
        // path even when nothing is there.
        if (QFileInfo::exists(link) || n < 1)
            return link;
        // COMn counts from 1 and ttyS counts from 0, so COM1 is /dev/ttyS0. This fallback always
        // uses /dev, not the configured folder.
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    const QString local = pasta.filePath(nome);
    if (QFileInfo::exists(local))
        return local;
    // A name absent from the folder falls back to /dev even if it is absent there too. Whether the
    // device exists is found out only when something opens it.
    return QDir(QStringLiteral("/dev")).filePath(nome);
}

// The message becomes the what() text as a std::string. code_ keeps the QSerialPort error kind
// next to it.
SerialError::SerialError(QSerialPort::SerialPortError code, const QString& message)
    : std::runtime_error(message.toStdString())
    , code_(code)
{
}

bool baudRatePadrao(qint32 baud)
{
    for (qint32 b : kBaudRates)
        if (b == baud)
            return true;
    return false;
}

// ---- ComPort ----------------------------------------------------------------------------

ComPort::ComPort(QObject* parent)
    : QObject(parent)
{
    // The default name is the INI section used by storeSettings and loadSettings. Renaming the
    // object moves the settings to another section.
    setObjectName(QStringLiteral("ComPort"));
    // Bytes pass through deliver(), which checks the hold, rather than going straight to rxChar.
    ui::onSignal(&serial_, &QSerialPort::readyRead, this, [this] { deliver(); });
    ui::onSignal(&serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A hung-up line reads as end of file at once, every time. QSerialPort reports that as
        // ResourceError or as ReadError depending on the errno an earlier call left behind, and
        // after a ReadError its read notifier goes on firing: an endless loop of empty reads.
        // Either error means the line is dead.
        if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && serial_.isOpen())
            lose();
    });
}

// The text is built with tr() in the ComPort context, so it follows the installed translation.
QString ComPort::lostMessage(const QString& port)
{
    return tr("A comunicação com a balança na porta \"%1\" foi interrompida. Verifique se a Balança está ligada e "
              "conectada na Estação de Trabalho.")
        .arg(port);
}

// The order matters. Closing first stops the notifier, and clearing the error lets the next open
// start clean. The probe check comes after buffersCleared, so a failure during a probe still
// resets the splitter but sets neither lost_ nor linkLost.
void ComPort::lose()
{
    serial_.close();   // the notifier goes with it: nothing reads the dead line again
    serial_.clearError();
    emit buffersCleared();   // a frame torn by the failure is not completed by the next device
    if (probe_)
        return;
    lost_ = true;
    emit linkLost(lostMessage(port_));
}

// The probe is deleted before the port closes, so the probe's destructor can still release the
// delivery hold on a live ComPort.
ComPort::~ComPort()
{
    cancelProbe();
    if (serial_.isOpen())
        serial_.close();
}

// Zero or negative rates are ignored and the previous rate stays. Any positive rate is kept,
// whether standard or not.
void ComPort::setBaudRate(qint32 baud)
{
    if (baud > 0)
        baudRate_ = baud;
}

// Only 5 to 8 are kept, because open() casts the number straight to QSerialPort::DataBits, whose
// values are those numbers.
void ComPort::setDataBits(int bits)
{
    if (bits >= 5 && bits <= 8)
        dataBits_ = bits;
}

// An open port is closed first, and the path is resolved again from port_ on each call. A link
// created since the last open is therefore found, and the current settings are applied.
void ComPort::open()
{
    if (serial_.isOpen())
        serial_.close();
    const QString path = device();
    if (path.isEmpty())
        throw SerialError(QSerialPort::DeviceNotFoundError, QStringLiteral("Porta serial não informada"));
    serial_.setPortName(path);
    serial_.setBaudRate(baudRate_);
    serial_.setDataBits(QSerialPort::DataBits(dataBits_));
    serial_.setStopBits(qtStopBits(stopBits_));
    serial_.setParity(qtParity(parity_));
    serial_.setFlowControl(qtFlowControl(flowControl_));
    if (!serial_.open(QIODevice::ReadWrite)) {
        // The error is built before clearError, because clearError would reset serial_.error().
        const SerialError error(serial_.error(), QStringLiteral("%1: %2").arg(path, serial_.errorString()));
        serial_.clearError();
        throw error;
    }
    // A successful open ends an earlier loss even before any byte arrives.
    lost_ = false;
    // A port starts with an empty input queue, as a freshly opened COM port does; a pty keeps
    // what arrived while nobody had it open.
    serial_.clear(QSerialPort::Input);
    // DTR and RTS off; a device without modem lines (a pty) refuses this, which is harmless
    serial_.setDataTerminalReady(false);
    // QSerialPort does not allow setting RTS under hardware flow control, so RTS is lowered only
    // in the other modes.
    if (flowControl_ != FlowControl::Hardware)
        serial_.setRequestToSend(false);
    // A pty refuses the DTR and RTS calls and leaves an error set. Clearing it keeps that error
    // from being read later as a line failure.
    serial_.clearError();
}

// Unlike lose(), this emits no signal. It clears lost_, which marks the close as deliberate.
void ComPort::close()
{
    if (serial_.isOpen())
        serial_.close();
    serial_.clearError();
    lost_ = false;
}

// buffersCleared is emitted for input even when the port is closed, so the packet splitter drops a
// partial frame in every case.
void ComPort::clearBuffers(bool input, bool output)
{
    QSerialPort::Directions directions;
    if (input)
        directions |= QSerialPort::Input;
    if (output)
        directions |= QSerialPort::Output;
    if (serial_.isOpen() && directions) {
        serial_.clear(directions);
        // clear() flushes only the driver queue. Without readAll, bytes already copied into
        // QSerialPort's own buffer would still reach read() or rxChar.
        if (input)
            serial_.readAll();   // what Qt had read already goes too
        serial_.clearError();
    }
    if (input)
        emit buffersCleared();
}

QByteArray ComPort::read(qint64 maxSize)
{
    // A closed port or a non-positive size gives an empty array, which a probe reads as nothing
    // received.
    if (!serial_.isOpen() || maxSize <= 0)
        return QByteArray();
    return serial_.read(maxSize);
}

// Releasing the hold delivers at once whatever piled up while it was held. The bytes are already
// buffered, so no new readyRead need come for them.
void ComPort::setDeliveryHeld(bool held)
{
    held_ = held;
    if (!held_ && serial_.isOpen() && serial_.bytesAvailable() > 0)
        deliver();
}

void ComPort::deliver()
{
    // While delivery is held, bytes stay in QSerialPort's buffer for read(). readAll takes
    // everything, so each rxChar carries all the bytes available at that moment.
    if (held_ || !serial_.isOpen())
        return;
    const QByteArray data = serial_.readAll();
    if (!data.isEmpty())
        emit rxChar(data);
}

// Setting the same probe again changes nothing, and a different running probe is deleted first.
// Passing null also ends the current probe.
void ComPort::setProbe(QObject* probe)
{
    if (probe_ && probe_ != probe)
        cancelProbe();
    probe_ = probe;
}

// Only the probe that holds the port can release it, so a finished probe cannot clear another
// probe's claim.
void ComPort::releaseProbe(QObject* probe)
{
    if (probe_ == probe)
        probe_.clear();
}

// The pointer is cleared before the delete, so code run from the probe's destructor sees no probe.
// held_ is reset even when there was no probe.
void ComPort::cancelProbe()
{
    if (QObject* p = probe_.data()) {
        probe_.clear();
        delete p;
    }
    held_ = false;
}

QString ComPort::baudRateText(qint32 baud)
{
    return baudRatePadrao(baud) ? QString::number(baud) : QStringLiteral("Custom");
}

QString ComPort::stopBitsText(StopBits s)
{
    switch (s) {
    case StopBits::One: return QStringLiteral("1");
    case StopBits::OnePointFive: return QStringLiteral("1.5");
    case StopBits::Two: return QStringLiteral("2");
    }
    return QStringLiteral("1");
}

QString ComPort::parityText(Parity p)
{
    switch (p) {
    case Parity::None: return QStringLiteral("None");
    case Parity::Odd: return QStringLiteral("Odd");
    case Parity::Even: return QStringLiteral("Even");
    case Parity::Mark: return QStringLiteral("Mark");
    case Parity::Space: return QStringLiteral("Space");
    }
    return QStringLiteral("None");
}

QString ComPort::flowControlText(FlowControl f)
{
    switch (f) {
    case FlowControl::Hardware: return QStringLiteral("Hardware");
    case FlowControl::Software: return QStringLiteral("Software");
    case FlowControl::None: return QStringLiteral("None");
    }
    return QStringLiteral("None");
}

// Calling remove(QString()) inside the group erases all its keys. A CustomBaudRate left over from
// an earlier custom rate therefore does not survive a standard rate.
void ComPort::storeSettings(QSettings& ini) const
{
    ini.beginGroup(objectName().isEmpty() ? QStringLiteral("ComPort") : objectName());
    ini.remove(QString());
    ini.setValue(QStringLiteral("Port"), port_);
    // For 2400 this writes BaudRate=2400. For 3000 it writes BaudRate=Custom and, below,
    // CustomBaudRate=3000.
    ini.setValue(QStringLiteral("BaudRate"), baudRateText(baudRate_));
    if (!baudRatePadrao(baudRate_))
        ini.setValue(QStringLiteral("CustomBaudRate"), QString::number(baudRate_));
    ini.setValue(QStringLiteral("StopBits"), stopBitsText(stopBits_));
    ini.setValue(QStringLiteral("DataBits"), QString::number(dataBits_));
    ini.setValue(QStringLiteral("Parity"), parityText(parity_));
    ini.setValue(QStringLiteral("FlowControl"), flowControlText(flowControl_));
    ini.endGroup();
}

void ComPort::loadSettings(QSettings& ini)
{
    ini.beginGroup(objectName().isEmpty() ? QStringLiteral("ComPort") : objectName());
    auto text = [&](const char* key) { return ini.value(QLatin1String(key)).toString().trimmed(); };
    // contains() is checked so that a missing key keeps port_ instead of emptying it. A key that
    // is present but blank still empties it.
    if (ini.contains(QStringLiteral("Port")))
        port_ = text("Port");
    const QString baud = text("BaudRate");
    // A Custom text with a missing or non-positive CustomBaudRate keeps the current rate. A number
    // outside the standard list without Custom is also ignored.
    if (baud.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint32 custom = text("CustomBaudRate").toInt(&ok);
        if (ok && custom > 0)
            baudRate_ = custom;
    } else {
        bool ok = false;
        const qint32 b = baud.toInt(&ok);
        if (ok && baudRatePadrao(b))
            baudRate_ = b;
    }
    // StopBits is compared exactly, unlike Parity and FlowControl, which ignore case. The value is
    // read again for each candidate.
    for (StopBits s : {StopBits::One, StopBits::OnePointFive, StopBits::Two})
        if (text("StopBits") == stopBitsText(s))
            stopBits_ = s;
    // A missing or non-numeric value gives 0, which setDataBits rejects.
    setDataBits(text("DataBits").toInt());
    for (Parity p : {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space})
        if (text("Parity").compare(parityText(p), Qt::CaseInsensitive) == 0)
            parity_ = p;
    for (FlowControl f : {FlowControl::Hardware, FlowControl::Software, FlowControl::None})
        if (text("FlowControl").compare(flowControlText(f), Qt::CaseInsensitive) == 0)
            flowControl_ = f;
    ini.endGroup();
}

// ---- ComDataPacket ----------------------------------------------------------------------

ComDataPacket::ComDataPacket(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ComDataPacketBalanca"));
}

// Both earlier connections are dropped and the splitter is reset before connecting, so no partial
// frame from the old port joins data from the new one. A null port leaves this object unattached,
// and port_ reads as null once the port is deleted.
void ComDataPacket::setComPort(ComPort* port)
{
    disconnect(rx_);
    disconnect(cleared_);
    port_ = port;
    splitter_.reset();
    if (port) {
        rx_ = ui::onSignal(port, &ComPort::rxChar, this, [this](const QByteArray& data) { handle(data); });
        // An input flush on the port side, or a lost line, resets the splitter here as well.
        cleared_ = connect(port, &ComPort::buffersCleared, this, [this] { splitter_.reset(); });
    }
}

// Each code becomes a one-character string through caracterDoCodigo, and 0 disables that
// delimiter. With both codes at 0, each received chunk is one packet.
void ComDataPacket::setDelimitadores(qint32 caracterInicio, qint32 caracterFim)
{
    setStartString(caracterInicio == 0 ? QString() : QString(caracterDoCodigo(caracterInicio)));
    setStopString(caracterFim == 0 ? QString() : QString(caracterDoCodigo(caracterFim)));
}

void ComDataPacket::handle(const QByteArray& data)
{
    // fromLatin1 maps each byte to one character, so bytes above 127 pass through without decoding
    // errors. One chunk may yield no packet, one packet or several.
    const QStringList packets = splitter_.push(QString::fromLatin1(data));
    for (const QString& p : packets)
        emit packet(p);
}

} // namespace scale
