// The delayed reading queue: every text is read TempoEspera ms after it arrived, in arrival
// order, by a timer, so the event loop keeps running during the wait.
#include "scale/LeituraBalanca.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QtTest>

using scale::LeituraBalanca;
using scale::LeituraPeso;

namespace {
// A reader that reads the text as a number.
LeituraPeso numero(const QString& texto)
{
    LeituraPeso l;
    l.leu = true;
    l.peso = texto.toDouble();
    l.texto = texto;
    l.estavel = texto.endsWith(QLatin1Char('0'));
    return l;
}
} // namespace

class TestLeituraBalanca : public QObject {
    Q_OBJECT
private slots:
    void readsAfterTheDelayInOrder_data();
    void readsAfterTheDelayInOrder();
    void zeroDelayIsNotSynchronous();
    void clearDropsWaitingTexts();
    void lostLinkDropsTheLastReading();
    void waitingTextsAreBounded();
    void nestedEventLoopKeepsTheOrder();
    void floodStillYieldsReadings();
};

void TestLeituraBalanca::readsAfterTheDelayInOrder_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");
    QTest::newRow("slower than the frames") << 100 << 20;
    QTest::newRow("faster than the frames") << 30 << 60;
}

void TestLeituraBalanca::readsAfterTheDelayInOrder()
{
    QFETCH(int, delay);
    QFETCH(int, interval);
    LeituraBalanca queue;
    queue.setTempoEspera(delay);
    queue.setLeitor(numero);
    QStringList read;
    QList<qint64> waits;
    connect(&queue, &LeituraBalanca::leitura, this, [&](const LeituraPeso& l, const QString& texto, qint64 espera) {
        QCOMPARE(l.texto, texto);
        read << texto;
        waits << espera;
    });
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);

    QStringList sent;
    QTimer sender;
    connect(&sender, &QTimer::timeout, [&] {
        sent << QString::number(sent.size() * 10 + 1);
        queue.recebe(sent.last());
        if (sent.size() == 10)
            sender.stop();
    });
    sender.start(interval);
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 10, 5000);
    QCOMPARE(read, sent);
    for (qint64 w : waits)
        QVERIFY2(w >= delay, qPrintable(QString::number(w)));
    QVERIFY(ticks > 10);   // the event loop ran all along
    QCOMPARE(queue.pendentes(), 0);
}

void TestLeituraBalanca::zeroDelayIsNotSynchronous()
{
    LeituraBalanca queue;
    queue.setLeitor(numero);
    QStringList read;
    connect(&queue, &LeituraBalanca::leitura, this, [&](const LeituraPeso&, const QString& t, qint64) { read << t; });
    queue.recebe(QStringLiteral("1"));
    queue.recebe(QStringLiteral("2"));
    QVERIFY(read.isEmpty());
    QTRY_COMPARE(read, (QStringList{"1", "2"}));
}

void TestLeituraBalanca::clearDropsWaitingTexts()
{
    LeituraBalanca queue;
    queue.setTempoEspera(50);
    queue.setLeitor(numero);
    int read = 0;
    connect(&queue, &LeituraBalanca::leitura, this, [&] { ++read; });
    queue.recebe(QStringLiteral("1"));
    queue.recebe(QStringLiteral("2"));
    QCOMPARE(queue.pendentes(), 2);
    queue.limpa();
    QTest::qWait(150);
    QCOMPARE(read, 0);
    queue.recebe(QStringLiteral("3"));
    QTRY_COMPARE(read, 1);
}

void TestLeituraBalanca::lostLinkDropsTheLastReading()
{
    // texts that arrived before the link went are not read after it, and the reader forgets
    // what they left
    LeituraBalanca queue;
    queue.setTempoEspera(50);
    int restarts = 0;
    queue.setLeitor(numero, [&] { ++restarts; });
    QStringList read, losses;
    connect(&queue, &LeituraBalanca::leitura, this, [&](const LeituraPeso&, const QString& t, qint64) { read << t; });
    connect(&queue, &LeituraBalanca::ligacaoPerdida, this, [&](const QString& m) { losses << m; });
    queue.recebe(QStringLiteral("10"));
    queue.recebe(QStringLiteral("20"));
    queue.perdeLigacao(QStringLiteral("gone"));
    QCOMPARE(losses, QStringList{"gone"});
    QCOMPARE(restarts, 1);
    QCOMPARE(queue.pendentes(), 0);
    QTest::qWait(150);
    QVERIFY(read.isEmpty());
    queue.recebe(QStringLiteral("30"));
    QTRY_COMPARE(read, QStringList{"30"});
}

