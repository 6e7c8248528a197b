// The register's notice of weighings changed at other stations, on a real database: another
// station's committed changes of the listed company are counted within a second; the module's
// own session, other companies and undone work are not; a listening connection that drops or
// cannot be made leaves no notice, no error and no warning; the session's handle is never used
// to listen.
#include "register/AvisoOutrasEstacoes.h"
#include "support/TestDb.h"
#include "platform/data/DbError.h"
#include "platform/widgets/Guard.h"

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QtTest>

#include <poll.h>

using data::Connection;
using registro::AvisoOutrasEstacoes;
using testdb::scalar;

namespace {

// what the feature promises: a change is on the notice within a second
constexpr int kUmSegundo = 1000;
// making a connection is not what is tested: a slow machine gets its time
constexpr int kConexao = 10000;

QString pesagemNova(int id, int empresa)
{
    return QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, id_categoria_pesagem, data_criacao, codigo_empresa)"
                          " VALUES (%1, 'ABC 1234', 1, localtimestamp(0), %2)").arg(id).arg(empresa);
}

QString alteraPeso(int id)
{
    return QStringLiteral("UPDATE valmo_pec.pesagem SET peso_bruto = coalesce(peso_bruto, 0) + 10 WHERE id_pesagem = %1").arg(id);
}

// Waits for alteracoes until the weighing is counted (each wait up to a second).
bool esperaPesagem(QSignalSpy& spy, const AvisoOutrasEstacoes& aviso, const QString& id)
{
    while (!aviso.pesagens().contains(id)) {
        if (!spy.wait(kUmSegundo))
            return false;
    }
    return true;
}

// Waits until the notice reaches the state.
bool esperaEstado(AvisoOutrasEstacoes& aviso, AvisoOutrasEstacoes::Estado estado)
{
    QSignalSpy spy(&aviso, &AvisoOutrasEstacoes::estadoMudou);
    while (aviso.estado() != estado) {
        if (!spy.wait(kConexao))
            return false;
    }
    return true;
}

// Waits, without running the event loop, until the listening connection has input to read.
bool esperaEntradaSemLer(const AvisoOutrasEstacoes& aviso)
{
    for (QSocketNotifier* n : aviso.findChildren<QSocketNotifier*>()) {
        if (!n->isEnabled())
            continue;
        pollfd fd{int(n->socket()), POLLIN, 0};
        return ::poll(&fd, 1, kUmSegundo) == 1;
    }
    return false;
}

// A TCP port where nothing listens.
quint16 portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class TestAvisoOutrasEstacoes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void escutaEmConexaoPropria();
    void contaAlteracaoDeOutraEstacao_data();
    void contaAlteracaoDeOutraEstacao();
    void naoContaOQueNaoEAlteracaoDeOutraEstacao_data();
    void naoContaOQueNaoEAlteracaoDeOutraEstacao();
    void contaPesagensDistintas();
    void zeraEMudaDeEmpresa();
    void zeraEsqueceOQueJaChegou();
    void conexaoDeEscutaCaida();
    void reconectaDepoisDaQueda();
    void semConexaoDeEscuta_data();
    void semConexaoDeEscuta();
    void conexaoRecusadaETentadaDeNovo();
    void textoAviso_data();
    void textoAviso();

private:
    // the notice on the module's session, for company 1, listening
    std::unique_ptr<AvisoOutrasEstacoes> avisoAtivo();
    QString conninfoEstacao(bool comSenha) const;

    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<Connection> admin_;
    std::unique_ptr<Connection> sessao_;   // the module's session (an operator)
    std::unique_ptr<Connection> outra_;    // another client (the ERP's owner: it may move a weighing between companies)
    QString usuarioEstacao_;               // a login whose password only its own session knows
    QString senhaEstacao_;
    QStringList erros_;
};

