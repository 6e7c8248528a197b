// The register's list query on fixture weighings: which weighing each tab lists, the vehicle and
// load-list columns, the index use, the plan of a full week, and the row version that keeps a save
// from overwriting a weighing another station changed.
#include "register/ConsultasBalanca.h"
#include "FixturePesagens.h"
#include "support/TestDb.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

using testdb::scalar;

namespace {



// Builds and opens the main list over consultas::mainTable() for one tab (SITUACAO), one company
// and one category, over the last seven days up to today. Category and company default to 1, the
// company the operator user is granted. The caller owns the returned dataset, which keeps a
// reference to db, so the connection must outlive it.
std::unique_ptr<data::Dataset> lista(data::Connection& db, const QString& situacao, int categoria = 1, int empresa = 1)
{
    auto ds = std::make_unique<data::Dataset>(db);
    ds->setLines(consultas::mainTable());
    ds->setParam(QStringLiteral("SITUACAO"), situacao);
    ds->setParam(QStringLiteral("CODIGO_EMPRESA"), empresa);
    ds->setParam(QStringLiteral("DATA_INICIAL"), QDate::currentDate().addDays(-7));
    ds->setParam(QStringLiteral("DATA_FINAL"), QDate::currentDate());
    ds->setParam(QStringLiteral("CATEGORIA_PESAGEM"), categoria);
    ds->open();
    return ds;
}

// Reads the "Número Pesagem" column of every row in dataset order, so the result doubles as a map
// from position to weighing number. An empty dataset gives an empty list.
QList<int> numeros(data::Dataset& ds)
{
    QList<int> n;
    for (int r = 0; r < ds.recordCount(); ++r)
        n << ds.value(r, ds.fieldIndex(QStringLiteral("Número Pesagem"))).toInt();
    return n;
}

// The row of weighing n.
void vaiPara(data::Dataset& ds, int n)
{
    // Finds the row by scanning the numbers. If the weighing is not listed, the failure is
    // recorded with its number and the helper returns without moving the cursor.
    const QList<int> ids = numeros(ds);
    QVERIFY2(ids.contains(n), qPrintable(QString::number(n)));
    // The position in the number list is the row index, because numeros keeps dataset order. The
    // cast narrows the qsizetype from indexOf to the int moveTo takes.
    ds.moveTo(int(ids.indexOf(n)));
}

// A week of a young plant (company 3, category 1): 400 weighings, a few pending and cancelled, a
// fleet, load lists with orders and items, gate records and 250 exits, most of them back. The
// tables are small, as in a plant's first weeks, when reading a table whole looks cheap.
const char* const kSemanaCheia = R"SQL(
INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (3, 'Três', 1);
INSERT INTO valmo_fro.equipamento (codigo_equipamento, numero_placa, ativo_inativo, tara_kg, capacidade_carga)
     SELECT 1000 + g, 'SEM' || lpad(g::text, 4, '0'), 'A', 15000, 30000 FROM generate_series(1, 120) g;
INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, data_entrada, codigo_empresa)
     SELECT 1000 + g, 'SEM ' || lpad((g % 150)::text, 4, '0'), 'Motorista', localtimestamp(0), 3
       FROM generate_series(1, 400) g WHERE g % 2 = 0;
INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,
                               codigo_empresa, cancelado, sequencial_controle_veiculo)
     SELECT 1000 + g, 'SEM ' || lpad((g % 150)::text, 4, '0'), CASE WHEN g % 10 = 0 THEN 0 ELSE 40000 END, 15000,
            CASE WHEN g % 10 = 0 THEN 0 ELSE 25000 END, 1, current_date - g % 7, 3,
            CASE WHEN g % 20 = 1 THEN 1 WHEN g % 3 = 0 THEN NULL ELSE 0 END, CASE WHEN g % 2 = 0 THEN 1000 + g END
       FROM generate_series(1, 400) g;
INSERT INTO valmo_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, id_pesagem, codigo_empresa,
                                quantidade_gancho, quantidade_pallet, diferenca_peso)
     SELECT 1000 + g, NULL, 1000 + g, 3, g % 5, g % 2, CASE WHEN g % 13 = 0 THEN 25 ELSE 0 END
       FROM generate_series(1, 400) g;
INSERT INTO valmo_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, codigo_empresa, quantidade_gancho)
     SELECT 2000 + g, 1000 + g, 3, 1 FROM generate_series(1, 400) g WHERE g % 8 = 0;
INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido)
     SELECT 1000 + g, 1000 + g, CASE WHEN g % 4 = 0 THEN 0 ELSE 1 END FROM generate_series(1, 400) g
     UNION ALL SELECT 2000 + g, 2000 + g, 1 FROM generate_series(1, 400) g WHERE g % 8 = 0;
INSERT INTO valmo_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, expedido, quantidade_peso_bruto)
     SELECT 10000 + g * 4 + i, sequencial_pedido, 1, 1000 + i
       FROM valmo_ven.pedido, generate_series(0, 2) i, LATERAL (SELECT sequencial_pedido - 1000 AS g) n
      WHERE sequencial_pedido >= 1000;
INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, data_entrada, peso_entrada)
     SELECT 1000 + g, 1000 + g, localtimestamp(0), 100, CASE WHEN g % 40 <> 0 THEN localtimestamp(0) END, 90
       FROM generate_series(1, 250) g;
ANALYZE;
)SQL";

// Removes only what kSemanaCheia added: ids from 1000 up and company 3, so the base fixture's rows
// stay. Rows that point at others go first: exits, items, orders, child lists (2000 and up, which
// name a master), then the masters, weighings, gate records and fleet. ANALYZE puts the statistics
// back to the small fixture for the tests that follow.
const char* const kSemSemanaCheia = R"SQL(
DELETE FROM valmo_pec.pesagem_item WHERE id_pesagem_item >= 1000;
DELETE FROM valmo_ven.item_pedido WHERE sequencial_item_pedido >= 10000;
DELETE FROM valmo_ven.pedido WHERE sequencial_pedido >= 1000;
DELETE FROM valmo_ven.romaneio WHERE sequencial_romaneio >= 2000;
DELETE FROM valmo_ven.romaneio WHERE sequencial_romaneio >= 1000;
DELETE FROM valmo_pec.pesagem WHERE id_pesagem >= 1000;
DELETE FROM valmo_pec.controle_veiculo WHERE sequencial_controle_veiculo >= 1000;
DELETE FROM valmo_fro.equipamento WHERE codigo_equipamento >= 1000;
DELETE FROM valmo_fis.empresa WHERE codigo_empresa = 3;
ANALYZE;
)SQL";

} // namespace

// Qt Test runs the private slots in declared order. initTestCase runs once before all of them and
// cleanupTestCase once after. Each *_data slot supplies the rows its namesake runs once per row.
class TestConsultasBalanca : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void colunasEmOrdem();
    void abas_data();
    void abas();
    void colunasCalculadas_data();
    void colunasCalculadas();
    void pesoCarregadoComoOServidor();
    void statusComoOServidor_data();
    void statusComoOServidor();
    void semCategoriaNadaListado();
    void planoUsaIndices_data();
    void planoUsaIndices();
    void versaoDaLinha();
    void consultasAuxiliares_data();
    void consultasAuxiliares();
    void pesoExpedidoContaCadaLista_data();
    void pesoExpedidoContaCadaLista();
    void planoDeUmaSemanaCheia_data();
    void planoDeUmaSemanaCheia();

private:
    // Owns the test database, seeded once in initTestCase. Statements run through it act as a
    // second station beside conn_.
    std::unique_ptr<testdb::TestDatabase> db_;
    // The connection opened as the operator user. Every list, query and save under test goes
    // through it, so it sees only the companies granted to that user.
    std::unique_ptr<data::Connection> conn_;
};

// Seeds the shared fixture, then grants the operator user company 1, then connects as that user.
// The grant must exist before the connection is used, or company 1's lists come back empty.
// Q_Empresa's single row also depends on this one grant.
void TestConsultasBalanca::initTestCase()
{
    db_ = std::make_unique<testdb::TestDatabase>(testdb::Empresas::ComoCadastradas);
    db_->exec(QString::fromUtf8(fixture::kPesagens));
    // The user name is substituted inside the quotes, so it becomes a string literal in the
    // INSERT.
    db_->exec(QStringLiteral("INSERT INTO valmo.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1)")
                  .arg(testdb::operatorUser()));
    conn_ = db_->connect(testdb::operatorUser());
}

void TestConsultasBalanca::cleanupTestCase()
{
    // The connection is closed before the database it was opened on is torn down.
    conn_.reset();
    db_.reset();
}

