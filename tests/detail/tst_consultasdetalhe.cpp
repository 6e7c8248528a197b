// The detail window's reads, on a fixture database as an operator: rights of the session's user
// (also after a SET ROLE), category flags, country, states, the plate lookup through the fleet
// register and the latest weighing, and the gate entries (description and search statement).
#include "detail/ConsultasDetalhe.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"
#include "search/PesquisaSql.h"
#include "support/TestDb.h"

#include <QtTest>

namespace {

// company 1 in Brazil, 2 in Paraguay, 3 without a country; categories with and without flags;
// vehicles active, inactive with and without earlier weighings, one plate with two vehicles;
// gate entries open, left, of another company and used by a weighing.
const char* const kFixture = R"SQL(
INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil'), (2, 595, 'Paraguai');
INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Um', 1), (2, 'Dois', 2), (3, 'Três', NULL);
INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, informa_classificacao_graos, informa_doc_controle,
                                         confere_faturamento, conferir_peso_bruto, conferir_tara) VALUES
    (1, 'Expedição', 1, 0, 1, 0, 1),
    (2, 'Recepção', NULL, NULL, NULL, NULL, NULL),
    (3, 'Grãos', 0, 1, 0, 1, 0);
INSERT INTO valmo_pec.categoria_pesagem_usuario VALUES
    (1, '%OPERADOR%', 1, 0, 1),
    (3, '%OPERADOR%', NULL, 1, NULL),
    (2, '%SUPERVISOR%', 1, 1, 1),
    (3, '%SUPERVISOR%', 0, 0, 0);
INSERT INTO valmo_mat.estado VALUES ('SP', 'São Paulo'), ('.', 'Nenhum'), ('AC', 'Acre'), ('PR', 'Paraná');
INSERT INTO valmo_fro.marca VALUES (1, 'Volvo'), (2, 'Scania');
INSERT INTO valmo_fro.proprietario VALUES (1, 'Transportes Sul');
INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade) VALUES (1, NULL, 'José', 500);
INSERT INTO valmo_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, ativo_inativo, tara_kg, codigo_marca,
                                   codigo_proprietario, id_entidade_motorista) VALUES
    (10, 'AAA 1111', 'SP', 'A', 15000, 1, 1, 500),
    (20, 'BBB 2222', 'PR', 'I', 16000, 2, NULL, NULL),
    (30, 'CCC3333', NULL, 'I', 17000, NULL, NULL, NULL),
    (40, 'DDD 4444', NULL, 'A', 10000, NULL, NULL, NULL),
    (41, 'DDD4444', NULL, 'A', 11000, NULL, NULL, NULL),
    (39, 'DDD 4444', NULL, 'A', 9000, NULL, NULL, NULL),
    (50, 'MSO-4821', 'MS', 'A', 7200, NULL, NULL, NULL);   -- written with a hyphen in the fleet
INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, destino, data_chegada,
                                        data_entrada, data_saida, codigo_empresa) VALUES
    (7, 'DEF 1111', 'João', 'Doca 1', TIMESTAMP '2026-03-05 08:00:00', TIMESTAMP '2026-03-05 08:09:10', NULL, 1),
    (8, 'DEF 1111', 'Luís', NULL, NULL, TIMESTAMP '2026-03-01 10:00:00', TIMESTAMP '2026-03-01 12:00:00', 1),
    (9, 'DEF 1111', 'Maria', 'Doca 2', NULL, TIMESTAMP '2026-03-04 07:00:00', NULL, 1),
    (11, 'DEF1111', 'Ana', NULL, NULL, TIMESTAMP '2026-03-03 06:00:00', NULL, 1),
    (12, 'DEF 1111', 'Rui', NULL, NULL, TIMESTAMP '2026-03-02 06:00:00', NULL, 2),
    (13, 'DEF 1111', NULL, NULL, NULL, NULL, NULL, 3);
INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, tara, marca_caminhao, transportadora, motorista,
                               id_categoria_pesagem, data_criacao, codigo_empresa, sequencial_controle_veiculo) VALUES
    (201, 'BBB 2222', 'PR', 16500, 'Scania R', 'Frete Norte', 'Pedro', 1, localtimestamp(0), 1, NULL),
    (202, 'BBB2222', 'PR', 16600, 'Scania S', 'Frete Leste', 'Paulo', 1, localtimestamp(0), 1, 0),
    (203, 'AAA 1111', 'SP', 15900, 'Outra', 'Outro', 'Outro', 1, localtimestamp(0), 1, NULL),
    (204, 'DEF 1111', NULL, 14000, NULL, NULL, NULL, 1, localtimestamp(0), 1, 7);
)SQL";

