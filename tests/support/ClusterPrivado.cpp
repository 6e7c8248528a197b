/*
 * Runs a private PostgreSQL server for tests, copied from the test cluster with pg_basebackup into
 * a temporary folder that the object owns. Every action goes through roda, which runs a bash
 * script with DIR and SRC set, after sourcing scripts/lib/pg.sh for the shell helpers the scripts
 * call, and throws on a failure or a timeout. copiaDoTeste copies the cluster that the PG*
 * variables name, reads the chosen port back from the folder and writes a password file. standby
 * makes a -R copy of an existing copy, using the password that copiaDoTeste leaves in
 * BALANCA_CLUSTER_SENHA, so copiaDoTeste must have run first in the process. The destructor stops
 * the server before the folder is removed.
 */
#include "ClusterPrivado.h"

#include "TestDb.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace testdb {

namespace {

// The test cluster's superuser password, from its password file.
QString senhaDoSuperusuario()
{
    // Each line has the pgpass fields host:port:database:user:password, and the first line whose
    // user is postgres wins. The password is the rest of the line joined again, so
    // "h:5432:*:postgres:a:b" gives "a:b".
    QFile pgpass(qEnvironmentVariable("PGPASSFILE"));
    if (!pgpass.open(QIODevice::ReadOnly))
        throw std::runtime_error("PGPASSFILE is not readable: run the tests through scripts/test.sh");
    for (const QByteArray& linha : pgpass.readAll().split('\n')) {
        const QList<QByteArray> campos = linha.split(':');
        if (campos.size() >= 5 && campos[3] == "postgres")
            return QString::fromUtf8(campos.mid(4).join(':'));
    }
    throw std::runtime_error("no superuser password in PGPASSFILE");
}

} // namespace