// Pins the exact name and position of every field in the list, display captions and raw column
// names alike. Anything that reads fields by index depends on this order. The P tab is used, but
// field names are available even with no rows.
void TestConsultasBalanca::colunasEmOrdem()
{
    auto ds = lista(*conn_, QStringLiteral("P"));
    QStringList nomes;
    for (int c = 0; c < ds->fieldCount(); ++c)
        nomes << ds->fieldName(c);
    // The expected names are written as one '|'-separated string and split. fromUtf8 is needed
    // because several captions carry accented letters.
    const QStringList esperado = QString::fromUtf8(
        "Número Pesagem|Placa|UF Placa|Peso Bruto (Kg)|Data Peso Bruto|Horário Peso|tara|Tara (Kg)|Data Tara|Usuário|"
        "Horário Tara|Líquido (Kg)|id_categoria_pesagem|Categoria Pesagem|data_criacao|observacao|codigo_empresa|"
        "transportadora|marca_caminhao|motorista|identidade|situacao|diferenca_peso_tara|usuario_divergencia_tara|"
        "justificativa_divergencia_tara|numero_container|placa_container|uf_placa_container|confere_faturamento|"
        "umidade|ard_avar|impureza|esverdeado|documento_controle|existe_divergencia|justificativa_tara|tara_veiculo|"
        "capacidade_carga|peso_tara_conferencia|peso_bruto_conferencia|data_conferencia_tara|data_conferencia_bruto|"
        "usuario_conferencia_tara|usuario_conferencia_bruto|observacao_conferencia|pendente_saida|status_veiculo|"
        "peso_carregado|sequencial_controle_veiculo|cancelado|data_saida_controle|data_entrada_controle|"
        "data_chegada_controle|motorista_controle|descricao_controle|usuario_alteracao|data_alteracao|"
        "usuario_cancelamento|data_cancelamento|pesagem_local_embarque|Peso Bruto Parcial (Kg)|local_pesagem_parcial|"
        "local_pesagem_final|Data Peso Bruto Parcial|Horário Peso Parcial|data_encerramento_manual|"
        "usuario_encerramento_manual|versao_linha|diferenca_tara|diferenca_carga").split(QLatin1Char('|'));
    // A QCOMPARE on two string lists reports the first index where they differ, which points at
    // the moved or renamed column.
    QCOMPARE(nomes, esperado);
}

// Each weighing once, on its tab only, newest first; other companies, categories and days never.
void TestConsultasBalanca::abas_data()
{
    // Each row gives a tab code and the weighing numbers it must list, in the order listed.
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QList<int>>("esperado");
    // Weighing 106 has a NULL cancelled flag, and it must still show as pending, not vanish from
    // every tab.
    QTest::newRow("pendentes: CANCELADO NULL conta como 0") << "P" << QList<int>{106, 101};
    QTest::newRow("fechadas") << "F" << QList<int>{104, 103, 102};
    // The cancelled tab takes a weighing by its flag alone, whatever weights it carries.
    QTest::newRow("canceladas, quaisquer pesos") << "C" << QList<int>{110, 105};
}

void TestConsultasBalanca::abas()
{
    QFETCH(QString, situacao);
    QFETCH(QList<int>, esperado);
    // Comparing whole lists checks membership, order and count together. A join that repeated a
    // weighing, or a row from company 2, would fail.
    auto ds = lista(*conn_, situacao);
    QCOMPARE(numeros(*ds), esperado);
}