// Doubles every single quote so a value can be spliced inside a SQL string literal: o'x becomes
// o''x. It quotes the session user names that go into the fixture text and into the supervisor
// employee insert.
QString literal(const QString& texto)
{
    // The copy is needed because replace works in place and the argument is const.
    return QString(texto).replace(QLatin1Char('\''), QLatin1String("''"));
}

} // namespace

// Runs the detail window's queries against one database that is loaded once. All read checks share
// the operator session conn_, so every right and lookup is judged as that operator. Functions that
// need another role open their own connection from db_. The trip tests rerun their own script at
// the start of each row.
class TestConsultasDetalhe : public QObject {
    Q_OBJECT
private slots:
    // Replaces the user placeholders with the quoted operator and supervisor names before running
    // the fixture, so the rights rows belong to the roles the tests log in as. The shared
    // connection is opened only after the data exists.
    void initTestCase();
    void cleanupTestCase();
    void permissoes_data();
    void permissoes();
    void permissoesDoLoginAposSetRole();
    void estorno_data();
    void estorno();
    void flagsCategoria_data();
    void flagsCategoria();
    void codigoPais_data();
    void codigoPais();
    void estados();
    void placa_data();
    void placa();
    void descricaoControle_data();
    void descricaoControle();
    void pesquisaControle_data();
    void pesquisaControle();
    void itensDivergencia_data();
    void itensDivergencia();
    void itensUmaLinhaPorViagem();
    void justificativaLongaPreservada();
    void viagemMudadaEmOutraEstacao_data();
    void viagemMudadaEmOutraEstacao();

private:
    // Owns the test database; every connection below is opened from it.
    std::unique_ptr<testdb::TestDatabase> db_;
    // The operator's session, shared by every test function that does not open its own.
    std::unique_ptr<data::Connection> conn_;
};

void TestConsultasDetalhe::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QString::fromUtf8(kFixture)
                  .replace(QLatin1String("%OPERADOR%"), literal(testdb::operatorUser()))
                  .replace(QLatin1String("%SUPERVISOR%"), literal(testdb::supervisorUser())));
    conn_ = db_->connect(testdb::operatorUser());
}

// Closes the session first and the database it was opened on second, the reverse of the order they
// were made in.
void TestConsultasDetalhe::cleanupTestCase()
{
    conn_.reset();
    db_.reset();
}

// The category is given as a QVariant of mixed types (a double 1.0, ints, a null), so the lookup
// must accept any numeric variant. A null category, a missing category and a category with only
// another user's row all come back not found with both rights 0.
void TestConsultasDetalhe::permissoes_data()
{
    QTest::addColumn<QVariant>("categoria");
    QTest::addColumn<bool>("encontrada");
    QTest::addColumn<int>("alterar");
    QTest::addColumn<int>("conferir");
    QTest::newRow("linha do operador") << QVariant(1.0) << true << 1 << 0;
    // The operator's row for category 3 has NULL in the typing right: a NULL right reads as 0.
    QTest::newRow("flag NULL") << QVariant(3) << true << 0 << 1;
    QTest::newRow("só o supervisor tem linha") << QVariant(2) << false << 0 << 0;
    QTest::newRow("categoria inexistente") << QVariant(99) << false << 0 << 0;
    QTest::newRow("categoria nula") << QVariant() << false << 0 << 0;
}

void TestConsultasDetalhe::permissoes()
{
    QFETCH(QVariant, categoria);
    QFETCH(bool, encontrada);
    QFETCH(int, alterar);
    QFETCH(int, conferir);
    // Reads the rights of conn_'s login for the category.
    const detalhe::Permissoes p = detalhe::permissoesUsuario(*conn_, categoria);
    QCOMPARE(p.encontrada, encontrada);
    QCOMPARE(p.alterarPeso, alterar);
    QCOMPARE(p.conferir, conferir);
}

