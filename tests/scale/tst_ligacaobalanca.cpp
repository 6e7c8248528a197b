// A weighing window's scale link over a real pty pair and a real TCP socket: the last stable
// weight, an indicator that falls silent, and links that are lost and come back by themselves.
#include "SerialFixture.h"

#include "platform/data/Connection.h"
#include "platform/widgets/MessageBox.h"
#include "scale/LigacaoBalanca.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using scale::LigacaoBalanca;
using scale::TParametrizacaoPeriferico;

namespace {

// Routine "G": start character 2, stability character "E" at 2, six weight digits from 3.
TParametrizacaoPeriferico generica(const QString& comunicacao)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = comunicacao;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = scale::ppNenhum;
    p.ControleFluxo = scale::cfNenhum;
    p.TipoRotinaBalanca = QStringLiteral("G");
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioPeso = 3;
    p.PosicoesInicioEstab = 2;
    p.TamanhoString = 6;
    p.CaracterEstab = QStringLiteral("E");
    p.QuantidadeVerificacaoPeso = 3;
    p.TempoEspera = 50;
    return p;
}

QByteArray quadro(const char* estab, int peso)
{
    return QByteArray("\x02") + estab + QByteArray::number(peso).rightJustified(6, '0') + "\r";
}

// A TCP indicator: accepts one connection at a time and sends a frame every interval.
class IndicadorTcp : public QObject {
public:
    bool escuta(quint16 porta = 0)
    {
        if (!servidor_.listen(QHostAddress::LocalHost, porta))
            return false;
        connect(&servidor_, &QTcpServer::newConnection, this, [this] { cliente_ = servidor_.nextPendingConnection(); });
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (cliente_)
                cliente_->write(quadro_);
        });
        timer_.start(40);
        return true;
    }
    quint16 porta() const { return servidor_.serverPort(); }
    void envia(const QByteArray& q) { quadro_ = q; }
    // switched off: the connection closes and nobody answers
    void desliga()
    {
        timer_.stop();
        disconnect(&servidor_, nullptr, this, nullptr);
        disconnect(&timer_, nullptr, this, nullptr);
        if (cliente_)
            cliente_->close();
        cliente_ = nullptr;
        servidor_.close();
    }

private:
    QTcpServer servidor_;
    QPointer<QTcpSocket> cliente_;
    QTimer timer_;
    QByteArray quadro_;
};

} // namespace

class TestLigacaoBalanca : public QObject {
    Q_OBJECT
private slots:
    void estavelESilencio();
    void serialPerdidaVolta();
    void tcpPerdidaVolta();
    void fechadaNaoReabre();
};

// A stable reading is what a capture takes; a silent indicator leaves nothing to capture.
void TestLigacaoBalanca::estavelESilencio()
{
    fixture::SerialFolder pasta;
    QVERIFY(pasta.addPair(4));
    fixture::Indicator indicador(pasta.simPath(4));
    ui::ScriptedMessages mensagens;
    data::Connection semBanco;
    LigacaoBalanca ligacao;
    QSignalSpy semLeitura(&ligacao, &LigacaoBalanca::semLeitura);
    TParametrizacaoPeriferico p = generica(QStringLiteral("S"));
    p.PortaComunicacao = QStringLiteral("COM4");
    ligacao.abre(p, semBanco);
    QVERIFY(ligacao.conectada());
    QCOMPARE(ligacao.silencioMs(), LigacaoBalanca::kSilencioMinimoMs);
    indicador.repeat(quadro("E", 15230), 40);
    QTRY_COMPARE_WITH_TIMEOUT(ligacao.numero(), 15230.0, 3000);
    ligacao.zeraNumero();
    QTRY_COMPARE_WITH_TIMEOUT(ligacao.numero(), 15230.0, 3000);   // the next stable reading

    // the truck drives off and the indicator stops talking (the port stays open)
    indicador.stop();
    QElapsedTimer t;
    t.start();
    QTRY_VERIFY_WITH_TIMEOUT(semLeitura.count() > 0, 4000);
    QVERIFY(t.elapsed() >= LigacaoBalanca::kSilencioMinimoMs - 200);
    QCOMPARE(ligacao.numero(), 0.0);
    QVERIFY(ligacao.conectada());
    QVERIFY(mensagens.shown().empty());

    // an unstable reading after the silence is shown but not capturable
    indicador.write(quadro(" ", 9000));
    QSignalSpy leituras(&ligacao, &LigacaoBalanca::leitura);
    QTRY_VERIFY_WITH_TIMEOUT(leituras.count() > 0, 2000);
    QCOMPARE(ligacao.numero(), 0.0);

    // ten times TempoEspera when that is longer
    p.TempoEspera = 400;
    ligacao.abre(p, semBanco);
    QCOMPARE(ligacao.silencioMs(), 4000);
    ligacao.fecha();
}

