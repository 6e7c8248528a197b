// The record rules that ask the database, on fixture weighings: the open weighing of a truck,
// the shipped and invoiced orders of its load lists (child lists too), the gate entry, the
// load-list divergence, the items removed with a weighing, and the checks before a post.
#include "FixturePesagens.h"
#include "platform/data/DbError.h"
#include "register/RegrasRegistro.h"
#include "support/TestDb.h"

#include <QtTest>

#include <functional>

using testdb::scalar;

// Registers DadosValidacao with QMetaType so it can be a QTest data column; QTest::addColumn<D>
// and QFETCH in the validaPesagem test need it.
Q_DECLARE_METATYPE(regras::DadosValidacao)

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
    void validaPesagem_data();
    void validaPesagem();
    void recusaCancelamento_data();
    void recusaCancelamento();
    void cancelamentoConcorrente();

private:
    // Owns the fixture database. Setup rows are written through db_->exec, while the rules under
    // test are called on conn_.
    std::unique_ptr<testdb::TestDatabase> db_;
    // Opened last in initTestCase and reset first in cleanupTestCase. Every rule call in this
    // class except the second station in cancelamentoConcorrente goes through it.
    std::unique_ptr<data::Connection> conn_;
};

// Loads the shared fixture, then adds the rows only this class needs: the plates DIA 0014 and DIA
// 0016, and gate entry 11 of plate XYZ 9999.
void TestRegrasRegistro::initTestCase()
{
    // The weighing ids 101 to 104, the plates and the gate entries 7 to 10 used by the tests all
    // come from this fixture.
    db_ = std::make_unique<testdb::TestDatabase>();
    db_->exec(QString::fromUtf8(fixture::kPesagens));
    // open weighings of one plate created 14 and 16 days ago
    db_->exec(QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, id_categoria_pesagem, data_criacao, codigo_empresa)"
        " VALUES (401, 'DIA 0014', 0, 0, 1, localtimestamp(0) - interval '14 days', 1),"
        "        (402, 'DIA 0016', 0, 0, 1, localtimestamp(0) - interval '16 days', 1)"));
    // a free gate entry of the closed weighing 102's truck
    db_->exec(QStringLiteral("INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, data_entrada, codigo_empresa)"
                             " VALUES (11, 'XYZ 9999', localtimestamp(0), 1)"));
    // Connects as the operator user, which cancelamentoConcorrente later expects to find stamped
    // as the cancelling user.
    conn_ = db_->connect(testdb::operatorUser());
}

void TestRegrasRegistro::cleanupTestCase()
{
    // Releases the connection before the database it was opened on.
    conn_.reset();
    db_.reset();
}

// The columns are the plate as typed, the id of the weighing being saved (0 for one not yet
// stored), and whether another open weighing should be found.
void TestRegrasRegistro::pesagemAberta_data()
{
    QTest::addColumn<QString>("placa");
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<bool>("aberta");
    QTest::newRow("outra pesagem pendente") << "ABC 1234" << 0 << true;
    // Passing 101 excludes that weighing from the search, so it is the only open one of ABC 1234.
    QTest::newRow("a própria pesagem") << "ABC 1234" << 101 << false;
    // plates match without blanks and hyphens: the same truck typed another way is still open
    QTest::newRow("placa sem o espaço") << "ABC1234" << 0 << true;
    // This row is typed in lower case with a hyphen and still expects true, so the plate match
    // ignores letter case as well.
    QTest::newRow("placa com hífen") << "abc-1234" << 0 << true;
    // A weighing whose CANCELADO column is NULL counts as not cancelled.
    QTest::newRow("CANCELADO NULL conta") << "GHI 2222" << 0 << true;
    // Together with the next row, this places the age cut for open weighings between 14 and 16
    // days.
    QTest::newRow("criada há 14 dias") << "DIA 0014" << 0 << true;
    QTest::newRow("criada há 16 dias") << "DIA 0016" << 0 << false;
    // XYZ 9999 only has the closed weighing 102, plus the free gate entry, which is not a
    // weighing.
    QTest::newRow("só fechadas") << "XYZ 9999" << 0 << false;
}

