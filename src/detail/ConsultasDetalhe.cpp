/*
 * Runs the weighing detail window's read-only lookups on the connection it is given. Each lookup
 * function opens a data::Query, binds its values as named parameters, reads the first row (or
 * scans the rows, for the plate) and returns a struct, a QVariant or an optional that holds
 * defaults when nothing matches. The sql* functions run nothing: they return statement text as a
 * list of lines for another component to execute. The item select returns VERSAO_LINHA, and the
 * modify and delete texts test that same version. The gate-entry lookup and search splice in one
 * shared NOT EXISTS fragment, so both use the same rule for which entries are free.
 */
#include "detail/ConsultasDetalhe.h"

#include "platform/data/Query.h"

namespace detalhe {
namespace {

// The weighings that use a gate entry: only numbers other than 0 name one (0 and NULL mean
// none), which lets the lookup use the unique index of linked entries. A weighing not stored
// yet (ID_PESAGEM Null) is none of them, so every weighing of the entry counts as another.
const char* const kUsadaPorOutraPesagem =
    "NOT EXISTS (SELECT 1 FROM VALMO_PEC.PESAGEM P"
    " WHERE P.SEQUENCIAL_CONTROLE_VEICULO = C.SEQUENCIAL_CONTROLE_VEICULO"
    " AND P.SEQUENCIAL_CONTROLE_VEICULO <> 0"
    " AND P.ID_PESAGEM IS DISTINCT FROM CAST(:ID_PESAGEM AS numeric))";

} // namespace

// The row is matched against session_user, not a bound user, so the rights are those of this
// connection's login. With no row, encontrada stays false and both rights stay 0; toInt on a NULL
// flag also yields 0.
Permissoes permissoesUsuario(data::Connection& db, const QVariant& idCategoria)
{
    data::Query q(db);
    // The explicit CAST gives the bound id a numeric type on the server, whatever type the
    // QVariant carries.
    q.setSql(QStringLiteral(
        "SELECT PERMITE_ALTERAR_PESO_BALANCAO, PERMITE_CONFERIR_PESAGEM"
        "  FROM VALMO_PEC.CATEGORIA_PESAGEM_USUARIO"
        " WHERE ID_CATEGORIA_PESAGEM = CAST(:ID_CATEGORIA_PESAGEM AS numeric)"
        "   AND USUARIO = session_user"));
    q.setParam(QStringLiteral("ID_CATEGORIA_PESAGEM"), idCategoria);
    q.open();
    Permissoes p;
    // Only the current row is read. The query has no LIMIT, so if several rows matched, the first
    // one returned would supply the rights.
    if (!q.isEmpty()) {
        p.encontrada = true;
        p.alterarPeso = q.value(QStringLiteral("PERMITE_ALTERAR_PESO_BALANCAO")).toInt();
        p.conferir = q.value(QStringLiteral("PERMITE_CONFERIR_PESAGEM")).toInt();
    }
    return p;
}

// Unlike permissoesUsuario, the user is a bound parameter, so the rights of the user the caller
// names are checked, not those of the session.
bool permiteEstornarPeso(data::Connection& db, const QVariant& idCategoria, const QString& usuario)
{
    data::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT PERMITE_ESTORNAR_PESO_BALANCAO"
        "  FROM VALMO_PEC.CATEGORIA_PESAGEM_USUARIO"
        " WHERE ID_CATEGORIA_PESAGEM = CAST(:ID_CATEGORIA_PESAGEM AS numeric)"
        "   AND USUARIO = :USUARIO"));
    q.setParam(QStringLiteral("ID_CATEGORIA_PESAGEM"), idCategoria);
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.open();
    // Only a flag of exactly 1 grants the right. A missing row, NULL, 0 or any other number gives
    // false.
    return !q.isEmpty() && q.value(QStringLiteral("PERMITE_ESTORNAR_PESO_BALANCAO")).toInt() == 1;
}

