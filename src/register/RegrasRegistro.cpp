/*
 * Checks a weighing before it is posted and answers the register's questions about load lists,
 * open weighings, gate entries and cancellation. validaPesagem reads every fact it needs in one
 * prepared statement that sqlFatos builds from kPedidos, kSqlPesagemAberta and kSqlEntrada.
 * existePesagemAberta, pedidosExpedidos, romaneioFaturado and entradaVeiculoValida run those same
 * texts on their own, so changing one text changes both paths. Messages are built here with
 * translate and numero but never shown, and a database error from any query propagates to the
 * caller.
 */
#include "register/RegrasRegistro.h"

#include "platform/data/Query.h"
#include "platform/text/FormatFloat.h"
#include "platform/data/DbError.h"
#include "register/ConsultasBalanca.h"
#include "register/RegrasBalanca.h"

#include <QCoreApplication>
#include <QDateTime>

namespace regras {
namespace {

// The orders of the weighing's load lists, then those of their child lists.
const char* const kPedidos =
    "SELECT PD.SEQUENCIAL_PEDIDO, COALESCE(PD.EXPEDIDO, 0) AS EXPEDIDO, PD.SITUACAO"
    "  FROM VALMO_VEN.PEDIDO PD"
    "  JOIN VALMO_VEN.ROMANEIO R ON PD.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO"
    " WHERE R.ID_PESAGEM = CAST(:ID_PESAGEM AS numeric)"
    " UNION ALL "
    "SELECT PD.SEQUENCIAL_PEDIDO, COALESCE(PD.EXPEDIDO, 0) AS EXPEDIDO, PD.SITUACAO"
    "  FROM VALMO_VEN.PEDIDO PD"
    "  JOIN VALMO_VEN.ROMANEIO RM ON PD.SEQUENCIAL_ROMANEIO = RM.SEQUENCIAL_ROMANEIO"
    "  JOIN VALMO_VEN.ROMANEIO R ON RM.SEQUENCIAL_ROMANEIO_MESTRE = R.SEQUENCIAL_ROMANEIO"
    " WHERE R.ID_PESAGEM = CAST(:ID_PESAGEM AS numeric)";

// The gate entry: open, of the plate (blanks ignored) and company, used by no other weighing.
const char* const kSqlEntrada =
    "select c.sequencial_controle_veiculo \"Código\", c.motorista \"Motorista\", c.destino \"Destino\""
    "  from valmo_pec.controle_veiculo c"
    " where replace(c.placa_veiculo, ' ', '') = replace(:PLACA, ' ', '')"
    "   and c.data_saida IS NULL"
    "   and c.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)"
    "   and c.SEQUENCIAL_CONTROLE_VEICULO = CAST(:SEQUENCIAL_CONTROLE_VEICULO AS numeric)"
    "   and not exists (select 1 from valmo_pec.pesagem p"
    "                    where p.sequencial_controle_veiculo = c.sequencial_controle_veiculo"
    "                      and p.sequencial_controle_veiculo <> 0"   // the unique index of linked entries
    "                      and p.ID_PESAGEM <> CAST(:ID_PESAGEM AS numeric))";

// What the checks before a post ask the database, in one statement (one round trip for a save),
// prepared once per session. Every answer is computed whether its check will look at it or not:
// they are a few index lookups, and a statement without branches on its parameters keeps one
// generic plan (with branches the server plans it again at every save, which costs more than
// running it).
QString sqlFatos()
{
    // kPedidos is spliced in three times and every part binds the same named parameters, so
    // ID_PESAGEM reaches each subquery; a SELECT of EXISTS and count without FROM always gives
    // exactly one row, so the caller reads values without testing for emptiness.
    return QStringLiteral(
               "SELECT EXISTS (SELECT 1 FROM (%1) T WHERE T.SITUACAO = 'F') AS FATURADO,"
               "       EXISTS (%2) AS ABERTA,"
               "       (SELECT count(*) FROM (%1) T) AS PEDIDOS,"
               "       (SELECT T.SEQUENCIAL_PEDIDO FROM (%1) T WHERE T.EXPEDIDO = 0 LIMIT 1) AS NAO_EXPEDIDO,"
               "       EXISTS (%3) AS ENTRADA_VALIDA")
        .arg(QLatin1String(kPedidos), QLatin1String(kSqlPesagemAberta), QString::fromUtf8(kSqlEntrada));
}

// A weight as the checks compare it: NULL is 0.
double peso(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// A number of the messages in the general number format; anything else as its text.
QString numero(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A NULL is not a number and comes out as an empty text.
    return ok ? text::formatGeneral(d) : v.toString();
}

ResultadoValidacao falha(Falha f, TipoMensagem tipo, const QString& mensagem)
{
    return ResultadoValidacao{f, tipo, mensagem};
}

// Characters from..from+count-1 (1-based) of the plate hold something besides blanks.
bool trechoPreenchido(const QString& placa, int de, int quantos)
{
    // Positions are 1-based: de 5 with quantos 4 reads indexes 4 to 7, and a shorter plate yields
    // a shorter or empty piece.
    return !placa.mid(de - 1, quantos).trimmed().isEmpty();
}

} // namespace

QString mensagemPesagemFaturada(const QVariant& idPesagem)
{
    return QCoreApplication::translate("regras", "Atenção! A Pesagem não pode ser alterada, romaneio %1 já foi faturado.")
        .arg(numero(idPesagem));
}

ResultadoValidacao validaPesagem(data::Connection& db, const DadosValidacao& d)
{
    const QVariant& n = d.idPesagem;
    const double bruto = peso(d.pesoBruto);
    const double tara = peso(d.tara);
    const bool confere = flag(d.confereFaturamento) == 1;
    // The entry is bound only when it is mandatory and given. Otherwise NULL is bound, the
    // equality in kSqlEntrada is never true and ENTRADA_VALIDA is false; check 8 is then either
    // skipped or has already stopped on the missing entry.
    const bool comEntrada = flag(d.obrigatorioEntradaVeiculo) == 1 && !d.entradaVeiculo.isNull() && d.entradaVeiculo.toDouble() != 0;
    data::Query fatos(db);
    fatos.setSql(sqlFatos());
    fatos.setPrepared(true);   // run at every save: planned once per session
    fatos.setParam(QStringLiteral("ID_PESAGEM"), n);
    fatos.setParam(QStringLiteral("PLACA"), d.placa);
    fatos.setParam(QStringLiteral("CODIGO_EMPRESA"), d.codigoEmpresa);
    fatos.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), comEntrada ? d.entradaVeiculo : QVariant());
    fatos.open();
    // Read before the checks because checks 1 and 4 both depend on it.
    const bool faturado = fatos.value(QStringLiteral("FATURADO")).toBool();