// The rights are the login's: a role the host sets afterwards does not change them.
void TestConsultasDetalhe::permissoesDoLoginAposSetRole()
{
    // A separate connection keeps the SET ROLE away from the shared operator session that the
    // other functions use.
    auto conn = db_->connect(testdb::operatorUser());
    conn->execScript(QStringLiteral("SET ROLE valmo_user"));
    // Proves the role really switched, so a lookup keyed on current_user would find no row and
    // fail the checks below.
    QCOMPARE(testdb::scalar(*conn, QStringLiteral("SELECT current_user::text")).toString(), QStringLiteral("valmo_user"));
    const detalhe::Permissoes p = detalhe::permissoesUsuario(*conn, 1);
    QVERIFY(p.encontrada);
    QCOMPARE(p.alterarPeso, 1);
}

// The user is passed in rather than taken from the session. The supervisor row for category 2
// grants the reversal right even though conn_ is the operator. A NULL or 0 flag, a missing row and
// an empty user all deny it.
void TestConsultasDetalhe::estorno_data()
{
    QTest::addColumn<int>("categoria");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("permite");
    QTest::newRow("operador na 1") << 1 << testdb::operatorUser() << true;
    QTest::newRow("operador na 3, flag NULL") << 3 << testdb::operatorUser() << false;
    QTest::newRow("operador sem linha na 2") << 2 << testdb::operatorUser() << false;
    QTest::newRow("supervisor na 2: o usuário da pesagem, não o da sessão") << 2 << testdb::supervisorUser() << true;
    QTest::newRow("supervisor na 3, flag 0") << 3 << testdb::supervisorUser() << false;
    QTest::newRow("usuário vazio") << 1 << QString() << false;
}

void TestConsultasDetalhe::estorno()
{
    QFETCH(int, categoria);
    QFETCH(QString, usuario);
    QFETCH(bool, permite);
    // Passes the user explicitly while running on the operator session.
    QCOMPARE(detalhe::permiteEstornarPeso(*conn_, categoria, usuario), permite);
}

// Each digit stands for one flag, in the order of the comment above. Category 1's fixture row
// 1,0,1,0,1 gives "10101". NULL flags and a category that does not exist both read as five zeros.
void TestConsultasDetalhe::flagsCategoria_data()
{
    // graos, docControle, confereFaturamento, conferirBruto, conferirTara
    QTest::addColumn<int>("categoria");
    QTest::addColumn<QString>("flags");
    QTest::newRow("expedição") << 1 << "10101";
    QTest::newRow("grãos") << 3 << "01010";
    QTest::newRow("flags NULL") << 2 << "00000";
    QTest::newRow("inexistente") << 99 << "00000";
}

void TestConsultasDetalhe::flagsCategoria()
{
    QFETCH(int, categoria);
    QFETCH(QString, flags);
    const detalhe::FlagsCategoria f = detalhe::flagsCategoria(*conn_, categoria);
    // Builds all five flags into one string, so a single compare checks them together. Any flag
    // other than 0 or 1 would change the string and fail.
    QCOMPARE(QStringLiteral("%1%2%3%4%5").arg(f.graos).arg(f.docControle).arg(f.confereFaturamento).arg(f.conferirBruto)
                 .arg(f.conferirTara),
             flags);
}

// The expected value is the country's dialling code (55, 595), not the country's id. The company
// is given as an int in one row and a double in another. A company without a country and a company
// that does not exist both give a null.
void TestConsultasDetalhe::codigoPais_data()
{
    QTest::addColumn<QVariant>("empresa");
    QTest::addColumn<QVariant>("pais");
    QTest::newRow("Brasil") << QVariant(1) << QVariant(55.0);
    QTest::newRow("Paraguai") << QVariant(2.0) << QVariant(595.0);
    QTest::newRow("empresa sem país") << QVariant(3) << QVariant();
    QTest::newRow("empresa inexistente") << QVariant(99) << QVariant();
}

void TestConsultasDetalhe::codigoPais()
{
    QFETCH(QVariant, empresa);
    QFETCH(QVariant, pais);
    const QVariant v = detalhe::codigoPais(*conn_, empresa);
    // Nullness is compared first, then the number as a double, so an integer or numeric column
    // type both pass.
    QCOMPARE(v.isNull(), pais.isNull());
    if (!pais.isNull())
        QCOMPARE(v.toDouble(), pais.toDouble());
}