// Reads the category's own row, not a user's row. An unknown category leaves all five flags 0, the
// same result as a category with every flag off.
FlagsCategoria flagsCategoria(data::Connection& db, const QVariant& idCategoria)
{
    data::Query q(db);
    q.setSql(QStringLiteral(
        "Select p.informa_classificacao_graos, p.informa_doc_controle, p.confere_faturamento,"
        "       p.conferir_peso_bruto, p.conferir_tara"
        "  from valmo_pec.categoria_pesagem p"
        " where p.id_categoria_pesagem = CAST(:id_categoria_pesagem AS numeric)"));
    q.setParam(QStringLiteral("id_categoria_pesagem"), idCategoria);
    q.open();
    FlagsCategoria f;
    if (!q.isEmpty()) {
        f.graos = q.value(QStringLiteral("informa_classificacao_graos")).toInt();
        f.docControle = q.value(QStringLiteral("informa_doc_controle")).toInt();
        f.confereFaturamento = q.value(QStringLiteral("confere_faturamento")).toInt();
        f.conferirBruto = q.value(QStringLiteral("conferir_peso_bruto")).toInt();
        f.conferirTara = q.value(QStringLiteral("conferir_tara")).toInt();
    }
    return f;
}

QVariant codigoPais(data::Connection& db, const QVariant& codigoEmpresa)
{
    data::Query q(db);
    q.setSql(QStringLiteral(
        "Select P.codigo_pais From valmo_fis.pais P, valmo_fis.empresa E"
        " Where E.id_pais = P.id_pais and E.codigo_empresa = CAST(:empresa AS numeric)"));
    q.setParam(QStringLiteral("empresa"), codigoEmpresa);
    q.open();
    // A company that is unknown, or whose id_pais matches no country, gives a null QVariant rather
    // than 0. Callers can therefore tell "unknown" apart from a real code.
    return q.isEmpty() ? QVariant() : q.value(QStringLiteral("codigo_pais"));
}