void TestAvisoOutrasEstacoes::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QStringLiteral(R"SQL(
        INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
        INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais)
             VALUES (1, 'Frigorífico Um', 1), (2, 'Frigorífico Dois', 1);
        INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao) VALUES (1, 'Expedição');
        -- 100..199 company 1, 200..299 company 2
        INSERT INTO valmo_pec.pesagem (id_pesagem, placa, id_categoria_pesagem, data_criacao, codigo_empresa)
             SELECT g, 'ABC 1234', 1, localtimestamp(0), 1 FROM generate_series(100, 199) g
             UNION ALL
             SELECT g, 'DEF 5678', 1, localtimestamp(0), 2 FROM generate_series(200, 299) g;
    )SQL"));
    admin_ = db_->connect();
    sessao_ = db_->connect(testdb::operatorUser());
    outra_ = db_->connect();
    // the module's session types its weights in these statements
    admin_->exec(QStringLiteral("INSERT INTO valmo_pec.categoria_pesagem_usuario (id_categoria_pesagem, usuario, permite_alterar_peso_balancao)"
                                " VALUES (1, '%1', 1)").arg(testdb::operatorUser()));

    // a station login of this test alone, with a password that no password file holds
    usuarioEstacao_ = QStringLiteral("estacao_") + db_->name();
    senhaEstacao_ = QStringLiteral("Senha-%1").arg(QCoreApplication::applicationPid());
    admin_->execScript(scalar(*admin_, QStringLiteral("SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE valmo_user', :u::text, :s::text)"),
                              {{QStringLiteral("u"), usuarioEstacao_}, {QStringLiteral("s"), senhaEstacao_}})
                           .toString());

    ui::setErrorHandler([this](const std::exception& e) { erros_ << QString::fromUtf8(e.what()); });
}

void TestAvisoOutrasEstacoes::cleanupTestCase()
{
    sessao_.reset();
    outra_.reset();
    db_.reset();
    if (admin_ && !usuarioEstacao_.isEmpty()) {
        try {
            admin_->execScript(scalar(*admin_, QStringLiteral("SELECT format('DROP ROLE IF EXISTS %I', :u::text)"),
                                      {{QStringLiteral("u"), usuarioEstacao_}})
                                   .toString());
        } catch (const std::exception&) {
        }
    }
    admin_.reset();
}

