#pragma once

// Serial-link fixtures: a folder of "COMn" links to socat pty pairs (the serial device folder of
// the port name rule), and a fake indicator that writes frames into the other end of a pair.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>

namespace fixture {

// A temporary serial device folder; BALANCA_SERIAL_DIR and TMPDIR point into it while it lives
// (so PORT.INI goes to its NORVALIA folder).
class SerialFolder {
public:
    SerialFolder()
    {
        qputenv("BALANCA_SERIAL_DIR", dir_.path().toLocal8Bit());
        QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
        savedTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmpPath().toLocal8Bit());
    }
    ~SerialFolder()
    {
        for (auto& [n, p] : pairs_) {
            p->terminate();
            p->waitForFinished(2000);
        }
        qunsetenv("BALANCA_SERIAL_DIR");
        if (savedTmp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp_);
    }

    QString path() const { return dir_.path(); }
    QString tmpPath() const { return dir_.filePath(QStringLiteral("tmp")); }
    // The far end of COMn, where the indicator writes.
    QString simPath(int n) const { return dir_.filePath(QStringLiteral("sim%1").arg(n)); }

    // Creates the pair COMn <-> simn; false when socat did not make both links.
    bool addPair(int n)
    {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral("socat"));
        p->setArguments({QStringLiteral("pty,raw,echo=0,link=%1").arg(dir_.filePath(QStringLiteral("COM%1").arg(n))),
                         QStringLiteral("pty,raw,echo=0,link=%1").arg(simPath(n))});
        p->start();
        if (!p->waitForStarted(3000))
            return false;
        for (int i = 0; i < 300; ++i) {
            if (QFileInfo::exists(dir_.filePath(QStringLiteral("COM%1").arg(n))) && QFileInfo::exists(simPath(n)))
                break;
            QTest::qWait(10);
        }
        pairs_[n] = std::move(p);
        return QFileInfo::exists(simPath(n));
    }

    // Ends the pair COMn <-> simn as a device that goes away does: socat closes both pty
    // masters, so a port open on COMn is hung up, and the links disappear.
    void removePair(int n)
    {
        auto it = pairs_.find(n);
        if (it == pairs_.end())
            return;
        it->second->terminate();
        it->second->waitForFinished(3000);
        pairs_.erase(it);
        QFile::remove(dir_.filePath(QStringLiteral("COM%1").arg(n)));
        QFile::remove(simPath(n));
    }

private:
    QTemporaryDir dir_;
    QByteArray savedTmp_;
    std::map<int, std::unique_ptr<QProcess>> pairs_;
};

// Writes a frame into a pty end every `interval` ms (or once, on demand).
class Indicator {
public:
    explicit Indicator(const QString& path)
    {
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        QObject::connect(&timer_, &QTimer::timeout, [this] { write(frame_); });
    }
    ~Indicator()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    void write(const QByteArray& bytes)
    {
        if (fd_ >= 0 && !bytes.isEmpty())
            [[maybe_unused]] auto n = ::write(fd_, bytes.constData(), size_t(bytes.size()));
    }
    void repeat(const QByteArray& frame, int interval)
    {
        frame_ = frame;
        timer_.start(interval);
    }
    void stop() { timer_.stop(); }

private:
    int fd_ = -1;
    QByteArray frame_;
    QTimer timer_;
};

inline QByteArray frame(char status, int weight)
{
    return QByteArray("\x02") + status + QByteArray::number(weight).rightJustified(6, '0') + "000000\r";
}

} // namespace fixture