QStringList sqlUf()
{
    // The UNION ALL adds one NULL row, which NULLS FIRST keeps on top, so the combo gets an empty
    // choice ahead of the state codes.
    return {
        QStringLiteral("SELECT NULL AS UF"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT E.UF FROM VALMO_MAT.ESTADO E WHERE E.UF <> '.'"),
        QStringLiteral("ORDER BY UF NULLS FIRST"),
    };
}

// Rows come from two branches tagged ORIGEM: 0 for register vehicles and 1 for the plate's single
// latest weighing, which is forced to status 'A'. For example, register vehicles 12 (inactive) and
// 7 (active) give vehicle 7's data. If every register vehicle is inactive, the weighing row
// supplies the data. A plate never weighed turns the MAX subquery's NULL into 0, so the second
// branch looks for ID_PESAGEM 0 instead of comparing with NULL.
Veiculo consultaPlaca(data::Connection& db, const QString& placa, const QString& uf)
{
    data::Query q(db);
    // the register's vehicles of the plate (the highest code first, as the register's list picks
    // one), then the plate's latest weighing, which counts as an active vehicle
    q.setSql(QStringLiteral(
        "SELECT T.TARA_KG, T.MARCA, T.PROPRIETARIO, T.NOME_MOTORISTA, T.ATIVO_INATIVO FROM ("
        "SELECT 0 AS ORIGEM, E.CODIGO_EQUIPAMENTO, E.TARA_KG, M.DESCRICAO AS MARCA, PR.DESCRICAO AS PROPRIETARIO,"
        "       F.NOME AS NOME_MOTORISTA, E.ATIVO_INATIVO"
        "  FROM VALMO_FRO.EQUIPAMENTO E"
        "  LEFT JOIN VALMO_FRO.MARCA M ON M.CODIGO_MARCA = E.CODIGO_MARCA"
        "  LEFT JOIN VALMO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO"
        "  LEFT JOIN VALMO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = E.ID_ENTIDADE_MOTORISTA"
        " WHERE REPLACE(REPLACE(E.NUMERO_PLACA, ' ', ''), '-', '') = :NUMERO_PLACA"
        "   AND (CAST(:UF_PLACA AS varchar) IS NULL OR E.UF_PLACA = :UF_PLACA)"
        " UNION ALL "
        "SELECT 1, NULL, P.TARA, P.MARCA_CAMINHAO, P.TRANSPORTADORA, P.MOTORISTA, 'A'"
        "  FROM VALMO_PEC.PESAGEM P"
        " WHERE P.ID_PESAGEM = COALESCE((SELECT MAX(PP.ID_PESAGEM) FROM VALMO_PEC.PESAGEM PP"
        "                                 WHERE REPLACE(REPLACE(PP.PLACA, ' ', ''), '-', '') = :NUMERO_PLACA"
        "                                   AND (CAST(:UF_PLACA AS varchar) IS NULL OR PP.UF_PLACA = :UF_PLACA)), 0)"
        ") T ORDER BY T.ORIGEM, T.CODIGO_EQUIPAMENTO DESC"));
    // plates match with blanks and hyphens removed on both sides ("MSO-4821" in the fleet is the
    // weighing's "MSO 4821")
    q.setParam(QStringLiteral("NUMERO_PLACA"), QString(placa).remove(QLatin1Char(' ')).remove(QLatin1Char('-')).toUpper());
    // An empty uf is bound as NULL, which makes the CAST(...) IS NULL test skip the state filter
    // in both branches.
    q.setParam(QStringLiteral("UF_PLACA"), uf.isEmpty() ? QVariant() : QVariant(uf));
    q.open();
    Veiculo v;
    // encontrado is true even when only inactive register rows exist. In that case ativo stays
    // false and the four fields stay null QVariants.
    v.encontrado = !q.isEmpty();
    for (q.first(); !q.eof(); q.next()) {
        // Columns are read by position in the outer SELECT's order: 0 tara, 1 marca, 2
        // proprietario, 3 motorista, 4 status.
        if (q.value(4).toString() == QLatin1String("A")) {
            v.ativo = true;
            v.tara = q.value(0);
            v.marca = q.value(1);
            v.proprietario = q.value(2);
            v.motorista = q.value(3);
            break;
        }
    }
    return v;
}

std::optional<QString> descricaoControle(data::Connection& db, const QVariant& entrada, const QVariant& idPesagem)
{
    data::Query q(db);
    // The fragment is spliced in with arg, so its :ID_PESAGEM placeholder becomes a parameter of
    // this query and is bound below. CONCAT skips a NULL driver or date, so the text still
    // contains " - Data Entrada: ".
    q.setSql(QStringLiteral(
        "SELECT CONCAT(C.MOTORISTA, ' - Data Entrada: ', TO_CHAR(C.DATA_ENTRADA, 'DD/MM/YYYY HH24:MI:SS'))"
        "       AS DESCRICAO_CONTROLE"
        "  FROM VALMO_PEC.CONTROLE_VEICULO C"
        " WHERE C.DATA_SAIDA IS NULL"
        "   AND C.SEQUENCIAL_CONTROLE_VEICULO = CAST(:SEQUENCIAL_CONTROLE_VEICULO AS numeric)"
        "   AND %1").arg(QLatin1String(kUsadaPorOutraPesagem)));
    q.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), entrada);
    // Binding the edited weighing's id keeps that weighing from blocking its own gate entry.
    q.setParam(QStringLiteral("ID_PESAGEM"), idPesagem);
    q.open();
    // An unknown entry, an entry already left and an entry taken by another weighing all give
    // nullopt alike.
    if (q.isEmpty())
        return std::nullopt;
    return q.value(QStringLiteral("DESCRICAO_CONTROLE")).toString();
}