void TestAvisoOutrasEstacoes::init()
{
    erros_.clear();
    // a notifier left on a closed socket, libpq's own texts through Qt: any warning fails
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestAvisoOutrasEstacoes::cleanup()
{
    QVERIFY2(erros_.isEmpty(), qPrintable(erros_.join(QLatin1Char('\n'))));
    // the host's handle is the host's: never a LISTEN on it
    QCOMPARE(scalar(*sessao_, QStringLiteral("SELECT count(*) FROM pg_listening_channels()")).toInt(), 0);
}

std::unique_ptr<AvisoOutrasEstacoes> TestAvisoOutrasEstacoes::avisoAtivo()
{
    auto aviso = std::make_unique<AvisoOutrasEstacoes>();
    aviso->setEmpresa(1);
    aviso->liga(*sessao_);
    if (!esperaEstado(*aviso, AvisoOutrasEstacoes::Estado::Ativo))
        return nullptr;
    return aviso;
}

QString TestAvisoOutrasEstacoes::conninfoEstacao(bool comSenha) const
{
    QString info = db_->conninfo(usuarioEstacao_);
    if (comSenha)
        info += QStringLiteral(" password='%1'").arg(senhaEstacao_);
    return info;
}

void TestAvisoOutrasEstacoes::escutaEmConexaoPropria()
{
    // a host's session made with a password that only it holds: the listener has to reuse it
    QVERIFY_THROWS_EXCEPTION(data::DbError, Connection::open(conninfoEstacao(false)));
    std::unique_ptr<Connection> host = Connection::open(conninfoEstacao(true));
    Connection sessao(host->handle(), Connection::Ownership::Borrowed);
    const int pidSessao = sessao.backendPid();

    AvisoOutrasEstacoes aviso;
    aviso.liga(sessao);
    QVERIFY(esperaEstado(aviso, AvisoOutrasEstacoes::Estado::Ativo));

    const int escuta = aviso.pidEscuta();
    QVERIFY(escuta != 0);
    QVERIFY(escuta != pidSessao);
    QCOMPARE(aviso.pidsProprios(), QSet<int>{pidSessao});
    // the same user and database, under a name of its own, listening on the weighings' channel
    const QVariantMap pid{{QStringLiteral("pid"), escuta}};
    QCOMPARE(scalar(*admin_, QStringLiteral("SELECT usename || ' ' || datname || ' ' || application_name"
                                            "  FROM pg_stat_activity WHERE pid = :pid"), pid).toString(),
             usuarioEstacao_ + QLatin1Char(' ') + db_->name() + QStringLiteral(" balanca-aviso"));
    QCOMPARE(scalar(sessao, QStringLiteral("SELECT count(*) FROM pg_listening_channels()")).toInt(), 0);

    // the handle stays its owner's: closing it does not touch the listener
    sessao.detach();
    host.reset();
    QCOMPARE(aviso.estado(), AvisoOutrasEstacoes::Estado::Ativo);
    QCOMPARE(aviso.pidEscuta(), escuta);
    QCOMPARE(scalar(*admin_, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = :pid"), pid).toInt(), 1);
}

void TestAvisoOutrasEstacoes::contaAlteracaoDeOutraEstacao_data()
{
    QTest::addColumn<QString>("sql");     // run by the other station, committed
    QTest::addColumn<QString>("pesagem"); // the weighing counted

    QTest::newRow("inclusão") << pesagemNova(300, 1) << "300";
    QTest::newRow("alteração") << alteraPeso(101) << "101";
    QTest::newRow("cancelamento")
        << "UPDATE valmo_pec.pesagem SET cancelado = 1, usuario_cancelamento = current_user,"
           " data_cancelamento = localtimestamp(0) WHERE id_pesagem = 102" << "102";
    QTest::newRow("exclusão") << "DELETE FROM valmo_pec.pesagem WHERE id_pesagem = 103" << "103";
    QTest::newRow("em uma transação") << "BEGIN; " + alteraPeso(104) + "; COMMIT" << "104";
    // the list of company 1 lost the row / gained it
    QTest::newRow("levada para outra empresa") << "UPDATE valmo_pec.pesagem SET codigo_empresa = 2 WHERE id_pesagem = 105" << "105";
    QTest::newRow("trazida de outra empresa") << "UPDATE valmo_pec.pesagem SET codigo_empresa = 1 WHERE id_pesagem = 201" << "201";
}

void TestAvisoOutrasEstacoes::contaAlteracaoDeOutraEstacao()
{
    QFETCH(QString, sql);
    QFETCH(QString, pesagem);
    auto aviso = avisoAtivo();
    QVERIFY(aviso);
    QSignalSpy spy(aviso.get(), &AvisoOutrasEstacoes::alteracoes);

    outra_->execScript(sql);
    QVERIFY(spy.wait(kUmSegundo));
    QCOMPARE(spy.first().at(0).toInt(), 1);
    QVERIFY(esperaPesagem(spy, *aviso, pesagem));
    QCOMPARE(aviso->pesagens(), QSet<QString>{pesagem});
    QCOMPARE(aviso->contagem(), 1);
}

void TestAvisoOutrasEstacoes::naoContaOQueNaoEAlteracaoDeOutraEstacao_data()
{
    QTest::addColumn<bool>("daSessao");   // run on the module's session instead of the other station
    QTest::addColumn<QString>("sql");     // a failing script is rolled back after its error
    QTest::addColumn<int>("marco");       // a weighing of company 1 the other station changes next

    QTest::newRow("outra empresa: inclusão") << false << pesagemNova(310, 2) << 110;
    QTest::newRow("outra empresa: alteração") << false << alteraPeso(210) << 111;
    QTest::newRow("outra empresa: exclusão") << false << "DELETE FROM valmo_pec.pesagem WHERE id_pesagem = 211" << 112;
    QTest::newRow("sessão do módulo: inclusão") << true << pesagemNova(311, 1) << 113;
    QTest::newRow("sessão do módulo: alteração") << true << alteraPeso(120) << 114;
    QTest::newRow("sessão do módulo: exclusão") << true << "DELETE FROM valmo_pec.pesagem WHERE id_pesagem = 121" << 115;
    QTest::newRow("desfeita") << false << "BEGIN; " + pesagemNova(312, 1) + "; " + alteraPeso(122) + "; ROLLBACK" << 116;
    QTest::newRow("gravação que falha")
        << false << "BEGIN; " + alteraPeso(123) + "; " + pesagemNova(124, 1) << 117;
    QTest::newRow("ponto de salvamento desfeito")
        << false << "BEGIN; SAVEPOINT s; " + alteraPeso(125) + "; ROLLBACK TO SAVEPOINT s; COMMIT" << 118;
    QTest::newRow("nada alterado") << false << "UPDATE valmo_pec.pesagem SET placa = 'X' WHERE id_pesagem = -1" << 119;
}

void TestAvisoOutrasEstacoes::naoContaOQueNaoEAlteracaoDeOutraEstacao()
{
    QFETCH(bool, daSessao);
    QFETCH(QString, sql);
    QFETCH(int, marco);
    auto aviso = avisoAtivo();
    QVERIFY(aviso);
    QSignalSpy spy(aviso.get(), &AvisoOutrasEstacoes::alteracoes);

    Connection& quem = daSessao ? *sessao_ : *outra_;
    try {
        quem.execScript(sql);
    } catch (const data::DbError&) {
        quem.rollback();
    }
    QVERIFY(!quem.inTransaction());
    // notices come in commit order: once the mark is counted, whatever came before was read
    outra_->execScript(alteraPeso(marco));
    QVERIFY(esperaPesagem(spy, *aviso, QString::number(marco)));
    QCOMPARE(aviso->pesagens(), QSet<QString>{QString::number(marco)});
    QCOMPARE(aviso->contagem(), 1);
}

void TestAvisoOutrasEstacoes::contaPesagensDistintas()
{
    auto aviso = avisoAtivo();
    QVERIFY(aviso);
    QSignalSpy spy(aviso.get(), &AvisoOutrasEstacoes::alteracoes);

    // two weighings in one save: two changed weighings
    outra_->execScript("BEGIN; " + alteraPeso(130) + "; " + alteraPeso(131) + "; " + alteraPeso(130) + "; COMMIT");
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("130")));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("131")));
    QCOMPARE(aviso->contagem(), 2);

    // changed again: still the same weighing; then a third one
    outra_->execScript(alteraPeso(131));
    outra_->execScript("DELETE FROM valmo_pec.pesagem WHERE id_pesagem = 132");
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("132")));
    QCOMPARE(aviso->contagem(), 3);
    QCOMPARE(spy.last().at(0).toInt(), 3);
    for (const QList<QVariant>& sinal : spy)
        QVERIFY(sinal.at(0).toInt() <= 3);
}

