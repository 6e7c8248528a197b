// The cluster scripts keep passwords private: the password file of a cluster (libpq's PGPASSFILE)
// is never readable by others, not even between being written and getting its mode. Every
// program the script runs first notes any password file that others could read at that moment.
#include "support/TestDb.h"

#include <QtTest>

// Runs a shell function against a throwaway cluster directory and fails if a password file there
// is ever readable by group or others.
class TestScripts : public QObject {
    Q_OBJECT
private slots:
    void loginPasswordStaysPrivate_data();
    void loginPasswordStaysPrivate();
};

// Each row gives the password file before and after adding the login operador on port 5999. In the
// second row the old 5999 line is dropped, the port 4000 line kept and the new line appended last,
// with the superuser line first in both rows.
void TestScripts::loginPasswordStaysPrivate_data()
{
    QTest::addColumn<QString>("before");  // the password file before the login is added
    QTest::addColumn<QString>("after");
    const QString superuser = QStringLiteral("127.0.0.1:5999:*:postgres:su-secret\n");
    QTest::newRow("first login") << superuser << superuser + QStringLiteral("127.0.0.1:5999:*:operador:novo-segredo\n");
    QTest::newRow("new password of a known login")
        << superuser + QStringLiteral("127.0.0.1:5999:*:operador:velho-segredo\n127.0.0.1:4000:*:operador:outro-cluster\n")
        << superuser + QStringLiteral("127.0.0.1:4000:*:operador:outro-cluster\n127.0.0.1:5999:*:operador:novo-segredo\n");
}

void TestScripts::loginPasswordStaysPrivate()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString cluster = tmp.filePath(QStringLiteral("pg"));
    const QString bin = tmp.filePath(QStringLiteral("bin"));
    const QString log = tmp.filePath(QStringLiteral("seen.log"));
    QVERIFY(QDir().mkpath(cluster) && QDir().mkpath(bin));

    // Writes the whole text and then sets the mode. It returns false if the open, the full write
    // or the chmod fails, so each call sits inside QVERIFY.
    auto writeFile = [](const QString& path, const QByteArray& text, QFileDevice::Permissions mode) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.setPermissions(mode);
    };
    const auto privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Group and others may read this mode. It is used for the port file and the wrappers, so only
    // the password file starts private.
    const auto openMode = privateMode | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(writeFile(cluster + QStringLiteral("/port"), "5999\n", openMode));
    QVERIFY(writeFile(cluster + QStringLiteral("/pgpass"), before.toUtf8(), privateMode));

    // every program a script may run to write the file, wrapped: note what others can read, then run it
    const QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    QVERIFY(!find.isEmpty());
    // Programs not installed are skipped, since the script cannot run them either.
    for (const char* name : {"grep", "sed", "awk", "cat", "cp", "mv", "chmod", "install", "mktemp", "tee", "head", "tail",
                             "sort", "touch", "rm", "ln", "dd"}) {
        const QString real = QStandardPaths::findExecutable(QLatin1String(name));
        if (real.isEmpty())
            continue;
        // Each wrapper first lists any file in the cluster directory named pgpass-something that
        // has a group or other permission bit (-perm /077). It appends the path, octal mode and
        // program name to the log, then execs the real program with the same arguments.
        const QString wrapper = QStringLiteral("#!/bin/sh\n"
                                               "'%1' '%2' -name 'pgpass*' -perm /077 -printf '%p %m before %3\\n' >> '%4'\n"
                                               "exec '%5' \"$@\"\n")
                                    .arg(find, cluster, QLatin1String(name), log, real);
        QVERIFY(writeFile(bin + QLatin1Char('/') + QLatin1String(name), wrapper.toUtf8(),
                          openMode | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    }

    QProcess bash;
    bash.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The wrapper directory comes first in PATH, so bare command names in the script resolve to
    // the wrappers.
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    bash.setProcessEnvironment(env);
    // After bash -c, the next word becomes $0, so the source directory is $1 and the cluster $2.
    // umask 022 leaves new files readable by others unless the script restricts them itself.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("-c"),
                QStringLiteral("umask 022; . \"$1/scripts/lib/common.sh\"; . \"$1/scripts/lib/pg.sh\";"
                               " pg_add_login \"$2\" operador novo-segredo"),
                QStringLiteral("bash"), testdb::sourceDir(), cluster});
    QVERIFY(bash.waitForFinished(30000));
    // On failure, the merged stdout and stderr of the script are shown.
    QVERIFY2(bash.exitStatus() == QProcess::NormalExit && bash.exitCode() == 0, bash.readAll().constData());

    QFile seen(log);
    // A missing log means no wrapper wrote a line, and it counts as empty.
    const QByteArray exposed = seen.open(QIODevice::ReadOnly) ? seen.readAll() : QByteArray();
    QVERIFY2(exposed.isEmpty(), exposed.constData());
    QFile result(cluster + QStringLiteral("/pgpass"));
    // The current user's read and write bits are masked off, so what remains must equal owner
    // read/write with no group or other bit.
    QCOMPARE(result.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), privateMode);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(result.readAll()), after);
}

QTEST_GUILESS_MAIN(TestScripts)
#include "tst_scripts.moc"