// The fixture has four states, one of them coded '.'. The list must hold a single null entry first
// and then AC, PR, SP in alphabetical order; the '.' code itself never appears.
void TestConsultasDetalhe::estados()
{
    data::Query q(*conn_);
    q.setLines(detalhe::sqlUf());
    q.open();
    QStringList ufs;
    // A null UF is turned into a marker so it stays distinct from an empty string in the list
    // compare.
    for (q.first(); !q.eof(); q.next())
        ufs << (q.value(QStringLiteral("UF")).isNull() ? QStringLiteral("<null>") : q.value(QStringLiteral("UF")).toString());
    QCOMPARE(ufs, (QStringList{QStringLiteral("<null>"), QStringLiteral("AC"), QStringLiteral("PR"), QStringLiteral("SP")}));
}

// Rows that find a vehicle expect the fleet register's tare, brand, owner and driver (the driver
// is reached through the employee's entity). Plates match whatever their case, blank or hyphen. A
// state given must equal the register's. An inactive vehicle takes its data from its latest
// weighing, or comes back found but inactive with nothing when it has none.
void TestConsultasDetalhe::placa_data()
{
    QTest::addColumn<QString>("placa");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<bool>("encontrado");
    QTest::addColumn<bool>("ativo");
    QTest::addColumn<QVariant>("tara");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("proprietario");
    QTest::addColumn<QString>("motorista");
    // AAA 1111 also has weighing 203 with tare 15 900, yet the register's 15 000 wins because the
    // vehicle is active.
    QTest::newRow("ativo: o cadastro antes da pesagem") << "AAA 1111" << "" << true << true << QVariant(15000.0) << "Volvo"
                                                        << "Transportes Sul" << "José";
    QTest::newRow("minúsculas sem branco") << "aaa1111" << "" << true << true << QVariant(15000.0) << "Volvo"
                                           << "Transportes Sul" << "José";
    QTest::newRow("UF do cadastro") << "AAA 1111" << "SP" << true << true << QVariant(15000.0) << "Volvo"
                                    << "Transportes Sul" << "José";
    QTest::newRow("outra UF") << "AAA 1111" << "PR" << false << false << QVariant() << "" << "" << "";
    // Weighings 201 and 202 share the plate once blanks are removed; 202's tare 16 600 and its
    // texts are expected, not 201's.
    QTest::newRow("inativo com pesagem: a última pesagem") << "BBB 2222" << "" << true << true << QVariant(16600.0)
                                                           << "Scania S" << "Frete Leste" << "Paulo";
    QTest::newRow("inativo com pesagem, UF") << "BBB 2222" << "PR" << true << true << QVariant(16600.0) << "Scania S"
                                             << "Frete Leste" << "Paulo";
    QTest::newRow("inativo sem pesagem") << "CCC 3333" << "" << true << false << QVariant() << "" << "" << "";
    // Vehicles 39, 40 and 41 all match DDD 4444 once blanks are removed; 41's tare of 11 000 is
    // expected.
    QTest::newRow("dois ativos: o de maior código") << "DDD 4444" << "" << true << true << QVariant(11000.0) << "" << ""
                                                    << "";
    QTest::newRow("hífen no cadastro") << "MSO 4821" << "" << true << true << QVariant(7200.0) << "" << "" << "";
    QTest::newRow("hífen digitado") << "MSO-4821" << "MS" << true << true << QVariant(7200.0) << "" << "" << "";
    QTest::newRow("placa desconhecida") << "ZZZ 9999" << "" << false << false << QVariant() << "" << "" << "";
}

void TestConsultasDetalhe::placa()
{
    QFETCH(QString, placa);
    QFETCH(QString, uf);
    QFETCH(bool, encontrado);
    QFETCH(bool, ativo);
    QFETCH(QVariant, tara);
    QFETCH(QString, marca);
    QFETCH(QString, proprietario);
    QFETCH(QString, motorista);
    const detalhe::Veiculo v = detalhe::consultaPlaca(*conn_, placa, uf);
    QCOMPARE(v.encontrado, encontrado);
    QCOMPARE(v.ativo, ativo);
    QCOMPARE(v.tara.isNull(), tara.isNull());
    // A null tare converts to 0, so this compare also holds on the rows expecting no tare.
    QCOMPARE(v.tara.toDouble(), tara.toDouble());
    QCOMPARE(v.marca.toString(), marca);
    QCOMPARE(v.proprietario.toString(), proprietario);
    QCOMPARE(v.motorista.toString(), motorista);
}