void TestAvisoOutrasEstacoes::zeraEMudaDeEmpresa()
{
    auto aviso = avisoAtivo();
    QVERIFY(aviso);
    QSignalSpy spy(aviso.get(), &AvisoOutrasEstacoes::alteracoes);

    outra_->execScript(alteraPeso(140));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("140")));

    // the operator searches again: the notice is gone and counts anew
    spy.clear();
    aviso->zera();
    QCOMPARE(aviso->contagem(), 0);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 0);
    outra_->execScript(alteraPeso(141));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("141")));
    QCOMPARE(aviso->contagem(), 1);
    QCOMPARE(spy.last().at(0).toInt(), 1);

    // nothing to forget: no signal
    spy.clear();
    aviso->zera();
    QCOMPARE(spy.size(), 1);
    aviso->zera();
    QCOMPARE(spy.size(), 1);

    // another company listed: its weighings count, company 1's do not
    outra_->execScript(alteraPeso(142));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("142")));
    spy.clear();
    aviso->setEmpresa(2);
    QCOMPARE(aviso->contagem(), 0);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toInt(), 0);
    outra_->execScript(alteraPeso(143));
    outra_->execScript(alteraPeso(240));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("240")));
    QCOMPARE(aviso->pesagens(), QSet<QString>{QStringLiteral("240")});
}

void TestAvisoOutrasEstacoes::zeraEsqueceOQueJaChegou()
{
    auto aviso = avisoAtivo();
    QVERIFY(aviso);
    QSignalSpy spy(aviso.get(), &AvisoOutrasEstacoes::alteracoes);

    // committed and received, not read yet, when the operator searches again: the new list
    // shows that change, so it is no news
    outra_->execScript(alteraPeso(145));
    QVERIFY(esperaEntradaSemLer(*aviso));
    aviso->zera();
    outra_->execScript(alteraPeso(146));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("146")));
    QCOMPARE(aviso->pesagens(), QSet<QString>{QStringLiteral("146")});
}