void TestRegrasRegistro::pesagemAberta()
{
    QFETCH(QString, placa);
    QFETCH(int, pesagem);
    QFETCH(bool, aberta);
    QCOMPARE(regras::existePesagemAberta(*conn_, placa, pesagem), aberta);
}

// The situation is stored as an int because the enum cannot be a column as it stands. The order is
// a QVariant, null where the rule reports no order.
void TestRegrasRegistro::pedidos_data()
{
    using S = regras::PedidosExpedidos::Situacao;
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<int>("situacao");
    QTest::addColumn<QVariant>("pedido");
    QTest::addColumn<bool>("faturado");
    // Weighing 104 reports its unshipped order 3 first, and it counts as invoiced through its
    // child list.
    QTest::newRow("pedido não expedido primeiro") << 104 << int(S::NaoExpedido) << QVariant(3.0) << true;
    QTest::newRow("todos expedidos") << 102 << int(S::Expedidos) << QVariant() << false;
    // Load lists that have no orders get the same SemRomaneio answer as a weighing with no load
    // list at all (101).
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

// The plate DEF 1111 and company 1 are fixed in entradaVeiculo(). Each row varies only the entry
// number and the weighing that claims it.
void TestRegrasRegistro::entradaVeiculo_data()
{
    QTest::addColumn<int>("entrada");
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<bool>("valida");
    // Entry 7 is held by weighing 103, so it is valid for 103 itself and refused for 104 in the
    // next row.
    QTest::newRow("a da própria pesagem") << 7 << 103 << true;
    QTest::newRow("em uso por outra pesagem") << 7 << 104 << false;
    QTest::newRow("o caminhão já saiu") << 8 << 104 << false;
    QTest::newRow("de outra empresa") << 9 << 104 << false;
    // Entry 10 was recorded without the blank in the plate and still matches DEF 1111.
    QTest::newRow("livre, placa sem espaço") << 10 << 104 << true;
    QTest::newRow("não existe") << 99 << 104 << false;
}

void TestRegrasRegistro::entradaVeiculo()
{
    QFETCH(int, entrada);
    QFETCH(int, pesagem);
    QFETCH(bool, valida);
    // The fourth argument is the company code, 1, which the "de outra empresa" row depends on.
    QCOMPARE(regras::entradaVeiculoValida(*conn_, QStringLiteral("DEF 1111"), 1, entrada, pesagem), valida);
}

// When a weighing's net weight is written changed, its load lists take the difference the
// database computes (104 at 27 000 kg net against 24 050 kg shipped with hooks and pallets, no
// limits) and lose their release; the same net weight written again keeps a release made for
// it; within the limits the lists carry 0. Inside a transaction that rolls
// back, nothing changes.
void TestRegrasRegistro::diferencaNosRomaneios()
{
    // Stamps a release by 'sup' on lists 1 to 3 first, so the test can see which lists lose it
    // when the net weight changes.
    db_->exec(QStringLiteral("UPDATE valmo_ven.romaneio SET data_liberacao_peso = localtimestamp(0), usuario_liberacao_peso = 'sup'"
                             " WHERE sequencial_romaneio IN (1, 2, 3)"));
    // Gives one "list:difference:user" entry per list, in list order. concat turns a NULL user
    // into empty text, so a trailing colon means the release was cleared.
    const QString estado = QStringLiteral(
        "SELECT string_agg(concat(sequencial_romaneio, ':', diferenca_peso, ':', usuario_liberacao_peso), ',' ORDER BY sequencial_romaneio)"
        "  FROM valmo_ven.romaneio WHERE sequencial_romaneio IN (1, 2, 3)");
    // Snapshot taken before any write of 104's net weight, used to prove that the rolled-back
    // write leaves no trace.
    const QString antes = scalar(*conn_, estado).toString();
    // the operator's own statement, as the module's save writes it
    auto liquido = [this](int kg) {
        conn_->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET peso_liquido = %1 WHERE id_pesagem = 104").arg(kg));
    };
    // Resets the net weight to 0 through db_, so that 27000 below counts as a changed value.
    db_->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET peso_liquido = 0 WHERE id_pesagem = 104"));
    {
        // The write is visible inside the transaction, but the rollback must restore the exact
        // earlier state.
        data::Transaction t(*conn_);
        liquido(27000);
        t.rollback();
    }
    QCOMPARE(scalar(*conn_, estado).toString(), antes);
    liquido(27000);
    // List 3 takes 27000 − 24050 = 2950 kg and loses its release. Lists 1 and 2 still carry 'sup'
    // with 50 and −50.
    QCOMPARE(scalar(*conn_, estado).toString(), QStringLiteral("1:50.000:sup,2:-50.000:sup,3:2950.000:"));
    // Re-releases list 3, then writes the same 27000 again. The release survives because the value
    // did not change.
    db_->exec(QStringLiteral("UPDATE valmo_ven.romaneio SET usuario_liberacao_peso = 'sup' WHERE sequencial_romaneio = 3"));
    liquido(27000);
    QCOMPARE(scalar(*conn_, estado).toString(), QStringLiteral("1:50.000:sup,2:-50.000:sup,3:2950.000:sup"));
    // A scale maximum of 3000 kg for company 1 is set around the 26000 kg write. The difference of
    // 1950 kg falls within it, so list 3 stores 0 and still loses its release, since the weight
    // changed.
    db_->exec(QStringLiteral("UPDATE valmo_ven.parametros SET peso_maximo_balancao = 3000 WHERE codigo_empresa = 1"));
    liquido(26000);
    // Restores the NULL limit before the comparison. The stored values were already written, and
    // later tests see no limit.
    db_->exec(QStringLiteral("UPDATE valmo_ven.parametros SET peso_maximo_balancao = NULL WHERE codigo_empresa = 1"));
    QCOMPARE(scalar(*conn_, estado).toString(), QStringLiteral("1:50.000:sup,2:-50.000:sup,3:0.000:"));
}

// The items go with the weighing's delete, and come back when the delete is rolled back.
void TestRegrasRegistro::itensExcluidosComATransacao()
{
    // The fixture holds exactly one item for weighing 101.
    const QString itens = QStringLiteral("SELECT count(*) FROM valmo_pec.pesagem_item WHERE id_pesagem = 101");
    QCOMPARE(scalar(*conn_, itens).toInt(), 1);
    {
        // excluiItensPesagem runs inside the caller's transaction. The count of 0 is seen on the
        // same connection, and the rollback brings the item back, so the rule does not commit on
        // its own.
        data::Transaction t(*conn_);
        regras::excluiItensPesagem(*conn_, 101);
        QCOMPARE(scalar(*conn_, itens).toInt(), 0);
        t.rollback();
    }
    QCOMPARE(scalar(*conn_, itens).toInt(), 1);
}

namespace {

using F = regras::Falha;
using T = regras::TipoMensagem;

// A post of weighing 102 that every check lets through: billing-checked with its orders
// shipped, no other open weighing of its plate, state selector shown, gate entry mandatory
// and given.
regras::DadosValidacao valida()
{
    regras::DadosValidacao d;
    // Equal new and old weights mean no weight is changed, so neither the tare justification nor
    // the invoiced-weight check has anything to react to.
    d.idPesagem = 102.0;
    d.pesoBruto = d.pesoBrutoAntigo = 40000.0;
    // A net of 40000 − 15000 = 25000 kg keeps the negative-net check quiet.
    d.tara = d.taraAntiga = 15000.0;
    d.confereFaturamento = 1.0;
    d.placa = QStringLiteral("XYZ 9999");
    d.ufVisivel = true;
    d.obrigatorioEntradaVeiculo = 1.0;
    // Entry 11 is the free gate entry of XYZ 9999 inserted in initTestCase.
    d.entradaVeiculo = 11.0;
    d.codigoEmpresa = 1.0;
    return d;
}

// A change of the invoiced weighing 104 that keeps its weights (its category not checked
// against the load lists, whose order 3 is not shipped).
regras::DadosValidacao faturada()
{
    regras::DadosValidacao d = valida();
    d.idPesagem = 104.0;
    // Both weights stay equal to their old values, so the invoiced weighing passes as long as only
    // other fields change.
    d.pesoBruto = d.pesoBrutoAntigo = 41000.0;
    d.tara = d.taraAntiga = 14000.0;
    // The billing check is off because 104's order 3 is unshipped. The "pedido não expedido" row
    // turns it on to get PedidoNaoExpedido.
    d.confereFaturamento = 0.0;
    d.placa = QStringLiteral("DEF 1111");
    // Entry 10 is the free entry recorded for DEF 1111.
    d.entradaVeiculo = 10.0;
    return d;
}

// Takes the record by value, so each row starts from a fresh valida() or faturada() and one row's
// changes never leak into another.
regras::DadosValidacao com(regras::DadosValidacao d, const std::function<void(regras::DadosValidacao&)>& muda)
{
    muda(d);
    return d;
}

// The rules' messages are compared character by character, so any change to their wording in the
// rules must be made here too.
const QString kJustificativa = QStringLiteral("É necessário justificar a diferença de peso da tara, por favor verifique!");
const QString kGraos = QStringLiteral("É necessário informar TODOS os campos de classificação de grãos!");
const QString kAberta = QStringLiteral("Operação não Permitida! Já existe uma pesagem aberta para este caminhão!");
const QString kSemRomaneio = QStringLiteral(
    "Não foi localizado nenhum Romaneio ligado a este caminhão! Verifique se foi digitado a placa do caminhão no Romaneio!");
const QString kLiquido = QStringLiteral("Operação não permitida! O Peso líquido não pode ser menor que zero! Verifique!");
const QString kPlaca = QStringLiteral("Atenção! A placa não foi informada corretamente! Por favor verifique");
const QString kEntradaObrigatoria = QStringLiteral("Atenção! Obrigatório informar a Entrada do Veículo no Balanção!");
const QString kEntradaInvalida = QStringLiteral("Controle de Veículo não cadastrado no Sistema!");

} // namespace

// Each check with its box, and the order: a row that breaks an earlier and a later check gets
// the earlier one.
void TestRegrasRegistro::validaPesagem_data()
{
    using D = regras::DadosValidacao;
    QTest::addColumn<D>("dados");
    QTest::addColumn<int>("falha");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("mensagem");
    // Casts the enums to int to fit the columns. The message is empty for rows that expect no
    // failure.
    auto linha = [](const char* nome, const D& d, F f, T t, const QString& m) {
        QTest::newRow(nome) << d << int(f) << int(t) << m;
    };

    linha("tudo certo", valida(), F::Nenhuma, T::Nenhuma, {});
    linha("faturada: só as observações mudam", faturada(), F::Nenhuma, T::Nenhuma, {});
    // A zero tare on an invoiced weighing stops it with no box and no message, even though the
    // justification field is editable and empty.
    linha("faturada sem tara: para calada, antes da justificativa", com(faturada(), [](D& d) {
              d.tara = d.taraAntiga = 0.0;
              d.justificativaEditavel = true;
          }), F::FaturadaIncompleta, T::Nenhuma, {});
    // A NULL gross weight stops the invoiced weighing the same way as a zero tare.
    linha("faturada com bruto NULL", com(faturada(), [](D& d) { d.pesoBruto = d.pesoBrutoAntigo = QVariant(); }),
          F::FaturadaIncompleta, T::Nenhuma, {});

    // The justification is left NULL while grain classification is also requested. The
    // justification failure wins.
    linha("justificativa NULL, antes dos grãos", com(valida(), [](D& d) {
              d.justificativaEditavel = true;
              d.informaClassificacaoGraos = true;
          }), F::JustificativaTara, T::Erro, kJustificativa);
    // An empty justification is refused just like a NULL one.
    linha("justificativa vazia", com(valida(), [](D& d) {
              d.justificativaEditavel = true;
              d.justificativaTara = QStringLiteral("");
          }), F::JustificativaTara, T::Erro, kJustificativa);
    linha("justificativa informada", com(valida(), [](D& d) {
              d.justificativaEditavel = true;
              d.justificativaTara = QStringLiteral("Reboque trocado");
          }), F::Nenhuma, T::Nenhuma, {});

    // All four grain fields are set to 0, which counts as filled in.
    const auto graos = [](D& d) {
        d.informaClassificacaoGraos = true;
        d.umidade = d.ardAvar = d.impureza = d.esverdeado = 0.0;
    };
    linha("grãos completos (0 não é NULL)", com(valida(), graos), F::Nenhuma, T::Nenhuma, {});
    // Starts from faturada() with the tare changed from 14000 to 14500. The missing moisture is
    // still reported before PesosFaturados.
    linha("grãos: umidade NULL, antes dos pesos faturados", com(faturada(), [&](D& d) {
              graos(d);
              d.umidade = QVariant();
              d.tara = 14500.0;
          }), F::ClassificacaoGraos, T::Erro, kGraos);
    linha("grãos: esverdeado NULL", com(valida(), [&](D& d) {
              graos(d);
              d.esverdeado = QVariant();
          }), F::ClassificacaoGraos, T::Erro, kGraos);
    // With a zero gross weight, grain classification is not required even when it is asked for.
    linha("grãos sem peso bruto não são exigidos", com(valida(), [](D& d) {
              d.informaClassificacaoGraos = true;
              d.pesoBruto = d.pesoBrutoAntigo = 0.0;
          }), F::Nenhuma, T::Nenhuma, {});

    const QString faturado = QStringLiteral("Atenção! A Pesagem não pode ser alterada, romaneio 104 já foi faturado.");
    // The tare changes 14000 → 14500 with the billing check on. PesosFaturados, shown as
    // Informacao, comes before the unshipped order 3.
    linha("faturada: tara alterada, antes dos pedidos", com(faturada(), [](D& d) {
              d.tara = 14500.0;
              d.confereFaturamento = 1.0;
          }), F::PesosFaturados, T::Informacao, faturado);
    // An old gross weight of 40000 against the new 41000 also counts as an altered weight.
    linha("faturada: bruto alterado", com(faturada(), [](D& d) { d.pesoBrutoAntigo = 40000.0; }),
          F::PesosFaturados, T::Informacao, faturado);

    // New weighing (id 0) of GHI 2222, whose weighing with a NULL CANCELADO is open. The net of
    // 10000 − 15000 = −5000 would fail later, but the open-weighing check comes first.
    linha("outra pesagem aberta da placa, antes do líquido", com(valida(), [](D& d) {
              d.idPesagem = 0.0;
              d.placa = QStringLiteral("GHI 2222");
              d.pesoBruto = 10000.0;
          }), F::PesagemAberta, T::Erro, kAberta);
    // Both weights are zero and the gate entry is optional, so nothing but the 14-day-old open
    // weighing can fail.
    linha("aberta há 14 dias", com(valida(), [](D& d) {
              d.idPesagem = 0.0;
              d.placa = QStringLiteral("DIA 0014");
              d.pesoBruto = d.pesoBrutoAntigo = 0.0;
              d.obrigatorioEntradaVeiculo = 0.0;
          }), F::PesagemAberta, T::Erro, kAberta);
    linha("aberta há 16 dias não conta", com(valida(), [](D& d) {
              d.idPesagem = 0.0;
              d.placa = QStringLiteral("DIA 0016");
              d.pesoBruto = d.pesoBrutoAntigo = 0.0;
              d.obrigatorioEntradaVeiculo = 0.0;
          }), F::Nenhuma, T::Nenhuma, {});
    // Turns valida() into a change of weighing 103: plate DEF 1111, unchanged tare, gate entry
    // optional.
    const auto pesagem103 = [](D& d) {
        d.idPesagem = 103.0;
        d.placa = QStringLiteral("DEF 1111");
        d.tara = d.taraAntiga = 14000.0;
        d.obrigatorioEntradaVeiculo = 0.0;
    };
    // With a zero gross weight, 103's load lists are not looked at.
    linha("só a tara: os pedidos não são olhados", com(valida(), [&](D& d) {
              pesagem103(d);
              d.pesoBruto = d.pesoBrutoAntigo = 0.0;
          }), F::Nenhuma, T::Nenhuma, {});
    // With valida()'s gross of 40000, 103's load lists are read, and since they have no orders the
    // rule reports SemRomaneio.
    linha("com o bruto: romaneios sem pedidos", com(valida(), pesagem103), F::SemRomaneio, T::Erro, kSemRomaneio);
    // The unshipped order number is put in parentheses at the end of the message.
    linha("pedido não expedido", com(faturada(), [](D& d) { d.confereFaturamento = 1.0; }), F::PedidoNaoExpedido, T::Erro,
          QStringLiteral("Existem pedidos que não foram expedidos! (3)"));
    // A NULL billing check skips the open-weighing and order checks, so GHI 2222's open weighing
    // goes unnoticed.
    linha("sem conferência nada disso é olhado", com(valida(), [](D& d) {
              d.confereFaturamento = QVariant();
              d.idPesagem = 0.0;
              d.placa = QStringLiteral("GHI 2222");
              d.obrigatorioEntradaVeiculo = 0.0;
          }), F::Nenhuma, T::Nenhuma, {});

    // 10000 − 15000 = −5000 kg is refused as a warning, before the bad plate "XYZ" is looked at.
    linha("líquido negativo, antes da placa", com(valida(), [](D& d) {
              d.pesoBruto = d.pesoBrutoAntigo = 10000.0;
              d.placa = QStringLiteral("XYZ");
          }), F::LiquidoNegativo, T::Advertencia, kLiquido);
    // With a zero tare no net weight is worked out, so the same 10000 kg gross passes.
    linha("bruto sem tara não tem líquido", com(valida(), [](D& d) {
              d.pesoBruto = d.pesoBrutoAntigo = 10000.0;
              d.tara = d.taraAntiga = 0.0;
          }), F::Nenhuma, T::Nenhuma, {});

    // The entry is valid in this row. Only the three-letter plate fails, and the plate check runs
    // before the entry check.
    linha("placa só com as letras, antes da entrada", com(valida(), [](D& d) { d.placa = QStringLiteral("XYZ"); }),
          F::Placa, T::Advertencia, kPlaca);
    linha("placa sem as letras", com(valida(), [](D& d) { d.placa = QStringLiteral("    9999"); }), F::Placa, T::Advertencia, kPlaca);
    linha("placa sem os caracteres 5 a 8", com(valida(), [](D& d) { d.placa = QStringLiteral("XYZ9"); }), F::Placa, T::Advertencia, kPlaca);
    // The plate without the blank is accepted.
    linha("placa sem o espaço", com(valida(), [](D& d) { d.placa = QStringLiteral("XYZ9999"); }), F::Nenhuma, T::Nenhuma, {});
    // With the state selector hidden, the plate is not checked.
    linha("sem o seletor de UF a placa não é olhada", com(valida(), [](D& d) {
              d.placa = QStringLiteral("XYZ");
              d.ufVisivel = false;
              d.obrigatorioEntradaVeiculo = 0.0;
          }), F::Nenhuma, T::Nenhuma, {});

    // When the entry is mandatory, both NULL here and 0 in the next row count as not given.
    linha("entrada obrigatória NULL", com(valida(), [](D& d) { d.entradaVeiculo = QVariant(); }),
          F::EntradaObrigatoria, T::Advertencia, kEntradaObrigatoria);
    linha("entrada obrigatória 0", com(valida(), [](D& d) { d.entradaVeiculo = 0.0; }),
          F::EntradaObrigatoria, T::Advertencia, kEntradaObrigatoria);
    // A NULL mandatory flag means the entry is optional, so its NULL value passes.
    linha("entrada não obrigatória (NULL)", com(valida(), [](D& d) {
              d.obrigatorioEntradaVeiculo = QVariant();
              d.entradaVeiculo = QVariant();
          }), F::Nenhuma, T::Nenhuma, {});
    // Entries 7, 8 and 9 repeat the cases of entradaVeiculo_data on weighing 104 and all get the
    // same message.
    linha("entrada em uso por outra pesagem", com(faturada(), [](D& d) { d.entradaVeiculo = 7.0; }),
          F::EntradaInvalida, T::Advertencia, kEntradaInvalida);
    linha("entrada de caminhão que já saiu", com(faturada(), [](D& d) { d.entradaVeiculo = 8.0; }),
          F::EntradaInvalida, T::Advertencia, kEntradaInvalida);
    linha("entrada de outra empresa", com(faturada(), [](D& d) { d.entradaVeiculo = 9.0; }),
          F::EntradaInvalida, T::Advertencia, kEntradaInvalida);
}

void TestRegrasRegistro::validaPesagem()
{
    QFETCH(regras::DadosValidacao, dados);
    QFETCH(int, falha);
    QFETCH(int, tipo);
    QFETCH(QString, mensagem);
    const regras::ResultadoValidacao r = regras::validaPesagem(*conn_, dados);
    QCOMPARE(int(r.falha), falha);
    QCOMPARE(int(r.tipo), tipo);
    QCOMPARE(r.mensagem, mensagem);
    // ok() must be true exactly when no failure is reported.
    QCOMPARE(r.ok(), falha == int(F::Nenhuma));
}

void TestRegrasRegistro::recusaCancelamento_data()
{
    // closed weighings: 102 has a load list and an invoice, 103 two load lists; 501 a goods
    // receipt and an invoice, 502 an invoice only, 503 nothing downstream
    static bool feito = false;
    if (!feito) {
        db_->exec(QStringLiteral(
            "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,"
            "                               codigo_empresa, cancelado)"
            " VALUES (501, 'CAN 0001', 30000, 10000, 20000, 1, current_date, 1, 0),"
            "        (502, 'CAN 0002', 30000, 10000, 20000, 1, current_date, 1, 0),"
            "        (503, 'CAN 0003', 30000, 10000, 20000, 1, current_date, 1, 0);"
            "INSERT INTO valmo_ven.recepcao_produto (id_recepcao_produto, id_pesagem) VALUES (77, 501);"
            "INSERT INTO valmo_mat.nota_saida (nota_saida, data_emissao, id_pesagem, codigo_empresa)"
            " VALUES (9001, TIMESTAMP '2026-12-03 10:00:00', 501, 1), (9002, TIMESTAMP '2026-12-04 11:00:00', 502, 1),"
            "        (9003, TIMESTAMP '2026-12-05 12:00:00', 102, 1);"));
        feito = true;
    }
    QTest::addColumn<int>("pesagem");
    QTest::addColumn<QString>("mensagem");
    // Weighing 102 has both load list 6 and invoice 9003. The load list is named.
    QTest::newRow("romaneio antes da nota") << 102
        << QString::fromUtf8("Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio 6!");
    // Several load lists are joined with ", ".
    QTest::newRow("vários romaneios") << 103
        << QString::fromUtf8("Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio 1, 2!");
    // Weighing 501's goods receipt 77 is named, not its invoice 9001.
    QTest::newRow("recepção antes da nota") << 501
        << QString::fromUtf8("Não foi possível cancelar a Pesagem porque ela já está vinculada a Recepção de Produtos 77!");
    // The invoice message gives the issue date day first, as dd/MM/yyyy, without the time.
    QTest::newRow("nota de saída") << 502
        << QString::fromUtf8("Não foi possível cancelar a Pesagem porque ela já está vinculada a Nota de Saída 9002, de 04/12/2026!");
    // No refusal means an empty optional, which value_or turns into the empty QString expected
    // here.
    QTest::newRow("nada vinculado") << 503 << QString();
}

void TestRegrasRegistro::recusaCancelamento()
{
    QFETCH(int, pesagem);
    QFETCH(QString, mensagem);
    const std::optional<QString> recusa = regras::recusaCancelamento(*conn_, pesagem);
    // An empty refusal message would compare the same as no refusal.
    QCOMPARE(recusa.value_or(QString()), mensagem);
}

// Two stations cancel the same weighing: the second is refused, as is one that cancels a row
// another station changed after it was listed; the first cancel stamps the user and the server's
// time.
void TestRegrasRegistro::cancelamentoConcorrente()
{
    db_->exec(QStringLiteral(
        "INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,"
        "                               codigo_empresa, cancelado)"
        " VALUES (601, 'CAN 0601', 30000, 10000, 20000, 1, current_date, 1, 0),"
        "        (602, 'CAN 0602', 30000, 10000, 20000, 1, current_date, 1, 0)"));
    // A second connection of the same operator user plays the other station.
    auto outra = db_->connect(testdb::operatorUser());
    // xmin is PostgreSQL's row version and changes on every UPDATE of the row. It goes through
    // text because xid has no direct cast to bigint.
    auto versao = [&](int id) {
        return testdb::scalar(*conn_, QStringLiteral("SELECT xmin::text::bigint FROM valmo_pec.pesagem WHERE id_pesagem = :i"),
                              {{QStringLiteral("i"), id}});
    };
    // Both stations hold the same version read before either cancels.
    const QVariant lida = versao(601);
    // The other station's cancel updates the row, which changes its xmin.
    regras::cancelaPesagem(*outra, 601, lida);
    // The stale version makes the second cancel throw DbError.
    QVERIFY_THROWS_EXCEPTION(data::DbError, regras::cancelaPesagem(*conn_, 601, lida));
    // Both connections use the operator user, so this shows that the user is stamped, not which
    // station stamped it.
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT usuario_cancelamento FROM valmo_pec.pesagem WHERE id_pesagem = 601")).toString(),
             testdb::operatorUser());
    // The stamp must be within 60 seconds of the server's localtimestamp(0).
    QVERIFY(testdb::scalar(*conn_, QStringLiteral("SELECT abs(extract(epoch FROM data_cancelamento - localtimestamp(0))) < 60"
                                                  "  FROM valmo_pec.pesagem WHERE id_pesagem = 601")).toBool());

    const QVariant antes = versao(602);
    // An unrelated edit also changes xmin, so a version read earlier becomes stale.
    outra->exec(QStringLiteral("UPDATE valmo_pec.pesagem SET observacao = 'mudou' WHERE id_pesagem = 602"));
    QVERIFY_THROWS_EXCEPTION(data::DbError, regras::cancelaPesagem(*conn_, 602, antes));
    // coalesce treats a NULL cancelado as 0. The refused cancel must leave the row uncancelled.
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT coalesce(cancelado, 0) FROM valmo_pec.pesagem WHERE id_pesagem = 602")).toInt(), 0);
    // With the version read again, the same cancel goes through.
    regras::cancelaPesagem(*conn_, 602, versao(602));
    QCOMPARE(testdb::scalar(*conn_, QStringLiteral("SELECT cancelado FROM valmo_pec.pesagem WHERE id_pesagem = 602")).toInt(), 1);
}

// Runs without a GUI application, which is enough since these tests only use the database.
QTEST_GUILESS_MAIN(TestRegrasRegistro)
#include "tst_regrasregistro.moc"