    // The empty message tells the caller to stop without showing anything.
    if (faturado && (bruto <= 0 || tara <= 0))
        return falha(Falha::FaturadaIncompleta, TipoMensagem::Nenhuma, {});

    if (d.justificativaEditavel && d.justificativaTara.toString().isEmpty())
        return falha(Falha::JustificativaTara, TipoMensagem::Erro,
                     QCoreApplication::translate("regras", "É necessário justificar a diferença de peso da tara, por favor verifique!"));

    if (d.informaClassificacaoGraos && bruto > 0) {
        // The first NULL field stops the loop; a zero counts as filled.
        for (const QVariant* v : {&d.umidade, &d.ardAvar, &d.impureza, &d.esverdeado})
            if (v->isNull())
                return falha(Falha::ClassificacaoGraos, TipoMensagem::Erro,
                             QCoreApplication::translate("regras", "É necessário informar TODOS os campos de classificação de grãos!"));
    }

    // Exact double comparison after NULL becomes 0: an old NULL tare against a new 0 counts as
    // unchanged, while 1000 against 1000.5 does not.
    if (faturado && (tara != peso(d.taraAntiga) || bruto != peso(d.pesoBrutoAntigo)))
        return falha(Falha::PesosFaturados, TipoMensagem::Informacao, mensagemPesagemFaturada(n));