void TestConsultasBalanca::colunasCalculadas_data()
{
    // One row per computed value: the tab, the weighing, the field and the expected value. A
    // default-constructed QVariant means the column must be NULL.
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("esperado");
    const QVariant nulo;
    // Weighing 101's plate matches two active fleet vehicles. The list must take the one with the
    // higher code, and its capacity on the next row must come from that same vehicle.
    QTest::newRow("duas placas ativas: a de maior código") << "P" << 101 << "TARA_VEICULO" << QVariant(15500.0);
    QTest::newRow("capacidade do mesmo veículo") << "P" << 101 << "CAPACIDADE_CARGA" << QVariant(31000.0);
    // Weighing 101 has tare 0, so the difference is the vehicle's whole tare: 15500 - 0 = 15500.
    QTest::newRow("diferença de tara com tara 0") << "P" << 101 << "DIFERENCA_TARA" << QVariant(15500.0);
    // Weighing 102 matches no vehicle, so the vehicle tare stays NULL while the difference falls
    // back to 0.
    QTest::newRow("sem veículo: tara vazia") << "F" << 102 << "TARA_VEICULO" << nulo;
    QTest::newRow("sem veículo: diferença 0") << "F" << 102 << "DIFERENCA_TARA" << QVariant(0.0);
    QTest::newRow("nada carregado: diferença de carga 0") << "F" << 102 << "DIFERENCA_CARGA" << QVariant(0.0);
    // For 103 the divergences cancel out to 0. For 104 a divergence without a release sets the
    // flag to 1.
    QTest::newRow("diferenças que somam 0") << "F" << 103 << "EXISTE_DIVERGENCIA" << QVariant(0.0);
    QTest::newRow("divergência sem liberação") << "F" << 104 << "EXISTE_DIVERGENCIA" << QVariant(1.0);
    // list 3: 20000 shipped + 10 hooks x 2 + 1 pallet x 20; child list 4: 4000 + 5 hooks x 2
    QTest::newRow("peso carregado com a lista filha") << "F" << 104 << "PESO_CARREGADO" << QVariant(24050.0);
    // Weighing 104's net weight of 27000 minus the 24050 loaded gives 2950.
    QTest::newRow("diferença de carga") << "F" << 104 << "DIFERENCA_CARGA" << QVariant(27000.0 - 24050.0);
    // For pending weighings the loaded weight is 0, not computed.
    QTest::newRow("peso carregado só nas fechadas") << "P" << 101 << "PESO_CARREGADO" << QVariant(0.0);
    QTest::newRow("saída pendente") << "P" << 101 << "PENDENTE_SAIDA" << QVariant(QString::fromUtf8("Sim"));
    QTest::newRow("sem saída pendente") << "P" << 106 << "PENDENTE_SAIDA" << QVariant(QString::fromUtf8("Não"));
    // 101, without tare, waits to be weighed; 106, with tare, is released for loading. On the
    // closed tab the status is NULL.
    QTest::newRow("status sem tara") << "P" << 101 << "STATUS_VEICULO" << QVariant(QStringLiteral("Aguardando Pesagem"));
    QTest::newRow("status com tara") << "P" << 106 << "STATUS_VEICULO" << QVariant(QStringLiteral("Liberado para Carregamento"));
    QTest::newRow("status não nas fechadas") << "F" << 104 << "STATUS_VEICULO" << nulo;
    QTest::newRow("situação") << "F" << 104 << "SITUACAO" << QVariant(QStringLiteral("FECHADA"));
    QTest::newRow("horário do peso") << "P" << 101 << "Horário Peso" << nulo;
    // dates written into text are in the regional day/month/year form
    QTest::newRow("descrição do controle") << "F" << 103 << "DESCRICAO_CONTROLE"
                                           << QVariant(QString::fromUtf8("João - Data Entrada: 05/03/2026 08:09:10"));
    // Weighing 104 has no gate record, so the description built from it is NULL, not an empty
    // string.
    QTest::newRow("sem controle") << "F" << 104 << "DESCRICAO_CONTROLE" << nulo;
}

void TestConsultasBalanca::colunasCalculadas()
{
    QFETCH(QString, situacao);
    QFETCH(int, pesagem);
    QFETCH(QString, campo);
    QFETCH(QVariant, esperado);
    auto ds = lista(*conn_, situacao);
    vaiPara(*ds, pesagem);
    const QVariant v = ds->value(campo);
    QCOMPARE(v.isNull(), esperado.isNull());
    if (!esperado.isNull())
        QCOMPARE(v.toString(), esperado.toString());
}

// The list computes the loaded weight for all its rows at once; it must be what the server's
// own function gives each weighing.
void TestConsultasBalanca::pesoCarregadoComoOServidor()
{
    // Calls the server function once per closed row and expects exactly the same double.
    auto ds = lista(*conn_, QStringLiteral("F"));
    for (int r = 0; r < ds->recordCount(); ++r) {
        ds->moveTo(r);
        const QVariant id = ds->value(QStringLiteral("Número Pesagem"));
        // The weighing number is bound as the named parameter ID, so each call is for the current
        // row only.
        const double servidor = scalar(*conn_, QStringLiteral("SELECT pkg_pesagem.peso_romaneio(:ID)"), {{QStringLiteral("ID"), id}})
                                    .toDouble();
        QCOMPARE(ds->value(QStringLiteral("PESO_CARREGADO")).toDouble(), servidor);
    }
}

// The list derives the vehicle status of all its rows at once; it must be what the server's own
// function gives each weighing, in each of its four states.
void TestConsultasBalanca::statusComoOServidor_data()
{
    // Each row gives a tab, a company, and the server status codes that must each appear at least
    // once. Rows may show other codes too. Company 3 uses the full week loaded by the test, whose
    // child lists and shipped and unshipped orders reach the loading states the small fixture
    // lacks.
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QStringList>("estados");   // states the rows must show between them
    QTest::newRow("pendentes") << "P" << 1 << QStringList{QStringLiteral("A"), QStringLiteral("L")};
    QTest::newRow("canceladas") << "C" << 1 << QStringList{QStringLiteral("A"), QStringLiteral("L")};
    QTest::newRow("pendentes de uma semana cheia: listas filhas, pedidos expedidos ou não")
        << "P" << 3 << QStringList{QStringLiteral("L"), QStringLiteral("E"), QStringLiteral("C")};
    QTest::newRow("canceladas de uma semana cheia") << "C" << 3 << QStringList{QStringLiteral("C")};
}