// Returns text only. The caller binds :PLACA, :CODIGO_EMPRESA and, through the shared fragment,
// :ID_PESAGEM. Only blanks are stripped from the plate here, while consultaPlaca also strips
// hyphens and upper-cases.
QStringList sqlPesquisaControle()
{
    return {
        QStringLiteral("select c.sequencial_controle_veiculo as \"Código\", c.motorista as \"Motorista\","),
        QStringLiteral("       c.destino as \"Destino\", c.data_chegada as \"Data Chegada\", c.data_entrada as \"Data Entrada\""),
        QStringLiteral("  from valmo_pec.controle_veiculo c"),
        QStringLiteral(" where replace(c.placa_veiculo, ' ', '') = replace(:PLACA, ' ', '')"),
        QStringLiteral("   and c.data_saida is null"),
        QStringLiteral("   and c.codigo_empresa = CAST(:CODIGO_EMPRESA AS numeric)"),
        QStringLiteral("   and ") + QLatin1String(kUsadaPorOutraPesagem),
        QStringLiteral(" order by c.data_entrada"),
    };
}

// The raw string is split at newlines, one list entry per statement line. For example, PESO_SAIDA
// 10000 and PESO_ENTRADA 9700 give DIFERENCA 300; with MAXIMO 200 that is DIVERGENTE 1. With
// MINIMO 150, a DIFERENCA of -200 is also flagged. A PESO_ENTRADA of 0 or NULL makes the first
// test false or NULL, so DIVERGENTE is 0. VERSAO_LINHA exposes the row's xmin to the modify and
// delete texts.
QStringList sqlPesagemItem()
{
    return QString::fromUtf8(R"SQL(SELECT PI.ID_PESAGEM_ITEM, PI.ID_PESAGEM, PI.DATA_SAIDA, PI.PESO_SAIDA, PI.USUARIO_SAIDA,
       PI.DATA_ENTRADA, PI.PESO_ENTRADA, PI.USUARIO_ENTRADA,
       SUBSTR(PI.JUSTIFICATIVA, 1, 200) AS JUSTIFICATIVA, PI.USUARIO_JUSTIFICATIVA, PI.DATA_JUSTIFICATIVA,
       PI.PESO_SAIDA - COALESCE(PI.PESO_ENTRADA, 0) AS DIFERENCA,
       CASE WHEN PI.PESO_ENTRADA <> 0
             AND (PI.PESO_SAIDA - COALESCE(PI.PESO_ENTRADA, 0) > L.MAXIMO
                  OR PI.PESO_SAIDA - COALESCE(PI.PESO_ENTRADA, 0) < -L.MINIMO)
            THEN 1 ELSE 0 END AS DIVERGENTE,
       PI.xmin::text::bigint AS VERSAO_LINHA
  FROM VALMO_PEC.PESAGEM_ITEM PI
  JOIN VALMO_PEC.PESAGEM P ON P.ID_PESAGEM = PI.ID_PESAGEM
  LEFT JOIN VALMO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = P.CODIGO_EMPRESA
  LEFT JOIN LATERAL (SELECT E.CODIGO_TIPO FROM VALMO_FRO.EQUIPAMENTO E
                      WHERE E.ATIVO_INATIVO = 'A'
                        AND REPLACE(REPLACE(E.NUMERO_PLACA, ' ', ''), '-', '') = REPLACE(REPLACE(P.PLACA, ' ', ''), '-', '')
                      ORDER BY E.CODIGO_EQUIPAMENTO DESC
                      LIMIT 1) E ON TRUE
  LEFT JOIN VALMO_FRO.TIPO_FROTA TP ON TP.CODIGO_TIPO = E.CODIGO_TIPO
 CROSS JOIN LATERAL (SELECT CASE WHEN COALESCE(TP.PESO_MAXIMO_FROTA_BALANCAO, 0) > 0 THEN TP.PESO_MAXIMO_FROTA_BALANCAO
                                 ELSE COALESCE(PA.PESO_MAXIMO_BALANCAO, 0) END AS MAXIMO,
                            CASE WHEN COALESCE(TP.PESO_MINIMO_FROTA_BALANCAO, 0) > 0 THEN TP.PESO_MINIMO_FROTA_BALANCAO
                                 ELSE COALESCE(PA.PESO_MINIMO_BALANCAO, 0) END AS MINIMO) L
 WHERE PI.ID_PESAGEM = CAST(:id_pesagem AS numeric)
 ORDER BY PI.ID_PESAGEM_ITEM DESC)SQL").split(QLatin1Char('\n'));
}

