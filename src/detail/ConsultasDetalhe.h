#pragma once

#include "platform/data/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The weighing detail window's reads of the database: the user's rights in the category, the
// category's flags, the company's country, the states of the plate combo, the vehicle of a plate
// and the gate entries. Each runs on the session it is given, every value bound as a parameter;
// nothing here writes, and nothing talks to the user (the window shows the messages). Database
// errors propagate as data::DbError. Users are compared with session_user, the operator who
// logged in, whatever role the host has set since.
namespace detalhe {

// Q_VERIFICA_PERMISAO_USUARIO: the session user's row of the category. Without a row, or with a
// NULL flag, the rights are 0.
struct Permissoes {
    bool encontrada = false;
    int alterarPeso = 0;   // PERMITE_ALTERAR_PESO_BALANCAO
    int conferir = 0;      // PERMITE_CONFERIR_PESAGEM
};
Permissoes permissoesUsuario(data::Connection& db, const QVariant& idCategoria);

// permiteEstornarPeso: PERMITE_ESTORNAR_PESO_BALANCAO is 1 for the category and the user recorded
// on the weighing; false without a row.
bool permiteEstornarPeso(data::Connection& db, const QVariant& idCategoria, const QString& usuario);

// The category's flags that shape the window; all 0 for an unknown category or NULL flags.
struct FlagsCategoria {
    int graos = 0;               // informa_classificacao_graos
    int docControle = 0;         // informa_doc_controle
    int confereFaturamento = 0;  // confere_faturamento
    int conferirBruto = 0;       // conferir_peso_bruto
    int conferirTara = 0;        // conferir_tara
};
FlagsCategoria flagsCategoria(data::Connection& db, const QVariant& idCategoria);

// The company's country code (codigo_pais, 55 = Brazil); Null when the company or its country is
// unknown.
QVariant codigoPais(data::Connection& db, const QVariant& codigoEmpresa);

// Q_UF: one column UF, an empty first row (NULL) and then the state codes of valmo_mat.estado
// but '.', in order.
QStringList sqlUf();

// The plate lookup (DBEdit1Exit): the fleet register's vehicles of the plate (blanks removed,
// upper case; of the state uf when uf is not empty), the highest code first, then the latest
// weighing of the plate, which counts as active. The first active row supplies the data; a
// plate of an inactive vehicle with an earlier weighing thus takes the weighing's. encontrado:
// any row at all; ativo: an active one was found (the fields are empty otherwise).
struct Veiculo {
    bool encontrado = false;
    bool ativo = false;
    QVariant tara, marca, proprietario, motorista;   // TARA_KG, MARCA, PROPRIETARIO, NOME_MOTORISTA
};
Veiculo consultaPlaca(data::Connection& db, const QString& placa, const QString& uf);

// The gate entry's description (edtControleVeiculoExit): the driver, " - Data Entrada: " and the
// entry time as dd/mm/yyyy hh:mm:ss, of an entry the truck has not left and no other weighing
// uses (any weighing counts as other when idPesagem is Null: a weighing not stored yet);
// nullopt when there is none.
std::optional<QString> descricaoControle(data::Connection& db, const QVariant& entrada, const QVariant& idPesagem);

// The gate-entry search of btnControleVeiculoClick, for the search dialog: the open entries of
// the plate (:PLACA, blanks ignored) and company (:CODIGO_EMPRESA) that no other weighing than
// :ID_PESAGEM uses, oldest entry first; columns "Código", "Motorista", "Destino",
// "Data Chegada", "Data Entrada". Its values are these bound parameters, never literals; no
// comment in the text, so it may be joined into one line.
QStringList sqlPesquisaControle();

// Q_PesagemItem and Q_ValidaItem: the trips (items) of one weighing (:id_pesagem), newest first.
// Columns: the item's own (id_pesagem_item, id_pesagem, data_saida, peso_saida, usuario_saida,
// data_entrada, peso_entrada, usuario_entrada, usuario_justificativa, data_justificativa), the
// first 200 characters of its justificativa, diferenca = peso_saida - peso_entrada (NULL = 0)
// and divergente: 1 when an entry weight other than 0 leaves a difference above the maximum or
// below minus the minimum. The limits are the fleet type's when above 0, else the company's
// (0 without them). The fleet type comes from the active vehicle with the highest code for the
// weighing's plate (blanks and hyphens ignored), so each item is listed once.
QStringList sqlPesagemItem();

// updPesagemItem: insert, modify (by :OLD_ID_PESAGEM_ITEM) and delete of one item. The modify
// writes the justification only when it was changed, so a stored justification longer than the
// 200 characters the query lists is never cut by saving its item. Modify and delete touch the item
// only as it was read (VERSAO_LINHA): an item another station changed meanwhile is a conflict, never
// silently undone.
QStringList sqlPesagemItemInsert();
QStringList sqlPesagemItemModify();
QStringList sqlPesagemItemDelete();

} // namespace detalhe