void TestConsultasBalanca::statusComoOServidor()
{
    QFETCH(QString, situacao);
    QFETCH(int, empresa);
    QFETCH(QStringList, estados);
    // Loads the full week for this data row only. The scope guard runs kSemSemanaCheia when the
    // function exits, even after a failed check, so the next row and the next test start from the
    // base fixture.
    db_->exec(QString::fromUtf8(kSemanaCheia));
    const auto limpa = qScopeGuard([this] { db_->exec(QString::fromUtf8(kSemSemanaCheia)); });
    // Maps the server's one-letter codes to the captions the list shows. An unknown code maps to
    // an empty string, which can never equal a listed caption.
    const QHash<QString, QString> texto = {{QStringLiteral("A"), QStringLiteral("Aguardando Pesagem")},
                                           {QStringLiteral("L"), QStringLiteral("Liberado para Carregamento")},
                                           {QStringLiteral("E"), QStringLiteral("Em Carregamento")},
                                           {QStringLiteral("C"), QString::fromUtf8("Carregamento Concluído")}};
    auto ds = lista(*conn_, situacao, 1, empresa);
    // A non-empty list keeps the loop below from passing without checking anything.
    QVERIFY(!ds->isEmpty());
    QSet<QString> vistos;
    for (int r = 0; r < ds->recordCount(); ++r) {
        ds->moveTo(r);
        // The row's own tare is passed along, so the server judges each weighing with the tare the
        // list saw.
        const QString servidor = scalar(*conn_, QStringLiteral("SELECT pkg_pesagem.status_veiculo(:ID, :TARA)"),
                                        {{QStringLiteral("ID"), ds->value(QStringLiteral("Número Pesagem"))},
                                         {QStringLiteral("TARA"), ds->value(QStringLiteral("TARA"))}})
                                     .toString();
        QCOMPARE(ds->value(QStringLiteral("STATUS_VEICULO")).toString(), texto.value(servidor));
        vistos.insert(servidor);
    }
    // Proves the rows covered each state named for this data row, so every branch listed was
    // compared against the server.
    for (const QString& e : estados)
        QVERIFY2(vistos.contains(e), qPrintable(e));
}

void TestConsultasBalanca::semCategoriaNadaListado()
{
    // With category 0 the pending tab must list nothing.
    auto ds = lista(*conn_, QStringLiteral("P"), 0);
    QVERIFY(ds->isEmpty());
}

// With sequential scans priced out, a table read without a usable index still shows one.
void TestConsultasBalanca::planoUsaIndices_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::newRow("P") << "P";
    QTest::newRow("F") << "F";
    QTest::newRow("C") << "C";
}

// Prepending EXPLAIN makes the same statement return its plan, one text line per row, instead of
// data. With enable_seqscan off, sequential scans are only priced very high, not forbidden. Any
// Seq Scan left in the plan therefore marks a table with no usable index.
void TestConsultasBalanca::planoUsaIndices()
{
    QFETCH(QString, situacao);
    data::Query q(*conn_);
    QStringList sql = consultas::mainTable();
    sql.prepend(QStringLiteral("EXPLAIN"));
    q.setLines(sql);
    q.setParam(QStringLiteral("SITUACAO"), situacao);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), 1);
    q.setParam(QStringLiteral("DATA_INICIAL"), QDate::currentDate().addDays(-7));
    q.setParam(QStringLiteral("DATA_FINAL"), QDate::currentDate());
    q.setParam(QStringLiteral("CATEGORIA_PESAGEM"), 1);
    conn_->exec(QStringLiteral("SET enable_seqscan = off"));
    q.open();
    // The setting is reset right after planning so later tests on this connection plan with normal
    // costs.
    conn_->exec(QStringLiteral("RESET enable_seqscan"));
    QString plano;
    for (; !q.eof(); q.next())
        plano += q.value(0).toString() + QLatin1Char('\n');
    // The trailing space keeps "pesagem " from matching "Seq Scan on pesagem_item". The failure
    // message carries the whole plan.
    for (const char* tabela : {"pesagem ", "pesagem_item ", "equipamento ", "romaneio ", "pedido ", "item_pedido "})
        QVERIFY2(!plano.contains(QStringLiteral("Seq Scan on ") + QLatin1String(tabela)), qPrintable(plano));
}