// A gate entry is offered when the truck has not left it and no other weighing uses it, or when
// the weighing asking is the one that uses it. Its text is the driver, " - Data Entrada: " and the
// entry time as day/month/year with seconds. The entry and weighing numbers may arrive as text or
// as a double.
void TestConsultasDetalhe::descricaoControle_data()
{
    QTest::addColumn<QVariant>("entrada");
    QTest::addColumn<QVariant>("pesagem");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("descricao");
    QTest::newRow("aberta e livre") << QVariant(9) << QVariant(999) << true << "Maria - Data Entrada: 04/03/2026 07:00:00";
    QTest::newRow("o texto do campo") << QVariant(QStringLiteral("9")) << QVariant(999.0) << true
                                      << "Maria - Data Entrada: 04/03/2026 07:00:00";
    QTest::newRow("da própria pesagem") << QVariant(7) << QVariant(204) << true
                                        << "João - Data Entrada: 05/03/2026 08:09:10";
    QTest::newRow("usada por outra pesagem") << QVariant(7) << QVariant(205) << false << "";
    QTest::newRow("usada, pesagem ainda sem número") << QVariant(7) << QVariant() << false << "";
    QTest::newRow("livre, pesagem ainda sem número") << QVariant(11) << QVariant() << true
                                                     << "Ana - Data Entrada: 03/03/2026 06:00:00";
    QTest::newRow("o caminhão já saiu") << QVariant(8) << QVariant(999) << false << "";
    // With no driver and no entry time, both parts come out empty around the fixed separator, not
    // null.
    QTest::newRow("sem motorista nem data") << QVariant(13) << QVariant(999) << true << " - Data Entrada: ";
    QTest::newRow("não existe") << QVariant(99) << QVariant(999) << false << "";
}

void TestConsultasDetalhe::descricaoControle()
{
    QFETCH(QVariant, entrada);
    QFETCH(QVariant, pesagem);
    QFETCH(bool, existe);
    QFETCH(QString, descricao);
    // Yields no value when the entry is not offered to this weighing.
    const std::optional<QString> d = detalhe::descricaoControle(*conn_, entrada, pesagem);
    QCOMPARE(d.has_value(), existe);
    if (existe)
        QCOMPARE(*d, descricao);
}

// Lists the company's open entries for the plate in entry-time order, oldest first. Entry 11 is
// stored without the blank and still matches. Entry 7 joins at the end only for weighing 204,
// which uses it. Company 2 sees only entry 12.
void TestConsultasDetalhe::pesquisaControle_data()
{
    QTest::addColumn<QString>("placa");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QVariant>("pesagem");
    QTest::addColumn<QString>("codigos");
    QTest::newRow("abertas e livres, a mais antiga primeiro") << "DEF 1111" << 1 << QVariant(999) << "11,9";
    QTest::newRow("com a da própria pesagem") << "DEF1111" << 1 << QVariant(204) << "11,9,7";
    QTest::newRow("pesagem ainda sem número") << "DEF 1111" << 1 << QVariant() << "11,9";
    QTest::newRow("outra empresa") << "DEF 1111" << 2 << QVariant(999) << "12";
    // The plate is bound as a parameter, so a quote in it matches nothing instead of breaking the
    // statement.
    QTest::newRow("placa com aspa") << "DEF' 1111" << 1 << QVariant(999) << "";
}