// RETURNING hands back the new row's xmin as VERSAO_LINHA, so the caller can keep the version that
// a later modify or delete compares against.
QStringList sqlPesagemItemInsert()
{
    return QString::fromUtf8(R"SQL(INSERT INTO VALMO_PEC.PESAGEM_ITEM
       (ID_PESAGEM_ITEM, ID_PESAGEM, DATA_SAIDA, PESO_SAIDA, USUARIO_SAIDA, DATA_ENTRADA, PESO_ENTRADA, USUARIO_ENTRADA,
        JUSTIFICATIVA, USUARIO_JUSTIFICATIVA, DATA_JUSTIFICATIVA)
VALUES (:ID_PESAGEM_ITEM, :ID_PESAGEM, :DATA_SAIDA, :PESO_SAIDA, :USUARIO_SAIDA, :DATA_ENTRADA, :PESO_ENTRADA, :USUARIO_ENTRADA,
        :JUSTIFICATIVA, :USUARIO_JUSTIFICATIVA, :DATA_JUSTIFICATIVA)
RETURNING xmin::text::bigint AS VERSAO_LINHA)SQL").split(QLatin1Char('\n'));
}

QStringList sqlPesagemItemModify()
{
    // The xmin test makes the update touch zero rows when the item was written after it was read.
    // In the justification CASE, a stored 350-character text read as 200 characters and left
    // unedited makes both parameters equal, so all 350 characters stay. Two NULLs also count as
    // unchanged.
    return QString::fromUtf8(R"SQL(UPDATE VALMO_PEC.PESAGEM_ITEM
   SET ID_PESAGEM_ITEM = :ID_PESAGEM_ITEM, ID_PESAGEM = :ID_PESAGEM, DATA_SAIDA = :DATA_SAIDA, PESO_SAIDA = :PESO_SAIDA,
       USUARIO_SAIDA = :USUARIO_SAIDA, DATA_ENTRADA = :DATA_ENTRADA, PESO_ENTRADA = :PESO_ENTRADA,
       USUARIO_ENTRADA = :USUARIO_ENTRADA,
       JUSTIFICATIVA = CASE WHEN CAST(:JUSTIFICATIVA AS text) IS NOT DISTINCT FROM CAST(:OLD_JUSTIFICATIVA AS text)
                            THEN JUSTIFICATIVA ELSE CAST(:JUSTIFICATIVA AS text) END,
       USUARIO_JUSTIFICATIVA = :USUARIO_JUSTIFICATIVA, DATA_JUSTIFICATIVA = :DATA_JUSTIFICATIVA
 WHERE ID_PESAGEM_ITEM = CAST(:OLD_ID_PESAGEM_ITEM AS numeric)
   AND xmin::text::bigint = CAST(:OLD_VERSAO_LINHA AS bigint)
RETURNING xmin::text::bigint AS VERSAO_LINHA)SQL").split(QLatin1Char('\n'));
}

QStringList sqlPesagemItemDelete()
{
    // Uses the same version test as the modify: an item changed since it was read is not deleted,
    // and the statement affects zero rows.
    return {QStringLiteral("DELETE FROM VALMO_PEC.PESAGEM_ITEM WHERE ID_PESAGEM_ITEM = CAST(:OLD_ID_PESAGEM_ITEM AS numeric)"),
            QStringLiteral("   AND xmin::text::bigint = CAST(:OLD_VERSAO_LINHA AS bigint)")};
}

} // namespace detalhe
