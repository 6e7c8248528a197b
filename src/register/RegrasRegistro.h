#pragma once

#include "platform/data/Connection.h"

#include <QString>
#include <QVariant>

// The record rules of a weighing that ask the database: the open weighing of a truck, the
// shipped orders and the invoice of its load lists, the gate entry, the load-list divergence and
// the items removed with a weighing. Each runs on the session it is given, inside whatever
// transaction is open there (a save's checks and writes belong to the save). The register's
// handlers show the messages and stop the post; nothing here talks to the user.
namespace regras {

// The open-weighing check: another weighing of the plate as stored (no blank removed), other
// than idPesagem, with a weight still missing, created in the last 15 days of server time and not
// cancelled (the NULL flag of older rows counts as not cancelled).
inline constexpr const char* kSqlPesagemAberta =
    "SELECT P.ID_PESAGEM, P.PLACA, P.DATA_CRIACAO"
    "  FROM VALMO_PEC.PESAGEM P"
    " WHERE (COALESCE(P.PESO_BRUTO, 0) = 0 OR COALESCE(P.TARA, 0) = 0)"
    "   AND P.DATA_CRIACAO >= (LOCALTIMESTAMP(0) - INTERVAL '15 days')"
    "   AND P.PLACA = :PLACA"
    "   AND P.ID_PESAGEM <> CAST(:ID_PESAGEM AS numeric)"
    "   AND COALESCE(P.CANCELADO, 0) = 0";
bool existePesagemAberta(data::Connection& db, const QString& placa, const QVariant& idPesagem);

// The orders of the weighing's load lists and of their child lists, an unshipped one first.
struct PedidosExpedidos {
    enum class Situacao { Expedidos, SemRomaneio, NaoExpedido };
    Situacao situacao = Situacao::Expedidos;
    QVariant pedido;   // the first unshipped order (NaoExpedido)
};
PedidosExpedidos pedidosExpedidos(data::Connection& db, const QVariant& idPesagem);

// An order of the weighing's load lists (or their child lists) is invoiced.
bool romaneioFaturado(data::Connection& db, const QVariant& idPesagem);

// The gate entry: open (the truck has not left), of the plate (blanks ignored) and company, and
// used by no other weighing.
bool entradaVeiculoValida(data::Connection& db, const QString& placa, const QVariant& codigoEmpresa,
                          const QVariant& entrada, const QVariant& idPesagem);

// Writes the divergence into every load list of the weighing and clears their release.
void atualizaDiferencaPesoRomaneio(data::Connection& db, const QVariant& idPesagem, double diferenca);

// Deletes the weighing's items (before the weighing itself, in the same transaction).
void excluiItensPesagem(data::Connection& db, const QVariant& idPesagem);

} // namespace regras