// The statement as the search dialog runs it: wrapped with its markers around the one-line text,
// the three values bound.
void TestConsultasDetalhe::pesquisaControle()
{
    QFETCH(QString, placa);
    QFETCH(int, empresa);
    QFETCH(QVariant, pesagem);
    QFETCH(QString, codigos);
    const QStringList sql = detalhe::sqlPesquisaControle();
    data::Query q(*conn_);
    q.setLines(pesquisa::montaComando(sql.join(QLatin1Char(' '))));
    // Exactly these three parameters, in this order, must survive the wrapping; any other set
    // would leave a value unbound.
    QCOMPARE(q.paramNames(), (QStringList{QStringLiteral("PLACA"), QStringLiteral("CODIGO_EMPRESA"),
                                          QStringLiteral("ID_PESAGEM")}));
    q.setParam(QStringLiteral("PLACA"), placa);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    q.setParam(QStringLiteral("ID_PESAGEM"), pesagem);
    q.open();
    QStringList colunas;
    // The column captions are checked because they are the headers the search dialog shows.
    for (int c = 0; c < q.fieldCount(); ++c)
        colunas << q.fieldName(c);
    QCOMPARE(colunas, (QStringList{QStringLiteral("Código"), QStringLiteral("Motorista"), QStringLiteral("Destino"),
                                   QStringLiteral("Data Chegada"), QStringLiteral("Data Entrada")}));
    QStringList obtidos;
    for (q.first(); !q.eof(); q.next())
        obtidos << QString::number(q.value(QStringLiteral("Código")).toInt());
    QCOMPARE(obtidos.join(QLatin1Char(',')), codigos);
}

namespace {

// Trips: weighing 204 (no vehicle: the company's limits, 100 above and 50 below), 205 (DDD 4444:
// three active vehicles, the highest code 41 of a fleet type with 300/200), 206 (AAA 1111: a fleet
// type with 0 limits, so the company's).
const char* const kViagens = R"SQL(
INSERT INTO valmo_ven.parametros (codigo_empresa, peso_maximo_balancao, peso_minimo_balancao) VALUES (1, 100, 50)
    ON CONFLICT (codigo_empresa) DO UPDATE SET peso_maximo_balancao = 100, peso_minimo_balancao = 50;
INSERT INTO valmo_fro.tipo_frota (codigo_tipo, descricao, peso_maximo_frota_balancao, peso_minimo_frota_balancao)
     VALUES (1, 'Truck', 300, 200), (2, 'Sem limite', 0, 0) ON CONFLICT DO NOTHING;
UPDATE valmo_fro.equipamento SET codigo_tipo = 1 WHERE codigo_equipamento = 41;
UPDATE valmo_fro.equipamento SET codigo_tipo = 2 WHERE codigo_equipamento IN (10, 40);
INSERT INTO valmo_pec.pesagem (id_pesagem, placa, tara, id_categoria_pesagem, data_criacao, codigo_empresa) VALUES
    (205, 'DDD 4444', 10000, 1, localtimestamp(0), 1), (206, 'AAA 1111', 15000, 1, localtimestamp(0), 1)
    ON CONFLICT DO NOTHING;
DELETE FROM valmo_pec.pesagem_item;
INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, peso_entrada, justificativa) VALUES
    (1, 204, localtimestamp(0), 20000, 19850, NULL),
    (2, 204, localtimestamp(0), 20000, 19960, NULL),
    (3, 204, localtimestamp(0), 20000, 0, NULL),
    (4, 204, localtimestamp(0), 20000, NULL, NULL),
    (5, 204, localtimestamp(0), 19900, 19960, NULL),
    (6, 205, localtimestamp(0), 20000, 19850, NULL),
    (7, 205, localtimestamp(0), 20350, 20000, NULL),
    (8, 206, localtimestamp(0), 20000, 19850, NULL),
    (9, 204, localtimestamp(0), 20000, 19990, repeat('j', 300));
)SQL";

// The trips of a weighing as the weighing window holds them: the list with its update statements.
struct ItensDaPesagem {
    // Builds the trip list the way the weighing window does: its SELECT, an update object holding
    // the modify, insert and delete statements, and the weighing bound before open.
    ItensDaPesagem(data::Connection& db, int idPesagem)
        : upd(detalhe::sqlPesagemItemModify(), detalhe::sqlPesagemItemInsert(), detalhe::sqlPesagemItemDelete())
        , ds(db)
    {
        ds.setLines(detalhe::sqlPesagemItem());
        ds.setUpdateObject(&upd);
        ds.setParam(QStringLiteral("id_pesagem"), idPesagem);
        ds.open();
    }
    // Declared before ds, so it is constructed before the dataset that keeps a pointer to it and
    // destroyed after it.
    data::UpdateSql upd;
    data::Dataset ds;
};

} // namespace