ClusterPrivado::ClusterPrivado()
    : pasta_(QDir::tempPath() + QStringLiteral("/balanca-cluster-XXXXXX"))
{
    if (!pasta_.isValid())
        throw std::runtime_error("cannot make a folder for a private cluster");
    // Sets the mode to 711, so the server account can pass through to data and sock without
    // listing the folder. This matters when the script hands them to postgres while running as
    // root.
    QFile::setPermissions(pasta_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

void ClusterPrivado::roda(const QString& script) const
{
    QProcess bash;
    // The failure message quotes the output, so stderr is merged in with it.
    bash.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DIR"), pasta_.path());
    env.insert(QStringLiteral("SRC"), sourceDir());
    bash.setProcessEnvironment(env);
    // Because of -euo pipefail, a failing command, an unset variable or a failing pipe stage ends
    // the script with a nonzero code.
    bash.start(QStringLiteral("bash"), {QStringLiteral("-euo"), QStringLiteral("pipefail"), QStringLiteral("-c"),
                                        QStringLiteral(". \"$SRC/scripts/lib/pg.sh\"\n") + script});
    // A run that is still going after 180 s, that crashed or that exited nonzero throws, quoting
    // the first 60 characters of the script and all of its output.
    if (!bash.waitForFinished(180000) || bash.exitStatus() != QProcess::NormalExit || bash.exitCode() != 0)
        throw std::runtime_error(("private cluster: " + script.left(60) + "...: " + bash.readAll()).toStdString());
}

// The copy is made as the running user and handed to the server's owner; the superuser's
// password travels in PGPASSWORD (a standby's primary_conninfo keeps it, readable by the server).
static const char* const kCopia = R"SH(
mkdir -p "$DIR/sock"
chmod 700 "$DIR/sock"
PGPASSWORD=$SENHA "$PGBIN/pg_basebackup" -h "$ORIGEM_HOST" -p "$ORIGEM_PORTA" -U postgres -D "$DIR/data" -X stream -c fast $EXTRA
if [ "$(id -u)" -eq 0 ]; then chown -R postgres "$DIR/data" "$DIR/sock"; chmod 711 "$DIR"; fi
chmod 700 "$DIR/data"
pg_free_port > "$DIR/port"
pg_start "$DIR" -c fsync=off -c full_page_writes=off
cat "$DIR/port"
)SH";

std::unique_ptr<ClusterPrivado> ClusterPrivado::copiaDoTeste()
{
    std::unique_ptr<ClusterPrivado> c(new ClusterPrivado());
    const QString senha = senhaDoSuperusuario();
    // The password reaches the script through the environment rather than the script text, so it
    // never appears in an error message. It stays set, and standby() reads it later.
    qputenv("BALANCA_CLUSTER_SENHA", senha.toUtf8());
    // An empty EXTRA makes a plain copy rather than a standby.
    c->roda(QStringLiteral("SENHA=$BALANCA_CLUSTER_SENHA ORIGEM_HOST=$PGHOST ORIGEM_PORTA=$PGPORT EXTRA=\n") + QString::fromUtf8(kCopia));
    // The script wrote the port that pg_free_port chose into this file. A missing or unreadable
    // file leaves the port at 0.
    c->porta_ = QString::fromUtf8([&] {
                    QFile f(c->pasta_.filePath(QStringLiteral("port")));
                    f.open(QIODevice::ReadOnly);
                    return f.readAll().trimmed();
                }())
                    .toInt();
    // every login of the test cluster, on any port of this machine
    QFile origem(qEnvironmentVariable("PGPASSFILE"));
    origem.open(QIODevice::ReadOnly);
    QFile senhas(c->arquivoSenhas());
    if (!senhas.open(QIODevice::WriteOnly) || !senhas.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw std::runtime_error("cannot write the private cluster's password file");
    for (const QByteArray& linha : origem.readAll().split('\n')) {
        QList<QByteArray> campos = linha.split(':');
        if (campos.size() < 5)
            continue;
        // Field 1 is the port, and a "*" makes each login match this copy's port and any standby's
        // port. Lines with fewer than five fields, such as blank ones, are dropped.
        campos[1] = "*";
        senhas.write(campos.join(':') + '\n');
    }
    return c;
}

std::unique_ptr<ClusterPrivado> ClusterPrivado::standby() const
{
    std::unique_ptr<ClusterPrivado> c(new ClusterPrivado());
    // The standby is copied over TCP from this server's port. -R makes pg_basebackup write the
    // settings that start it as a streaming standby.
    c->roda(QStringLiteral("SENHA=$BALANCA_CLUSTER_SENHA ORIGEM_HOST=127.0.0.1 ORIGEM_PORTA=%1 EXTRA=-R\n").arg(porta_) + QString::fromUtf8(kCopia));
    QFile f(c->pasta_.filePath(QStringLiteral("port")));
    f.open(QIODevice::ReadOnly);
    c->porta_ = f.readAll().trimmed().toInt();
    // The password file fits the standby too, because its ports are already wildcards.
    QFile::copy(arquivoSenhas(), c->arquivoSenhas());
    return c;
}

ClusterPrivado::~ClusterPrivado()
{
    try {
        // This is an immediate stop with every error ignored, both through "|| true" and the
        // catch, so a server that never started or is already stopped doesn't throw out of a
        // destructor.
        roda(QStringLiteral("pg_run \"$PGBIN/pg_ctl\" -D \"$DIR/data\" -m immediate -w stop >/dev/null 2>&1 || true"));
    } catch (...) {
    }
}

QString ClusterPrivado::arquivoSenhas() const
{
    return pasta_.filePath(QStringLiteral("senhas"));
}

QString ClusterPrivado::conninfo(const QString& banco, const QString& usuario) const
{
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 passfile=%4 connect_timeout=5")
        .arg(porta_)
        .arg(banco, usuario.isEmpty() ? QStringLiteral("postgres") : usuario, arquivoSenhas());
}

void ClusterPrivado::inicia()
{
    roda(QStringLiteral("pg_start \"$DIR\" -c fsync=off -c full_page_writes=off"));
}

void ClusterPrivado::para()
{
    roda(QStringLiteral("pg_run \"$PGBIN/pg_ctl\" -D \"$DIR/data\" -m fast -w stop >/dev/null"));
}

void ClusterPrivado::mata()
{
    // Unlike the destructor, this throws when pg_ctl cannot stop the server.
    roda(QStringLiteral("pg_run \"$PGBIN/pg_ctl\" -D \"$DIR/data\" -m immediate -w stop >/dev/null"));
}

void ClusterPrivado::reinicia()
{
    // A restart starts the server again with only these options, so the port from the port file,
    // the socket folder and the listen address are all repeated here.
    roda(QStringLiteral("pg_run \"$PGBIN/pg_ctl\" -D \"$DIR/data\" -m fast -w restart "
                        "-o \"-p $(cat \"$DIR/port\") -k $DIR/sock -c listen_addresses=127.0.0.1 -c lc_messages=C -c fsync=off\" "
                        "-l \"$DIR/server.log\" >/dev/null"));
}

void ClusterPrivado::promove()
{
    // Only a server in standby mode can be promoted, and pg_ctl fails for any other server, so
    // this throws.
    roda(QStringLiteral("pg_run \"$PGBIN/pg_ctl\" -D \"$DIR/data\" -w promote >/dev/null"));
}

} // namespace testdb