    if (confere) {
        if (fatos.value(QStringLiteral("ABERTA")).toBool())
            return falha(Falha::PesagemAberta, TipoMensagem::Erro,
                         QCoreApplication::translate("regras", "Operação não Permitida! Já existe uma pesagem aberta para este caminhão!"));
        if (bruto > 0) {
            // count(*) over the orders of the load lists and their child lists; 0 means no order
            // is found for this weighing.
            if (fatos.value(QStringLiteral("PEDIDOS")).toLongLong() == 0)
                return falha(Falha::SemRomaneio, TipoMensagem::Erro,
                             QCoreApplication::translate(
                                 "regras",
                                 "Não foi localizado nenhum Romaneio ligado a este caminhão! Verifique se foi digitado a placa do caminhão no Romaneio!"));
            // Some order whose EXPEDIDO is 0 or NULL, since COALESCE turns NULL into 0; a NULL
            // here means every order is shipped.
            const QVariant naoExpedido = fatos.value(QStringLiteral("NAO_EXPEDIDO"));
            if (!naoExpedido.isNull())
                return falha(Falha::PedidoNaoExpedido, TipoMensagem::Erro,
                             QCoreApplication::translate("regras", "Existem pedidos que não foram expedidos! (%1)").arg(numero(naoExpedido)));
        }
    }

    // Applies only when both weights are non-zero: gross 1000 with tare 1200 gives -200 and stops,
    // while tare 1200 with gross 0 passes because the second weight is still awaited.
    if (tara != 0 && bruto != 0 && bruto - tara < 0)
        return falha(Falha::LiquidoNegativo, TipoMensagem::Advertencia,
                     QCoreApplication::translate("regras", "Operação não permitida! O Peso líquido não pode ser menor que zero! Verifique!"));

    // For "ABC-1234", positions 1-3 hold "ABC" and 5-8 hold "1234"; position 4 is never checked,
    // so a blank or a hyphen there is accepted.
    if (d.ufVisivel && !(trechoPreenchido(d.placa, 1, 3) && trechoPreenchido(d.placa, 5, 4)))
        return falha(Falha::Placa, TipoMensagem::Advertencia,
                     QCoreApplication::translate("regras", "Atenção! A placa não foi informada corretamente! Por favor verifique"));

    if (flag(d.obrigatorioEntradaVeiculo) == 1) {
        if (d.entradaVeiculo.isNull() || d.entradaVeiculo.toDouble() == 0)
            return falha(Falha::EntradaObrigatoria, TipoMensagem::Advertencia,
                         QCoreApplication::translate("regras", "Atenção! Obrigatório informar a Entrada do Veículo no Balanção!"));
        // The entry must still be open, belong to this plate and company, and be linked to no
        // other weighing; this weighing itself may already hold it.
        if (!fatos.value(QStringLiteral("ENTRADA_VALIDA")).toBool())
            return falha(Falha::EntradaInvalida, TipoMensagem::Advertencia,
                         QCoreApplication::translate("regras", "Controle de Veículo não cadastrado no Sistema!"));
    }
    // The default result carries Falha::Nenhuma, so ok() is true.
    return {};
}

bool existePesagemAberta(data::Connection& db, const QString& placa, const QVariant& idPesagem)
{
    data::Query q(db);
    q.setSql(QString::fromLatin1(kSqlPesagemAberta));
    q.setParam(QStringLiteral("PLACA"), placa);
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    // Any row means another open weighing of the same plate exists.
    return !q.isEmpty();
}

PedidosExpedidos pedidosExpedidos(data::Connection& db, const QVariant& idPesagem)
{
    data::Query q(db);
    // ORDER BY EXPEDIDO puts an order with 0 first, so the first row is enough: no row gives
    // SemRomaneio, a first 0 gives NaoExpedido with that order, and anything else leaves
    // Expedidos.
    q.setSql(QStringLiteral("SELECT * FROM (%1) T ORDER BY EXPEDIDO").arg(QLatin1String(kPedidos)));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    PedidosExpedidos r;
    if (q.isEmpty()) {
        r.situacao = PedidosExpedidos::Situacao::SemRomaneio;
    } else if (q.value(QStringLiteral("EXPEDIDO")).toDouble() == 0) {
        r.situacao = PedidosExpedidos::Situacao::NaoExpedido;
        r.pedido = q.value(QStringLiteral("SEQUENCIAL_PEDIDO"));
    }
    return r;
}