// The difference is exit weight minus entry weight. Item 1: 20 000 - 19 850 = 150, above the
// company's 100. Item 5: 19 900 - 19 960 = -60, below -50. Item 6 uses vehicle 41's fleet limit of
// 300. Item 8's fleet type has 0 limits, so the company's 100 applies.
void TestConsultasDetalhe::itensDivergencia_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<double>("diferenca");
    QTest::addColumn<int>("divergente");
    QTest::newRow("above the company's maximum") << 1 << 150.0 << 1;
    QTest::newRow("within the company's limits") << 2 << 40.0 << 0;
    QTest::newRow("entry 0 is never divergent") << 3 << 20000.0 << 0;
    // A NULL entry weight counts as 0 in the difference (20 000), yet the trip is not divergent.
    QTest::newRow("no entry is never divergent") << 4 << 20000.0 << 0;
    QTest::newRow("below minus the company's minimum") << 5 << -60.0 << 1;
    QTest::newRow("fleet limits replace the company's") << 6 << 150.0 << 0;
    QTest::newRow("above the fleet's maximum") << 7 << 350.0 << 1;
    QTest::newRow("fleet limits of 0 fall back") << 8 << 150.0 << 1;
}

void TestConsultasDetalhe::itensDivergencia()
{
    QFETCH(int, item);
    QFETCH(double, diferenca);
    QFETCH(int, divergente);
    // The script can run again each row: its inserts skip existing rows and the trips are deleted
    // and inserted again.
    db_->exec(QString::fromUtf8(kViagens));
    data::Query q(*conn_);
    q.setLines(detalhe::sqlPesagemItem());
    // Looks up which weighing the item belongs to, so the list is opened for that weighing.
    q.setParam(QStringLiteral("id_pesagem"), testdb::scalar(*conn_, QStringLiteral("SELECT id_pesagem FROM valmo_pec.pesagem_item"
                                                                                     " WHERE id_pesagem_item = :i"),
                                                             {{QStringLiteral("i"), item}}));
    q.open();
    bool achou = false;
    for (q.first(); !q.eof(); q.next()) {
        if (q.value(QStringLiteral("ID_PESAGEM_ITEM")).toInt() != item)
            continue;
        achou = true;
        QCOMPARE(q.value(QStringLiteral("DIFERENCA")).toDouble(), diferenca);
        QCOMPARE(q.value(QStringLiteral("DIVERGENTE")).toInt(), divergente);
    }
    // Fails when the item is absent, which the compares inside the loop would not catch.
    QVERIFY(achou);
}

// Three active vehicles share the plate: each trip is listed once, newest first.
void TestConsultasDetalhe::itensUmaLinhaPorViagem()
{
    // Weighing 205's plate matches vehicles 39, 40 and 41. A row per matching vehicle would list
    // each trip three times.
    db_->exec(QString::fromUtf8(kViagens));
    data::Query q(*conn_);
    q.setLines(detalhe::sqlPesagemItem());
    q.setParam(QStringLiteral("id_pesagem"), 205);
    q.open();
    QStringList ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.value(QStringLiteral("ID_PESAGEM_ITEM")).toString();
    // Both trips get the same exit time from one insert statement, so this order also pins ties to
    // the higher item first.
    QCOMPARE(ids.join(QLatin1Char(',')), QStringLiteral("7,6"));
}

