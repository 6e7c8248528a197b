#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testdisco {

// A folder on a filesystem of its own of a few kilobytes (a tmpfs with a size limit), for the
// tests of a full disk. Mounting needs root (CI runs as root); elsewhere motivo() says why there
// is none and the test skips. Unmounted when the object goes.
class DiscoPequeno {
public:
    explicit DiscoPequeno(int kilobytes)
    {
        if (!base_.isValid()) {
            motivo_ = QStringLiteral("no temporary folder");
            return;
        }
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), base_.path()});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            motivo_ = QStringLiteral("cannot mount a small tmpfs here (needs root): ") + QString::fromUtf8(mount.readAll()).trimmed();
            return;
        }
        montado_ = true;
    }
    ~DiscoPequeno()
    {
        if (montado_)
            QProcess::execute(QStringLiteral("umount"), {base_.path()});
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return montado_; }
    const QString& motivo() const { return motivo_; }
    QString arquivo(const QString& nome) const { return QDir(base_.path()).filePath(nome); }
    // The files written there, the filler of enche() left out.
    QStringList arquivos() const
    {
        QStringList todos = QDir(base_.path()).entryList(QDir::Files | QDir::Hidden);
        todos.removeAll(QLatin1String(kEnchimento));
        return todos;
    }

    // Fills the filesystem up to about livre bytes left.
    bool enche(qint64 livre)
    {
        QFile f(arquivo(QLatin1String(kEnchimento)));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bloco(1024, 'x');
        while (f.write(bloco) == bloco.size())
            ;
        f.close();
        return f.resize(qMax<qint64>(0, f.size() - livre));
    }

private:
    static constexpr const char* kEnchimento = ".enchimento";
    QTemporaryDir base_;
    QString motivo_;
    bool montado_ = false;
};

} // namespace testdisco