// A save checks the version the row was listed with: a weighing changed or removed at another
// station since is not overwritten; the save's own change gives the row its new version, so a
// second save of the same row goes through.
void TestConsultasBalanca::versaoDaLinha()
{
    // Weighing 200 is created with zero weights in company 1, category 1, today, so that the
    // pending list shows it.
    db_->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem,"
                             " data_criacao, codigo_empresa) VALUES (200, 'VER 0001', 0, 0, 0, 1, current_date, 1)"));
    // The modify, insert and delete statements the dataset runs for its cached changes when
    // applyUpdates is called.
    data::UpdateSql upd(consultas::updMainTableModify(), consultas::updMainTableInsert(), consultas::updMainTableDelete());
    auto ds = lista(*conn_, QStringLiteral("P"));
    ds->setUpdateObject(&upd);
    // One save from start to finish: edit, set the note, post to the cache, apply inside a
    // transaction, commit, and only then commitUpdates. The cached change is cleared only after
    // the database has accepted it.
    auto salva = [&](const QString& obs) {
        vaiPara(*ds, 200);
        ds->edit();
        ds->setValue(QStringLiteral("OBSERVACAO"), obs);
        ds->post();
        data::Transaction t(*conn_);
        ds->applyUpdates();
        t.commit();
        ds->commitUpdates();
    };
    salva(QStringLiteral("primeira"));
    // Goes through only because the first save gave the listed row the new version.
    salva(QStringLiteral("segunda"));
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT observacao FROM valmo_pec.pesagem WHERE id_pesagem = 200")).toString(),
             QStringLiteral("segunda"));

    // another station writes the row
    db_->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET motorista = 'Outra estação' WHERE id_pesagem = 200"));
    // The other station's write changed the version, so the listed one is stale and the save
    // throws UpdateConflict instead of overwriting.
    QVERIFY_THROWS_EXCEPTION(data::UpdateConflict, salva(QStringLiteral("terceira")));
    // Drops the rejected change still cached, so the dataset no longer holds an edit the database
    // refused.
    ds->cancelUpdates();
    // The other station's driver and the second note both survive: the rejected save wrote
    // nothing.
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT motorista || '/' || observacao FROM valmo_pec.pesagem WHERE id_pesagem = 200")).toString(),
             QStringLiteral("Outra estação/segunda"));

    // deleting a row another station changed is refused too
    auto ds2 = lista(*conn_, QStringLiteral("P"));
    ds2->setUpdateObject(&upd);
    vaiPara(*ds2, 200);
    db_->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET motorista = 'De novo' WHERE id_pesagem = 200"));
    ds2->deleteRecord();
    {
        data::Transaction t(*conn_);
        // The transaction is left without commit when its block ends, after the delete has been
        // refused.
        QVERIFY_THROWS_EXCEPTION(data::UpdateConflict, ds2->applyUpdates());
    }
    // The row still exists, so the refused delete removed nothing.
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem WHERE id_pesagem = 200")).toInt(), 1);
}

// The register's other statements run with their parameters.
void TestConsultasBalanca::consultasAuxiliares_data()
{
    // Each row gives a statement, at most one parameter name and value, and the row count expected
    // against the fixture. An empty parameter name means none is bound.
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("linhas");
    QTest::newRow("Q_BalancaPec") << consultas::qBalancaPec() << "codigo_empresa" << QVariant(1) << 0;
    QTest::newRow("Q_ParametrosVenda") << consultas::qParametrosVenda() << "CODIGO_EMPRESA" << QVariant(1) << 1;
    QTest::newRow("Q_Parametros") << consultas::qParametros() << "CODIGO_EMPRESA" << QVariant(1) << 0;
    QTest::newRow("Q_PesoTipoFrota") << consultas::qPesoTipoFrota() << "ID_PESAGEM" << QVariant(104) << 0;
    // one row for each list, the master and its child
    QTest::newRow("Q_PesoRomaneio: mestre e filha") << consultas::qPesoRomaneio() << "ID_PESAGEM" << QVariant(104) << 2;
    QTest::newRow("Q_Romaneio") << consultas::qRomaneio() << "ID_PESAGEM" << QVariant(103) << 1;
    QTest::newRow("Q_Romaneio sem listas") << consultas::qRomaneio() << "ID_PESAGEM" << QVariant(101) << 0;
    QTest::newRow("Q_Funcionario") << consultas::qFuncionario() << "USERNAME" << QVariant(QStringLiteral("x")) << 0;
    QTest::newRow("Q_Ticket sem lista") << consultas::qTicket() << "ID_PESAGEM" << QVariant(101) << 1;
    QTest::newRow("Q_Ticket duas listas") << consultas::qTicket() << "ID_PESAGEM" << QVariant(103) << 2;
    QTest::newRow("Q_RecepcaoProduto") << consultas::qRecepcaoProduto() << "ID_PESAGEM" << QVariant(101) << 0;
    QTest::newRow("Q_NotaSaida") << consultas::qNotaSaida() << "ID_PESAGEM" << QVariant(101) << 0;
    QTest::newRow("Q_Categoria") << consultas::qCategoria() << QString() << QVariant() << 2;
    // Only company 1 was granted to the operator user in initTestCase, hence one row.
    QTest::newRow("Q_Empresa: só as permitidas") << consultas::qEmpresa() << QString() << QVariant() << 1;
}

