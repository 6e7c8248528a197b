// A slow task runs off the window's thread: timers and painting go on while it runs, user input
// waits, and what the task throws comes back on the caller's thread.
#include "platform/widgets/SemTravar.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <stdexcept>

class TestSemTravar : public QObject {
    Q_OBJECT
private slots:
    void tarefaForaDaJanela();
    void erroVoltaAoChamador();
};

void TestSemTravar::tarefaForaDaJanela()
{
    QWidget janela;
    janela.show();
    std::atomic<bool> liberada{false};
    QThread* fio = nullptr;
    int batidas = 0;
    QTimer relogio;
    relogio.setInterval(10);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        // the event loop runs while the task waits for it: it can only end after this
        if (++batidas == 5)
            liberada = true;
    });
    relogio.start();
    ui::semTravar(&janela, QStringLiteral("Aguarde"), [&] {
        fio = QThread::currentThread();
        QElapsedTimer espera;
        espera.start();
        while (!liberada && espera.elapsed() < 10000)   // a blocked event loop never frees it
            QThread::msleep(5);
    });
    QVERIFY(fio && fio != QThread::currentThread());
    QVERIFY(liberada);
    // the waiting note is gone
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestSemTravar::erroVoltaAoChamador()
{
    try {
        ui::semTravar(nullptr, QStringLiteral("Aguarde"), [] { throw std::runtime_error("falhou no fio"); });
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("falhou no fio"));
    }
}

QTEST_MAIN(TestSemTravar)
#include "tst_semtravar.moc"
