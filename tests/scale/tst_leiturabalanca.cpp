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
    void waitingTextsAreBounded();
    void nestedEventLoopKeepsTheOrder();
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

void TestLeituraBalanca::waitingTextsAreBounded()
{
    LeituraBalanca queue;
    queue.setTempoEspera(20);
    queue.setMaximoPendentes(3);
    queue.setLeitor(numero);
    QStringList read;
    connect(&queue, &LeituraBalanca::leitura, this, [&](const LeituraPeso&, const QString& t, qint64) { read << t; });
    for (int i = 1; i <= 5; ++i)
        queue.recebe(QString::number(i));
    QCOMPARE(queue.pendentes(), 3);
    QCOMPARE(queue.descartados(), 2);
    QTRY_COMPARE(read, (QStringList{"3", "4", "5"}));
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

QTEST_GUILESS_MAIN(TestLeituraBalanca)
#include "tst_leiturabalanca.moc"
