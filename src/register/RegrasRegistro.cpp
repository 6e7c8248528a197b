#include "register/RegrasRegistro.h"

#include "platform/data/Query.h"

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

} // namespace

bool existePesagemAberta(data::Connection& db, const QString& placa, const QVariant& idPesagem)
{
    data::Query q(db);
    q.setSql(QString::fromLatin1(kSqlPesagemAberta));
    q.setParam(QStringLiteral("PLACA"), placa);
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    return !q.isEmpty();
}

PedidosExpedidos pedidosExpedidos(data::Connection& db, const QVariant& idPesagem)
{
    data::Query q(db);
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
    q.setSql(QStringLiteral("SELECT 1 FROM (%1) T WHERE T.SITUACAO = 'F' LIMIT 1").arg(QLatin1String(kPedidos)));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    return !q.isEmpty();
}

bool entradaVeiculoValida(data::Connection& db, const QString& placa, const QVariant& codigoEmpresa,
                          const QVariant& entrada, const QVariant& idPesagem)
{
    data::Query q(db);
    q.setSql(QStringLiteral(
        "select c.sequencial_controle_veiculo \"Código\", c.motorista \"Motorista\", c.destino \"Destino\""
        "  from valmo_pec.controle_veiculo c"
        " where replace(c.placa_veiculo, ' ', '') = replace(:placa, ' ', '')"
        "   and c.data_saida IS NULL"
        "   and c.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)"
        "   and c.SEQUENCIAL_CONTROLE_VEICULO = CAST(:SEQUENCIAL_CONTROLE_VEICULO AS numeric)"
        "   and not exists (select 1 from valmo_pec.pesagem p"
        "                    where p.sequencial_controle_veiculo = c.sequencial_controle_veiculo"
        "                      and p.ID_PESAGEM <> CAST(:ID_PESAGEM AS numeric))"));
    q.setParam(QStringLiteral("placa"), placa);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), entrada);
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    return !q.isEmpty();
}

void atualizaDiferencaPesoRomaneio(data::Connection& db, const QVariant& idPesagem, double diferenca)
{
    data::Query q(db);
    q.setSql(QStringLiteral(
        "UPDATE VALMO_VEN.ROMANEIO SET DIFERENCA_PESO = :DIFERENCA_PESO, USUARIO_LIBERACAO_PESO = NULL,"
        "       DATA_LIBERACAO_PESO = NULL, JUSTIFICATIVA_LIBERACAO_PESO = NULL"
        " WHERE SEQUENCIAL_ROMANEIO IN (SELECT R.SEQUENCIAL_ROMANEIO FROM VALMO_VEN.ROMANEIO R"
        "                                WHERE R.ID_PESAGEM = CAST(:ID_PESAGEM AS numeric))"));
    q.setParam(QStringLiteral("DIFERENCA_PESO"), diferenca);
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.exec();
}

void excluiItensPesagem(data::Connection& db, const QVariant& idPesagem)
{
    data::Query q(db);
    q.setSql(QStringLiteral("DELETE FROM VALMO_PEC.PESAGEM_ITEM WHERE ID_PESAGEM = CAST(:ID_PESAGEM AS numeric)"));
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.exec();
}

} // namespace regras