// The list shows 200 characters of a 300-character justification; saving the trip keeps all 300,
// and a justification changed in the row is written.
void TestConsultasDetalhe::justificativaLongaPreservada()
{
    db_->exec(QString::fromUtf8(kViagens));
    ItensDaPesagem viagens(*conn_, 204);
    data::Dataset& itens = viagens.ds;
    // commitUpdates runs only after the database commit, so an exception from applyUpdates or
    // commit leaves the cached changes pending.
    auto grava = [&] {
        data::Transaction t(*conn_);
        itens.applyUpdates();
        t.commit();
        itens.commitUpdates();
    };
    // Finds the row by the item id in column 0. It returns true only when the current row ends up
    // on that id.
    auto vaiPara = [&](int id) {
        for (int r = 0; r < itens.recordCount(); ++r)
            if (itens.value(r, 0).toInt() == id)
                itens.moveTo(r);
        return itens.value(0).toInt() == id;
    };
    QVERIFY(vaiPara(9));
    // The list holds only 200 of the 300 characters.
    QCOMPARE(itens.value(QStringLiteral("JUSTIFICATIVA")).toString().size(), 200);
    itens.edit();
    // Only the entry weight changes. The stored 300 characters afterwards show the save did not
    // write the shortened justification back.
    itens.setValue(QStringLiteral("PESO_ENTRADA"), 19995);
    itens.post();
    grava();
    // Length and weight are joined into one text, so one compare checks both.
    const QString sql = QStringLiteral("SELECT length(justificativa) || '/' || peso_entrada::int FROM valmo_pec.pesagem_item WHERE id_pesagem_item = 9");
    QCOMPARE(testdb::scalar(*conn_, sql).toString(), QStringLiteral("300/19995"));
    // a justification is written with a supervisor's consent, presented to this session first
    db_->exec(QStringLiteral("INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, libera_carregamento_divergente)"
                             " VALUES (900, '%1', 'Supervisor', 1) ON CONFLICT DO NOTHING").arg(literal(testdb::supervisorUser())));
    // A supervisor session issues a consent token, and the operator session presents it. It is
    // called again before each justification write below.
    auto consente = [&] {
        auto sup = db_->connect(testdb::supervisorUser());
        const QString token = testdb::scalar(*sup, QStringLiteral("SELECT pkg_pesagem.consente_liberacao()::text")).toString();
        // Runs the SELECT only for its effect on conn_; the result is not used.
        testdb::scalar(*conn_, QStringLiteral("SELECT pkg_pesagem.apresenta_consentimento(CAST(:t AS uuid))"), {{QStringLiteral("t"), token}});
    };
    consente();
    itens.edit();
    itens.setValue(QStringLiteral("JUSTIFICATIVA"), QStringLiteral("nova justificativa"));
    itens.post();
    grava();
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT justificativa FROM valmo_pec.pesagem_item WHERE id_pesagem_item = 9")).toString(),
             QStringLiteral("nova justificativa"));
    // the justification has no length limit
    consente();
    itens.edit();
    itens.setValue(QStringLiteral("JUSTIFICATIVA"), QString(5000, QLatin1Char('x')));
    itens.post();
    grava();
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT length(justificativa) FROM valmo_pec.pesagem_item WHERE id_pesagem_item = 9")).toInt(),
             5000);
}

// A trip another station changed after this one read it is a conflict, for a change as for a
// delete: the other station's justification is never silently undone, nor its trip removed.
void TestConsultasDetalhe::viagemMudadaEmOutraEstacao_data()
{
    QTest::addColumn<bool>("exclui");
    QTest::newRow("alteração") << false;
    QTest::newRow("exclusão") << true;
}

// The trip is read first, then changed through db_ as the other station, then changed or deleted
// locally on the stale copy. The save must throw UpdateConflict. Afterwards the row must still
// exist with the other station's justification and the original entry of 19 960.
void TestConsultasDetalhe::viagemMudadaEmOutraEstacao()
{
    QFETCH(bool, exclui);
    db_->exec(QString::fromUtf8(kViagens));
    ItensDaPesagem viagens(*conn_, 204);
    data::Dataset& itens = viagens.ds;
    for (int r = 0; r < itens.recordCount(); ++r)
        if (itens.value(r, 0).toInt() == 2)
            itens.moveTo(r);
    // Column 0 holds the item id; this checks the list really sits on trip 2.
    QCOMPARE(itens.value(0).toInt(), 2);
    // the other station justifies the trip
    db_->exec(QStringLiteral("UPDATE valmo_pec.pesagem_item SET justificativa = 'justificada na outra estação' WHERE id_pesagem_item = 2"));
    if (exclui) {
        itens.deleteRecord();
    } else {
        itens.edit();
        itens.setValue(QStringLiteral("PESO_ENTRADA"), 19995);
        itens.post();
    }
    {
        // The scope ends the transaction without a commit before the check reads through the same
        // connection.
        data::Transaction t(*conn_);
        QVERIFY_THROWS_EXCEPTION(data::UpdateConflict, itens.applyUpdates());
    }
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT justificativa || '/' || peso_entrada::int FROM valmo_pec.pesagem_item"
                                                   " WHERE id_pesagem_item = 2"))
                 .toString(),
             QStringLiteral("justificada na outra estação/19960"));
}

// The queries need no widgets, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestConsultasDetalhe)
#include "tst_consultasdetalhe.moc"