// Binds the parameter only when one is named, opens the statement and compares the number of rows
// returned.
void TestConsultasBalanca::consultasAuxiliares()
{
    QFETCH(QStringList, sql);
    QFETCH(QString, parametro);
    QFETCH(QVariant, valor);
    QFETCH(int, linhas);
    data::Query q(*conn_);
    q.setLines(sql);
    if (!parametro.isEmpty())
        q.setParam(parametro, valor);
    q.open();
    QCOMPARE(q.rowCount(), linhas);
}

// The plan of a full week, with the planner's own costs (nothing priced out): the weighings it
// expects to list are about the ones it lists (taking "not cancelled" for a rare case, it once
// expected 2 of 300 and planned every per-row lookup for that), and no growing table is read whole
// once per listed row (the pending-exit column read the exits table, and the vehicle column the
// fleet, for every weighing while they were small).
// The shipped weight that the weighing windows compare with the net weight counts every load list
// once, with its own hooks and pallets (company 1: 2 kg a hook, 20 kg a pallet), as the server's
// pkg_pesagem.peso_romaneio does for the register's loaded weight.
void TestConsultasBalanca::pesoExpedidoContaCadaLista_data()
{
    // Only the child list's hooks and pallets vary between the two rows.
    QTest::addColumn<int>("ganchosFilha");
    QTest::addColumn<int>("palletsFilha");
    QTest::addColumn<double>("expedido");
    // master: 10 000 kg, 10 hooks, 1 pallet; child: 8 000 kg
    QTest::newRow("filha com as contagens da mestre") << 10 << 1 << 18000.0 + 2 * (10 * 2 + 20);
    // 18000 + 40 for the master + 5×2 = 10 for the child gives 18050.
    QTest::newRow("filha com outras contagens") << 5 << 0 << 18000.0 + (10 * 2 + 20) + 5 * 2;
}

void TestConsultasBalanca::pesoExpedidoContaCadaLista()
{
    QFETCH(int, ganchosFilha);
    QFETCH(int, palletsFilha);
    QFETCH(double, expedido);
    // Weighing 300 gets master list 300 and child list 301 pointing at it, each with one shipped
    // order and one item of 10000 and 8000 kg. %1 and %2 are the child's hooks and pallets. The
    // pedido and item_pedido inserts give no column list, so they depend on the tables' column
    // order.
    db_->exec(QStringLiteral("INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao,"
                             "                               codigo_empresa, cancelado) VALUES (300, 'LST 1111', 0, 0, 1, current_date, 1, 0);"
                             "INSERT INTO valmo_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, id_pesagem, codigo_empresa,"
                             "                                quantidade_gancho, quantidade_pallet) VALUES"
                             " (300, NULL, 300, 1, 10, 1), (301, 300, 300, 1, %1, %2);"
                             "INSERT INTO valmo_ven.pedido VALUES (300, 300, 1, NULL), (301, 301, 1, NULL);"
                             "INSERT INTO valmo_ven.item_pedido VALUES (300, 300, 1, 10000), (301, 301, 1, 8000);")
                  .arg(ganchosFilha)
                  .arg(palletsFilha));
    // Deletes in reverse of the inserts: items, orders, the child list before its master, then the
    // weighing.
    const auto limpa = qScopeGuard([this] {
        db_->exec(QStringLiteral("DELETE FROM valmo_ven.item_pedido WHERE sequencial_item_pedido IN (300, 301);"
                                 "DELETE FROM valmo_ven.pedido WHERE sequencial_pedido IN (300, 301);"
                                 "DELETE FROM valmo_ven.romaneio WHERE sequencial_romaneio IN (301, 300);"
                                 "DELETE FROM valmo_pec.pesagem WHERE id_pesagem = 300;"));
    });
    data::Query q(*conn_);
    q.setLines(consultas::qPesoRomaneio());
    q.setParam(QStringLiteral("ID_PESAGEM"), 300);
    q.open();
    // The value is read from the first row. The server function must then give the same number for
    // the same weighing.
    QCOMPARE(q.value(QStringLiteral("PESO_TOTAL_EXPEDIDO")).toDouble(), expedido);
    QCOMPARE(scalar(*conn_, QStringLiteral("SELECT pkg_pesagem.peso_romaneio(300)")).toDouble(), expedido);
}