bool romaneioFaturado(data::Connection& db, const QVariant& idPesagem)
{
    data::Query q(db);
    // Uses the same order set as kPedidos, and LIMIT 1 stops at the first invoiced order ('F').
    q.setSql(QStringLiteral("SELECT 1 FROM (%1) T WHERE T.SITUACAO = 'F' LIMIT 1").arg(QLatin1String(kPedidos)));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    return !q.isEmpty();
}

bool entradaVeiculoValida(data::Connection& db, const QString& placa, const QVariant& codigoEmpresa,
                          const QVariant& entrada, const QVariant& idPesagem)
{
    data::Query q(db);
    q.setSql(QString::fromUtf8(kSqlEntrada));
    q.setParam(QStringLiteral("PLACA"), placa);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), entrada);
    // ID_PESAGEM excludes this weighing from the in-use test, so saving again a weighing that
    // already holds the entry still passes.
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    return !q.isEmpty();
}

void excluiItensPesagem(data::Connection& db, const QVariant& idPesagem)
{
    data::Query q(db);
    q.setSql(QStringLiteral("DELETE FROM VALMO_PEC.PESAGEM_ITEM WHERE ID_PESAGEM = CAST(:ID_PESAGEM AS numeric)"));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    // Deleting no rows is not an error; the caller's transaction decides whether the deletion
    // stays.
    q.exec();
}

std::optional<QString> recusaCancelamento(data::Connection& db, const QVariant& idPesagem)
{
    // Opens one query with ID_PESAGEM bound, and a non-empty result means that downstream record
    // uses the weighing. Each query keeps its own object so its row can still be read for the
    // message.
    auto consulta = [&](const QStringList& sql, data::Query& q) {
        q.setLines(sql);
        q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
        q.open();
        return !q.isEmpty();
    };
    data::Query romaneio(db);
    // The first use found decides, in the order load list, goods receipt, outgoing invoice; once
    // one is found the later queries are not run.
    if (consulta(consultas::qRomaneio(), romaneio))
        return QCoreApplication::translate("regras", "Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio %1!")
            .arg(romaneio.value(QStringLiteral("ROMANEIO")).toString());
    data::Query recepcao(db);
    if (consulta(consultas::qRecepcaoProduto(), recepcao))
        return QCoreApplication::translate("regras",
                                           "Não foi possível cancelar a Pesagem porque ela já está vinculada a Recepção de Produtos %1!")
            .arg(numero(recepcao.value(QStringLiteral("ID_RECEPCAO_PRODUTO"))));
    data::Query nota(db);
    if (consulta(consultas::qNotaSaida(), nota))
        return QCoreApplication::translate("regras", "Não foi possível cancelar a Pesagem porque ela já está vinculada a Nota de Saída %1, de %2!")
            .arg(numero(nota.value(QStringLiteral("NOTA_SAIDA"))),
                 nota.value(QStringLiteral("DATA_EMISSAO")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    return std::nullopt;
}

void cancelaPesagem(data::Connection& db, const QVariant& idPesagem, const QVariant& versao)
{
    data::Query q(db);
    // the database checks the version, the company, the switch and what uses the weighing again,
    // and stamps the login and its own time
    q.setSql(QStringLiteral("SELECT /*PRG# 3284*/ pkg_pesagem.cancela_pesagem(CAST(:ID_PESAGEM AS numeric), CAST(:VERSAO AS bigint))"));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.setParam(QStringLiteral("VERSAO"), versao);
    try {
        q.exec();
    } catch (const data::DbError& e) {
        // A rule conflict is replaced by a DbError carrying the stale-list message; every other
        // database error is rethrown unchanged.
        if (e.isRuleConflict())
            throw data::DbError(QString(), QCoreApplication::translate(
                                               "regras", "A Pesagem foi alterada ou cancelada em outra estação depois de listada. "
                                                         "Consulte os dados novamente."));
        throw;
    }
}

} // namespace regras