void TestLeituraBalanca::waitingTextsAreBounded()
{
    LeituraBalanca queue;
    queue.setTempoEspera(20);
    queue.setMaximoPendentes(3);
    queue.setLeitor(numero);
    QStringList read;
    connect(&queue, &LeituraBalanca::leitura, this, [&](const LeituraPeso&, const QString& t, qint64) { read << t; });
    QStringList faults;
    connect(&queue, &LeituraBalanca::excessoLeituras, this, [&](const QString& m) { faults << m; });
    for (int i = 1; i <= 5; ++i)
        queue.recebe(QString::number(i));
    QCOMPARE(queue.pendentes(), 3);
    QCOMPARE(queue.descartados(), 2);
    // every second waiting text goes, the oldest stays: what is left still spans the delay
    QTRY_COMPARE(read, (QStringList{"1", "3", "5"}));
    QCOMPARE(faults, QStringList{LeituraBalanca::mensagemExcesso(20)});
    // the queue ran empty: the next flood is reported again
    for (int i = 6; i <= 9; ++i)
        queue.recebe(QString::number(i));
    QCOMPARE(faults.size(), 2);
}

void TestLeituraBalanca::nestedEventLoopKeepsTheOrder()
{
    // a handler that runs a nested event loop (a modal box) does not get readings inside it
    LeituraBalanca queue;
    queue.setTempoEspera(10);
    queue.setLeitor(numero);
    QStringList read;
    bool nested = false;
    connect(&queue, &LeituraBalanca::leitura, this, [&](const LeituraPeso&, const QString& t, qint64) {
        QVERIFY(!nested);
        read << t;
        if (t == QLatin1String("1")) {
            nested = true;
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
            nested = false;
        }
    });
    queue.recebe(QStringLiteral("1"));
    QTest::qWait(20);
    queue.recebe(QStringLiteral("2"));
    queue.recebe(QStringLiteral("3"));
    QTRY_COMPARE(read, (QStringList{"1", "2", "3"}));
}

void TestLeituraBalanca::floodStillYieldsReadings()
{
    // 1 000 texts a second with TempoEspera 1 200 ms: more texts arrive within one delay than
    // the queue holds, and readings must still come while the flood lasts
    constexpr int kEspera = 1200;
    LeituraBalanca queue;
    queue.setTempoEspera(kEspera);
    queue.setLeitor(numero);
    QList<int> read;
    QList<qint64> waits;
    connect(&queue, &LeituraBalanca::leitura, this, [&](const LeituraPeso&, const QString& t, qint64 espera) {
        read << t.toInt();
        waits << espera;
    });
    QStringList faults;
    connect(&queue, &LeituraBalanca::excessoLeituras, this, [&](const QString& m) { faults << m; });
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    QTimer sender;
    sender.setTimerType(Qt::PreciseTimer);
    connect(&sender, &QTimer::timeout, [&] {
        // one text per millisecond elapsed, however late the timer runs
        for (const qint64 due = clock.elapsed(); sent < due;)
            queue.recebe(QString::number(++sent));
    });
    sender.start(5);
    QTest::qWait(3500);
    const qsizetype duringFlood = read.size();
    sender.stop();
    QVERIFY2(sent >= 3000, qPrintable(QString::number(sent)));
    QVERIFY2(duringFlood >= 100, qPrintable(QStringLiteral("%1 readings of %2 texts").arg(duringFlood).arg(sent)));
    QVERIFY(queue.pendentes() <= LeituraBalanca::kMaximoPendentes);
    QVERIFY(queue.descartados() > 0);
    // what was read, was read in arrival order and not before its time
    for (qsizetype i = 1; i < read.size(); ++i)
        QVERIFY(read.at(i) > read.at(i - 1));
    for (qint64 w : waits)
        QVERIFY2(w >= kEspera, qPrintable(QString::number(w)));
    // the flood is a fault of the link, reported once while it lasts
    QCOMPARE(faults, QStringList{LeituraBalanca::mensagemExcesso(kEspera)});
    QVERIFY(faults.first().contains(QStringLiteral("1200 ms")));
    QTRY_COMPARE_WITH_TIMEOUT(queue.pendentes(), 0, 5000);
}

QTEST_GUILESS_MAIN(TestLeituraBalanca)
#include "tst_leiturabalanca.moc"
