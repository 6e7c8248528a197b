// The record rules that ask the database, on fixture weighings: the open weighing of a truck,
// the shipped and invoiced orders of its load lists (child lists too), the gate entry, the
// load-list divergence and the items removed with a weighing.
#include "FixturePesagens.h"
#include "register/RegrasRegistro.h"
#include "support/TestDb.h"

#include <QtTest>

using testdb::scalar;

class TestRegrasRegistro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pesagemAberta_data();
    void pesagemAberta();
    void pedidos_data();
    void pedidos();
    void entradaVeiculo_data();
    void entradaVeiculo();
    void diferencaNosRomaneios();
    void itensExcluidosComATransacao();

private:
    std::unique_ptr<testdb::TestDatabase> db_;
    std::unique_ptr<data::Connection> conn_;
};

void TestRegrasRegistro::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QString::fromUtf8(fixture::kPesagens));
    // open weighings of one plate created 14 and 16 days ago
    db_->exec(QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa)"
        " VALUES (401, 'DIA 0014', 0, 0, 1, localtimestamp(0) - interval '14 days', 1),"
        "        (402, 'DIA 0016', 0, 0, 1, localtimestamp(0) - interval '16 days', 1)"));
    conn_ = db_->connect(testdb::operatorUser());
}

void TestRegrasRegistro::cleanupTestCase()
{
    conn_.reset();
    db_.reset();
}

void TestRegrasRegistro::pesagemAberta_data()
{
    QTest::addColumn<QString>("placa");
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<bool>("aberta");
    QTest::newRow("outra pesagem pendente") << "ABC 1234" << 0 << true;
    QTest::newRow("a própria pesagem") << "ABC 1234" << 101 << false;
    QTest::newRow("placa sem o espaço") << "ABC1234" << 0 << false;
    QTest::newRow("CANCELADO NULL conta") << "GHI 2222" << 0 << true;
    QTest::newRow("criada há 14 dias") << "DIA 0014" << 0 << true;
    QTest::newRow("criada há 16 dias") << "DIA 0016" << 0 << false;
    QTest::newRow("só fechadas") << "XYZ 9999" << 0 << false;
}

void TestRegrasRegistro::pesagemAberta()
{
    QFETCH(QString, placa);
    QFETCH(int, pesagem);
    QFETCH(bool, aberta);
    QCOMPARE(regras::existePesagemAberta(*conn_, placa, pesagem), aberta);
}

void TestRegrasRegistro::pedidos_data()
{
    using S = regras::PedidosExpedidos::Situacao;
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<int>("situacao");
    QTest::addColumn<QVariant>("pedido");
    QTest::addColumn<bool>("faturado");
    QTest::newRow("pedido não expedido primeiro") << 104 << int(S::NaoExpedido) << QVariant(3.0) << true;
    QTest::newRow("todos expedidos") << 102 << int(S::Expedidos) << QVariant() << false;
    QTest::newRow("romaneios sem pedidos") << 103 << int(S::SemRomaneio) << QVariant() << false;
    QTest::newRow("sem romaneio") << 101 << int(S::SemRomaneio) << QVariant() << false;
}

void TestRegrasRegistro::pedidos()
{
    QFETCH(int, pesagem);
    QFETCH(int, situacao);
    QFETCH(QVariant, pedido);
    QFETCH(bool, faturado);
    const regras::PedidosExpedidos r = regras::pedidosExpedidos(*conn_, pesagem);
    QCOMPARE(int(r.situacao), situacao);
    QCOMPARE(r.pedido.toDouble(), pedido.toDouble());
    // the invoiced order of 104 is on its child list
    QCOMPARE(regras::romaneioFaturado(*conn_, pesagem), faturado);
}

void TestRegrasRegistro::entradaVeiculo_data()
{
    QTest::addColumn<int>("entrada");
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<bool>("valida");
    QTest::newRow("a da própria pesagem") << 7 << 103 << true;
    QTest::newRow("em uso por outra pesagem") << 7 << 104 << false;
    QTest::newRow("o caminhão já saiu") << 8 << 104 << false;
    QTest::newRow("de outra empresa") << 9 << 104 << false;
    QTest::newRow("livre, placa sem espaço") << 10 << 104 << true;
    QTest::newRow("não existe") << 99 << 104 << false;
}

void TestRegrasRegistro::entradaVeiculo()
{
    QFETCH(int, entrada);
    QFETCH(int, pesagem);
    QFETCH(bool, valida);
    QCOMPARE(regras::entradaVeiculoValida(*conn_, QStringLiteral("DEF 1111"), 1, entrada, pesagem), valida);
}

// Every load list of the weighing takes the divergence and loses its release; inside a
// transaction that rolls back, nothing changes.
void TestRegrasRegistro::diferencaNosRomaneios()
{
    db_->exec(QStringLiteral("UPDATE valmo_ven.romaneio SET data_liberacao_peso = localtimestamp(0), usuario_liberacao_peso = 'sup'"
                             " WHERE sequencial_romaneio IN (1, 2)"));
    const QString estado = QStringLiteral(
        "SELECT string_agg(concat(sequencial_romaneio, ':', diferenca_peso, ':', usuario_liberacao_peso), ',' ORDER BY sequencial_romaneio)"
        "  FROM valmo_ven.romaneio WHERE sequencial_romaneio IN (1, 2, 3)");
    const QString antes = scalar(*conn_, estado).toString();
    {
        data::Transaction t(*conn_);
        regras::atualizaDiferencaPesoRomaneio(*conn_, 103, 1250.5);
        t.rollback();
    }
    QCOMPARE(scalar(*conn_, estado).toString(), antes);
    regras::atualizaDiferencaPesoRomaneio(*conn_, 103, 1250.5);
    QCOMPARE(scalar(*conn_, estado).toString(), QStringLiteral("1:1250.500:,2:1250.500:,3:30.000:"));
}

// The items go with the weighing's delete, and come back when the delete is rolled back.
void TestRegrasRegistro::itensExcluidosComATransacao()
{
    const QString itens = QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_item WHERE id_pesagem = 101");
    QCOMPARE(scalar(*conn_, itens).toInt(), 1);
    {
        data::Transaction t(*conn_);
        regras::excluiItensPesagem(*conn_, 101);
        QCOMPARE(scalar(*conn_, itens).toInt(), 0);
        t.rollback();
    }
    QCOMPARE(scalar(*conn_, itens).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestRegrasRegistro)
#include "tst_regrasregistro.moc"
