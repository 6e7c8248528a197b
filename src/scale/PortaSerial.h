#pragma once

// The serial link's two components: ComPort (the port, with its settings and their INI form)
// and ComDataPacket (the packet splitter on it). No widget code.
//
// Port names: a name that starts with "/" is a device path. "COMn" (also written "\\.\COMn",
// any case) is the entry "COMn" of the serial device folder (environment variable
// BALANCA_SERIAL_DIR, default /dev) when it exists there (udev links, socat links in tests),
// otherwise /dev/ttyS(n-1). Any other name is looked up in that folder, then in /dev.

#include "scale/PacketSplitter.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>

#include <stdexcept>

class QSettings;

namespace scale {

// The serial device folder (BALANCA_SERIAL_DIR or /dev).
QString pastaDispositivosSerial();
// The device path of a port name (see above). Empty for an empty name.
QString dispositivoSerial(const QString& nome);

// A serial-port failure (port missing, busy, refused, not a serial device).
class SerialError : public std::runtime_error {
public:
    SerialError(QSerialPort::SerialPortError code, const QString& message);
    QSerialPort::SerialPortError code() const { return code_; }

private:
    QSerialPort::SerialPortError code_;
};

enum class StopBits { One, OnePointFive, Two };
enum class Parity { None, Odd, Even, Mark, Space };
enum class FlowControl { Hardware, Software, None };

// The baud rates the component lists; any other rate is a custom one.
bool baudRatePadrao(qint32 baud);

// A serial port with its own settings, applied when it opens. Starts as the weighing windows'
// ports did: "COM1", 2400 baud, 8 data bits, no parity, one stop bit, no flow control, DTR and
// RTS off. Received bytes are announced by rxChar, except while a probe reads the port itself.
//
// A device that fails while the port is open (a hang-up: the indicator switched off, the cable
// or the USB adapter pulled; or any read error) closes the port at once: no read is tried on a
// dead line again. linkLost then carries the operator's message and lost() stays true until the
// port opens again (reabrePortaBalanca), so a window knows to drop its reading and to reopen.
// While a probe holds the port the failure only closes it: the probe reads nothing and moves on.
class ComPort : public QObject {
    Q_OBJECT
public:
    explicit ComPort(QObject* parent = nullptr);
    ~ComPort() override;

    QString port() const { return port_; }
    void setPort(const QString& port) { port_ = port; }
    qint32 baudRate() const { return baudRate_; }
    void setBaudRate(qint32 baud);
    int dataBits() const { return dataBits_; }
    void setDataBits(int bits);
    StopBits stopBits() const { return stopBits_; }
    void setStopBits(StopBits s) { stopBits_ = s; }
    Parity parity() const { return parity_; }
    void setParity(Parity p) { parity_ = p; }
    FlowControl flowControl() const { return flowControl_; }
    void setFlowControl(FlowControl f) { flowControl_ = f; }

    // The device path the port name resolves to now.
    QString device() const { return dispositivoSerial(port_); }

    bool connected() const { return serial_.isOpen(); }
    // The port was closed by a failure of its device, not by close().
    bool lost() const { return lost_; }
    // Opens the port with its settings (and ends lost()); throws SerialError.
    void open();
    // Closes the port (and ends lost()).
    void close();
    // Clears the input and/or output buffers (of the device and of the packet splitter).
    void clearBuffers(bool input = true, bool output = true);
    // Reads up to maxSize bytes that arrived (for probes; rxChar does not see them).
    QByteArray read(qint64 maxSize);
    // While held, received bytes stay in the port for read() and rxChar is not emitted.
    void setDeliveryHeld(bool held);
    bool deliveryHeld() const { return held_; }

    // The component's INI form: section objectName(), keys Port, BaudRate (CustomBaudRate when
    // the rate is custom), StopBits, DataBits, Parity, FlowControl, with the value texts below.
    void storeSettings(QSettings& ini) const;
    // Reads what the INI holds; missing or unknown values keep the current settings.
    void loadSettings(QSettings& ini);

    // Value texts of the INI form.
    static QString baudRateText(qint32 baud);        // "110" ... "256000", "Custom"
    static QString stopBitsText(StopBits s);         // "1", "1.5", "2"
    static QString parityText(Parity p);             // "None", "Odd", "Even", "Mark", "Space"
    static QString flowControlText(FlowControl f);   // "Hardware", "Software", "None"
    // The operator's text of a lost port (Portuguese, translated by the session's language).
    static QString lostMessage(const QString& port);

    // The probe that owns the port right now (automatic detection), if any.
    // setProbe ends a different probe that still runs; releaseProbe forgets the probe without
    // ending it (the probe finishes by itself); cancelProbe ends it.
    QObject* probe() const { return probe_; }
    void setProbe(QObject* probe);
    void releaseProbe(QObject* probe);
    void cancelProbe();

    QSerialPort& serial() { return serial_; }

signals:
    void rxChar(const QByteArray& data);
    void buffersCleared();
    // The device failed while open: the port is closed, lost() is true; message is lostMessage.
    void linkLost(const QString& message);

private:
    void deliver();
    void lose();

    QSerialPort serial_;
    QString port_ = QStringLiteral("COM1");
    qint32 baudRate_ = 2400;
    int dataBits_ = 8;
    StopBits stopBits_ = StopBits::One;
    Parity parity_ = Parity::None;
    FlowControl flowControl_ = FlowControl::None;
    bool held_ = false;
    bool lost_ = false;
    QPointer<QObject> probe_;
};

// The packet splitter on a ComPort: one packet event per delimited frame (start and stop
// strings included), or per received chunk when neither string is set. Bytes are read as
// Latin-1, one character per byte.
class ComDataPacket : public QObject {
    Q_OBJECT
public:
    explicit ComDataPacket(QObject* parent = nullptr);

    void setComPort(ComPort* port);
    ComPort* comPort() const { return port_; }
    void setStartString(const QString& s) { splitter_.setStartString(s); }
    void setStopString(const QString& s) { splitter_.setStopString(s); }
    QString startString() const { return splitter_.startString(); }
    QString stopString() const { return splitter_.stopString(); }
    // Start and stop from the station's character codes (a code of 0 leaves the string empty).
    void setDelimitadores(qint32 caracterInicio, qint32 caracterFim);

    // Feeds received bytes (what the port delivers; tests may call it directly).
    void handle(const QByteArray& data);
    void reset() { splitter_.reset(); }
    const PacketSplitter& splitter() const { return splitter_; }

signals:
    void packet(const QString& text);

private:
    QPointer<ComPort> port_;
    QMetaObject::Connection rx_, cleared_;
    PacketSplitter splitter_;
};

} // namespace scale
