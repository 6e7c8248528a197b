// A console Qt host (QCoreApplication, no widgets) loads the module: the module says it cannot
// open windows and stays unloaded; the host's process goes on (Qt used to abort it when the
// module made its windows).
#include <QProcess>
#include <QtTest>

class TestHostConsole : public QObject {
    Q_OBJECT
private slots:
    void moduloFicaDescarregado()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HOST_CONSOLE), {QStringLiteral(BALANCA_LIBRARY)});
        QVERIFY(p.waitForFinished(60000));
        const QString erro = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(erro));
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(), QStringLiteral("carregada"));
        QVERIFY2(erro.contains(QStringLiteral("não pode abrir janelas")), qPrintable(erro));
    }
};

QTEST_GUILESS_MAIN(TestHostConsole)
#include "tst_hostconsole.moc"