void TestConsultasBalanca::planoDeUmaSemanaCheia_data()
{
    QTest::addColumn<QString>("situacao");
    QTest::newRow("P") << "P";
    QTest::newRow("F") << "F";
    QTest::newRow("C") << "C";
}

// EXPLAIN (ANALYZE) runs the query for real and reports each node's estimated rows beside its
// actual rows and loop count. Unlike planoUsaIndices, no cost is overridden here, so this is the
// plan the planner actually picks for company 3's week.
void TestConsultasBalanca::planoDeUmaSemanaCheia()
{
    QFETCH(QString, situacao);
    db_->exec(QString::fromUtf8(kSemanaCheia));
    const auto limpa = qScopeGuard([this] { db_->exec(QString::fromUtf8(kSemSemanaCheia)); });
    data::Query q(*conn_);
    QStringList sql = consultas::mainTable();
    sql.prepend(QStringLiteral("EXPLAIN (ANALYZE)"));
    q.setLines(sql);
    q.setParam(QStringLiteral("SITUACAO"), situacao);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), 3);
    q.setParam(QStringLiteral("DATA_INICIAL"), QDate::currentDate().addDays(-7));
    q.setParam(QStringLiteral("DATA_FINAL"), QDate::currentDate());
    q.setParam(QStringLiteral("CATEGORIA_PESAGEM"), 1);
    q.open();
    QString plano;
    for (; !q.eof(); q.next())
        plano += q.value(0).toString() + QLatin1Char('\n');

    // Captures the scan kind, the table, the estimated rows, the actual rows per loop and the loop
    // count. Taking "Seq Scan on pesagem p (cost=0.00..9.00 rows=50 width=8) (actual
    // time=0.01..0.2 rows=60 loops=1)", it yields Seq Scan, pesagem, 50, 60, 1. Nodes that never
    // executed have no actual figures and don't match.
    static const QRegularExpression leitura(
        QStringLiteral(R"((Seq Scan|Index Scan|Index Only Scan|Bitmap Heap Scan)(?: using \w+)? on (\w+) .*\brows=(\d+) .*\(actual .*\brows=(\d+) loops=(\d+)\))"));
    // the tables that grow with the plant's life (a small fleet read per weighing cost more than
    // the rest of the list)
    const QStringList crescem = {QStringLiteral("pesagem"), QStringLiteral("pesagem_item"), QStringLiteral("romaneio"),
                                 QStringLiteral("pedido"), QStringLiteral("item_pedido"), QStringLiteral("equipamento"),
                                 QStringLiteral("controle_veiculo")};
    // Counts the reads of pesagem that passed the estimate check, so the test can't pass when none
    // was found.
    int pesagens = 0;
    for (const QString& linha : plano.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = leitura.match(linha);
        // Lines that aren't table reads, or that read a table not in the list, are skipped.
        if (!m.hasMatch() || !crescem.contains(m.captured(2)))
            continue;
        const int loops = m.captured(5).toInt();
        // A Seq Scan on a growing table must run once. With loops=400 it would read the whole
        // table for every listed weighing.
        QVERIFY2(m.captured(1) != QLatin1String("Seq Scan") || loops == 1, qPrintable(linha + QLatin1Char('\n') + plano));
        // Plain index scans on pesagem are left out of the estimate check; the other kinds of read
        // of it are held to it.
        if (m.captured(2) == QLatin1String("pesagem") && m.captured(1) != QLatin1String("Index Scan")) {
            const double esperadas = m.captured(3).toDouble(), listadas = m.captured(4).toDouble();
            // The planner may underestimate by at most a factor of four: an estimate of 50 allows
            // up to 200 actual rows, and 250 fails.
            QVERIFY2(listadas <= 4 * esperadas, qPrintable(linha + QLatin1Char('\n') + plano));
            ++pesagens;
        }
    }
    // At least one read of pesagem must have been checked, or the estimate check above proved
    // nothing.
    QVERIFY2(pesagens > 0, qPrintable(plano));
}

// QTEST_GUILESS_MAIN gives the test a main without a GUI application. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestConsultasBalanca)
#include "tst_consultasbalanca.moc"