void TestAvisoOutrasEstacoes::conexaoDeEscutaCaida()
{
    auto aviso = avisoAtivo();
    QVERIFY(aviso);
    aviso->setIntervaloReconexao(0);
    QSignalSpy spy(aviso.get(), &AvisoOutrasEstacoes::alteracoes);
    outra_->execScript(alteraPeso(150));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("150")));

    const int escuta = aviso->pidEscuta();
    QVERIFY(scalar(*admin_, QStringLiteral("SELECT pg_terminate_backend(:pid::int)"), {{QStringLiteral("pid"), escuta}}).toBool());
    QVERIFY(esperaEstado(*aviso, AvisoOutrasEstacoes::Estado::Desligado));

    // quiet: no error (cleanup), no warning (init), the count heard so far stays
    QCOMPARE(aviso->pidEscuta(), 0);
    QCOMPARE(aviso->contagem(), 1);
    aviso->zera();
    QCOMPARE(aviso->contagem(), 0);
    QCOMPARE(aviso->estado(), AvisoOutrasEstacoes::Estado::Desligado);
}

void TestAvisoOutrasEstacoes::reconectaDepoisDaQueda()
{
    auto aviso = avisoAtivo();
    QVERIFY(aviso);
    aviso->setIntervaloReconexao(50);
    QSignalSpy spy(aviso.get(), &AvisoOutrasEstacoes::alteracoes);

    const int escuta = aviso->pidEscuta();
    QVERIFY(scalar(*admin_, QStringLiteral("SELECT pg_terminate_backend(:pid::int)"), {{QStringLiteral("pid"), escuta}}).toBool());
    QVERIFY(esperaEstado(*aviso, AvisoOutrasEstacoes::Estado::Desligado));
    QVERIFY(esperaEstado(*aviso, AvisoOutrasEstacoes::Estado::Ativo));
    QVERIFY(aviso->pidEscuta() != escuta);
    QVERIFY(aviso->pidEscuta() != 0);

    // the module's own changes are still its own
    sessao_->execScript(alteraPeso(160));
    outra_->execScript(alteraPeso(161));
    QVERIFY(esperaPesagem(spy, *aviso, QStringLiteral("161")));
    QCOMPARE(aviso->pesagens(), QSet<QString>{QStringLiteral("161")});
}

void TestAvisoOutrasEstacoes::semConexaoDeEscuta_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("porta sem servidor") << "porta";
    QTest::newRow("limite de conexões do usuário") << "limite";
    QTest::newRow("sessão sem conexão") << "desligada";
    QTest::newRow("sem sessão") << "nula";
}

void TestAvisoOutrasEstacoes::semConexaoDeEscuta()
{
    QFETCH(QString, caso);
    AvisoOutrasEstacoes aviso;
    aviso.setEmpresa(1);
    aviso.setIntervaloReconexao(0);
    QSignalSpy alteracoes(&aviso, &AvisoOutrasEstacoes::alteracoes);
    QSignalSpy estados(&aviso, &AvisoOutrasEstacoes::estadoMudou);

    std::unique_ptr<Connection> sessao;
    PGconn* semServidor = nullptr;
    auto limpa = qScopeGuard([&] {
        if (semServidor)
            PQfinish(semServidor);
        if (caso == QLatin1String("limite"))
            admin_->execScript(scalar(*admin_, QStringLiteral("SELECT format('ALTER ROLE %I CONNECTION LIMIT -1', :u::text)"),
                                      {{QStringLiteral("u"), usuarioEstacao_}}).toString());
    });
    if (caso == QLatin1String("porta")) {
        // a session handle whose parameters lead nowhere
        const QByteArray info = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 connect_timeout=5")
                                    .arg(portaLivre()).arg(db_->name(), testdb::operatorUser()).toUtf8();
        semServidor = PQconnectdb(info.constData());
        QCOMPARE(PQstatus(semServidor), CONNECTION_BAD);
        aviso.liga(semServidor);
    } else if (caso == QLatin1String("limite")) {
        // the session takes the only connection its user may have
        admin_->execScript(scalar(*admin_, QStringLiteral("SELECT format('ALTER ROLE %I CONNECTION LIMIT 1', :u::text)"),
                                  {{QStringLiteral("u"), usuarioEstacao_}}).toString());
        sessao = Connection::open(conninfoEstacao(true));
        aviso.liga(*sessao);
    } else if (caso == QLatin1String("desligada")) {
        sessao = std::make_unique<Connection>();
        aviso.liga(*sessao);
    } else {
        aviso.liga(static_cast<PGconn*>(nullptr));
    }

    // an attempt made ends off; none made leaves it off
    if (!estados.isEmpty())
        QVERIFY(esperaEstado(aviso, AvisoOutrasEstacoes::Estado::Desligado));
    QCOMPARE(aviso.estado(), AvisoOutrasEstacoes::Estado::Desligado);
    QCOMPARE(aviso.pidEscuta(), 0);
    QCOMPARE(caso == QLatin1String("porta") || caso == QLatin1String("limite"), !estados.isEmpty());

    QVERIFY(alteracoes.isEmpty());
    // the session is not made to listen instead
    if (sessao && sessao->isBound())
        QCOMPARE(scalar(*sessao, QStringLiteral("SELECT count(*) FROM pg_listening_channels()")).toInt(), 0);
}