// The pty goes away (cable pulled) and comes back: the link reopens by itself.
void TestLigacaoBalanca::serialPerdidaVolta()
{
    fixture::SerialFolder pasta;
    QVERIFY(pasta.addPair(5));
    ui::ScriptedMessages mensagens;
    data::Connection semBanco;
    LigacaoBalanca ligacao;
    QSignalSpy perdida(&ligacao, &LigacaoBalanca::ligacaoPerdida);
    QSignalSpy volta(&ligacao, &LigacaoBalanca::ligacaoRestabelecida);
    TParametrizacaoPeriferico p = generica(QStringLiteral("S"));
    p.PortaComunicacao = QStringLiteral("COM5");
    ligacao.abre(p, semBanco);
    {
        fixture::Indicator indicador(pasta.simPath(5));
        indicador.repeat(quadro("E", 12000), 40);
        QTRY_COMPARE_WITH_TIMEOUT(ligacao.numero(), 12000.0, 3000);
        pasta.removePair(5);
        QTRY_COMPARE_WITH_TIMEOUT(perdida.count(), 1, 3000);
        QCOMPARE(ligacao.numero(), 0.0);
    }
    QTest::qWait(1500);   // still away: tried quietly
    QCOMPARE(volta.count(), 0);
    QVERIFY(pasta.addPair(5));
    QTRY_COMPARE_WITH_TIMEOUT(volta.count(), 1, 4000);
    fixture::Indicator indicador(pasta.simPath(5));
    indicador.repeat(quadro("E", 8000), 40);
    QTRY_COMPARE_WITH_TIMEOUT(ligacao.numero(), 8000.0, 3000);
    QVERIFY(mensagens.shown().empty());
}

// The TCP indicator is switched off and on: the link connects again by itself.
void TestLigacaoBalanca::tcpPerdidaVolta()
{
    ui::ScriptedMessages mensagens;
    data::Connection semBanco;
    auto indicador = std::make_unique<IndicadorTcp>();
    QVERIFY(indicador->escuta());
    const quint16 porta = indicador->porta();
    indicador->envia(quadro("E", 21000));
    LigacaoBalanca ligacao;
    QSignalSpy perdida(&ligacao, &LigacaoBalanca::ligacaoPerdida);
    QSignalSpy volta(&ligacao, &LigacaoBalanca::ligacaoRestabelecida);
    TParametrizacaoPeriferico p = generica(QStringLiteral("I"));
    p.balancaIP = QStringLiteral("127.0.0.1");
    p.balancaIpPorta = porta;
    ligacao.abre(p, semBanco);
    QTRY_COMPARE_WITH_TIMEOUT(ligacao.numero(), 21000.0, 4000);
    QTest::qWait(700);   // the opening's connection check has judged it

    indicador->desliga();
    QTRY_COMPARE_WITH_TIMEOUT(perdida.count(), 1, 3000);
    QCOMPARE(ligacao.numero(), 0.0);
    QTest::qWait(1500);
    QCOMPARE(volta.count(), 0);

    indicador = std::make_unique<IndicadorTcp>();
    QVERIFY(indicador->escuta(porta));
    indicador->envia(quadro("E", 7000));
    QTRY_COMPARE_WITH_TIMEOUT(volta.count(), 1, 4000);
    QTRY_COMPARE_WITH_TIMEOUT(ligacao.numero(), 7000.0, 3000);
    QVERIFY(mensagens.shown().empty());
}

// A closed link neither reads nor tries to reopen.
void TestLigacaoBalanca::fechadaNaoReabre()
{
    fixture::SerialFolder pasta;
    QVERIFY(pasta.addPair(6));
    ui::ScriptedMessages mensagens;
    data::Connection semBanco;
    LigacaoBalanca ligacao;
    QSignalSpy volta(&ligacao, &LigacaoBalanca::ligacaoRestabelecida);
    QSignalSpy leituras(&ligacao, &LigacaoBalanca::leitura);
    TParametrizacaoPeriferico p = generica(QStringLiteral("S"));
    p.PortaComunicacao = QStringLiteral("COM6");
    ligacao.abre(p, semBanco);
    pasta.removePair(6);
    QTest::qWait(300);
    ligacao.fecha();
    QVERIFY(pasta.addPair(6));
    fixture::Indicator indicador(pasta.simPath(6));
    indicador.repeat(quadro("E", 5000), 40);
    QTest::qWait(2000);
    QCOMPARE(volta.count(), 0);
    QCOMPARE(leituras.count(), 0);
    QVERIFY(!ligacao.conectada());
}

QTEST_GUILESS_MAIN(TestLigacaoBalanca)
#include "tst_ligacaobalanca.moc"
