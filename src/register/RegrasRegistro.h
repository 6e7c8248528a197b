#pragma once

#include "platform/data/Connection.h"

#include <QString>
#include <QVariant>

#include <optional>

// The record rules of a weighing that ask the database: the open weighing of a truck, the
// shipped orders and the invoice of its load lists, the gate entry, the load-list divergence and
// the items removed with a weighing. Each runs on the session it is given, inside whatever
// transaction is open there (a save's checks and writes belong to the save). The register's
// handlers show the messages and stop the post; nothing here talks to the user.
namespace regras {

// The open-weighing check: another weighing of the plate, other than idPesagem, with a weight still
// missing, created in the last 15 days of server time and not cancelled (the NULL flag of older
// rows counts as not cancelled). Plates match as everywhere in the module, blanks and hyphens
// removed on both sides ("BRA2E19" is the truck of "BRA 2E19"; compared as stored, a plate typed
// without its state's blank opened a second weighing of the same truck), and without regard to
// case: the weighing table's trigger holds the same rule with the same expressions (the index
// pesagem_placa_aberta serves both).
inline constexpr const char* kSqlPesagemAberta =
    "SELECT P.ID_PESAGEM, P.PLACA, P.DATA_CRIACAO"
    "  FROM VALMO_PEC.PESAGEM P"
    " WHERE (COALESCE(P.PESO_BRUTO, 0) = 0 OR COALESCE(P.TARA, 0) = 0)"
    "   AND P.DATA_CRIACAO >= (LOCALTIMESTAMP(0) - INTERVAL '15 days')"
    "   AND UPPER(REPLACE(REPLACE(P.PLACA, ' ', ''), '-', '')) = UPPER(REPLACE(REPLACE(CAST(:PLACA AS varchar), ' ', ''), '-', ''))"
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

// Deletes the weighing's items (before the weighing itself, in the same transaction).
void excluiItensPesagem(data::Connection& db, const QVariant& idPesagem);

// What the checks before a post read from the row and from the window serving it.
struct DadosValidacao {
    QVariant idPesagem;               // "Número Pesagem"
    QVariant pesoBruto, tara;         // current "Peso Bruto (Kg)", "Tara (Kg)" (NULL allowed)
    QVariant pesoBrutoAntigo, taraAntiga;   // their old values (before this edit)
    bool justificativaEditavel = false;     // the serving detail window's edtJustificativa is editable
    QVariant justificativaTara;             // JUSTIFICATIVA_TARA
    bool informaClassificacaoGraos = false; // current category's INFORMA_CLASSIFICACAO_GRAOS = 1
    QVariant umidade, ardAvar, impureza, esverdeado;
    QVariant confereFaturamento;            // the row's CONFERE_FATURAMENTO
    QString placa;                          // "Placa"
    bool ufVisivel = false;                 // the serving detail window shows cmbUF
    QVariant obrigatorioEntradaVeiculo;     // Q_Parametros OBRIGATORIO_ENTRADA_VEICULO
    QVariant entradaVeiculo;                // SEQUENCIAL_CONTROLE_VEICULO
    QVariant codigoEmpresa;                 // CODIGO_EMPRESA
};

// The check that stopped a post (Nenhuma: the row may be posted).
enum class Falha { Nenhuma, FaturadaIncompleta, JustificativaTara, ClassificacaoGraos, PesosFaturados,
                   PesagemAberta, SemRomaneio, PedidoNaoExpedido, LiquidoNegativo, Placa,
                   EntradaObrigatoria, EntradaInvalida };
enum class TipoMensagem { Nenhuma, Erro, Informacao, Advertencia };   // icon of the box

struct ResultadoValidacao {
    Falha falha = Falha::Nenhuma;
    TipoMensagem tipo = TipoMensagem::Nenhuma;
    QString mensagem;   // translated text; empty for FaturadaIncompleta (silent stop)
    bool ok() const { return falha == Falha::Nenhuma; }
};

// The checks before a weighing row is posted, in this order; the first that fails decides and
// the later ones are not run (nor their queries):
//  1. invoiced with a weight missing: silent stop;
//  2. the tare justification asked for by the serving window is empty;
//  3. a grain category with a gross weight and a classification value missing;
//  4. invoiced and the gross or the tare differs from its old value;
//  5. billing-checked: another open weighing of the plate, then (with a gross weight) the load
//     lists missing or an order not shipped;
//  6. gross and tare both given and the net below zero;
//  7. the window shows the state selector and the plate's letters (1-3) or number (5-8) are blank;
//  8. the gate entry is mandatory and missing, or not an open entry of the plate and company
//     free for this weighing.
// NULL weights count as 0. Runs its queries on db (in the save's transaction, when open); a
// database error propagates. Writes nothing.
ResultadoValidacao validaPesagem(data::Connection& db, const DadosValidacao& d);

// "Atenção! A Pesagem não pode ser alterada, romaneio N já foi faturado.", N in the general number
// format (also the detail window's refusal of a capture on an invoiced weighing).
QString mensagemPesagemFaturada(const QVariant& idPesagem);

// Why a weighing cannot be cancelled: what downstream uses it, checked in this order (load list,
// goods receipt, outgoing invoice); the translated warning, or nothing when it may be cancelled.
std::optional<QString> recusaCancelamento(data::Connection& db, const QVariant& idPesagem);

// Cancels the weighing through pkg_pesagem.cancela_pesagem, which stamps the database user and
// the server's time and refuses what recusaCancelamento refuses, in the caller's transaction. Only a weighing unchanged since it was listed (versao, the row version of the
// list) and not cancelled yet: otherwise nothing is written and DbError says that another
// station changed or cancelled it.
void cancelaPesagem(data::Connection& db, const QVariant& idPesagem, const QVariant& versao);

} // namespace regras