void TestAvisoOutrasEstacoes::conexaoRecusadaETentadaDeNovo()
{
    const QString limite = QStringLiteral("SELECT format('ALTER ROLE %I CONNECTION LIMIT %s', :u::text, :n::int)");
    admin_->execScript(scalar(*admin_, limite, {{QStringLiteral("u"), usuarioEstacao_}, {QStringLiteral("n"), 1}}).toString());
    auto libera = qScopeGuard([&] {
        admin_->execScript(scalar(*admin_, limite, {{QStringLiteral("u"), usuarioEstacao_}, {QStringLiteral("n"), -1}}).toString());
    });
    std::unique_ptr<Connection> sessao = Connection::open(conninfoEstacao(true));

    AvisoOutrasEstacoes aviso;
    aviso.setEmpresa(1);
    aviso.setIntervaloReconexao(50);
    aviso.liga(*sessao);
    // refused, and tried again while the limit holds
    QVERIFY(esperaEstado(aviso, AvisoOutrasEstacoes::Estado::Desligado));
    QVERIFY(esperaEstado(aviso, AvisoOutrasEstacoes::Estado::Conectando));
    QVERIFY(esperaEstado(aviso, AvisoOutrasEstacoes::Estado::Desligado));

    libera.dismiss();
    admin_->execScript(scalar(*admin_, limite, {{QStringLiteral("u"), usuarioEstacao_}, {QStringLiteral("n"), -1}}).toString());
    QVERIFY(esperaEstado(aviso, AvisoOutrasEstacoes::Estado::Ativo));
    QSignalSpy spy(&aviso, &AvisoOutrasEstacoes::alteracoes);
    outra_->execScript(alteraPeso(180));
    QVERIFY(esperaPesagem(spy, aviso, QStringLiteral("180")));

    // switched off: no more attempts, and the session stays as it was
    aviso.desliga();
    QCOMPARE(aviso.estado(), AvisoOutrasEstacoes::Estado::Desligado);
    QCOMPARE(aviso.pidEscuta(), 0);
    QCOMPARE(scalar(*sessao, QStringLiteral("SELECT 1")).toInt(), 1);
}

void TestAvisoOutrasEstacoes::textoAviso_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("traduzido");
    QTest::addColumn<QString>("texto");
    QTest::newRow("uma") << 1 << false << "1 pesagem(ns) alterada(s) em outras estações: pesquise novamente (F5)";
    QTest::newRow("várias") << 12 << false << "12 pesagem(ns) alterada(s) em outras estações: pesquise novamente (F5)";
    QTest::newRow("traduzido, uma") << 1 << true << "1 weighing changed";
    QTest::newRow("traduzido, várias") << 12 << true << "12 weighings changed";
}

namespace {

// Answers the notice's text under the context the translation files give it (lupdate writes the
// class with its namespace), with the plural form chosen by n.
class TradutorIngles : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int n) const override
    {
        if (qstrcmp(contexto, "registro::AvisoOutrasEstacoes") != 0
            || qstrcmp(texto, "%n pesagem(ns) alterada(s) em outras estações: pesquise novamente (F5)") != 0)
            return {};
        return n == 1 ? QStringLiteral("%n weighing changed") : QStringLiteral("%n weighings changed");
    }
};

} // namespace

void TestAvisoOutrasEstacoes::textoAviso()
{
    QFETCH(int, n);
    QFETCH(bool, traduzido);
    QFETCH(QString, texto);
    TradutorIngles ingles;
    if (traduzido)
        QCoreApplication::installTranslator(&ingles);
    auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&ingles); });
    QCOMPARE(AvisoOutrasEstacoes::textoAviso(n), texto);
}

QTEST_GUILESS_MAIN(TestAvisoOutrasEstacoes)
#include "tst_avisooutrasestacoes.moc"
