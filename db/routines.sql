-- ERP server routines that the weighing module calls.
-- Packages map to schemas of their own: VALMO.PKG_VALMO.GET_EMPRESA is pkg_valmo.get_empresa().
-- Functions without arguments need their parentheses in PostgreSQL.

SET client_min_messages = warning;

------------------------------------------------------------------------------------------------
-- pkg_valmo: session company and rights switches
------------------------------------------------------------------------------------------------

-- The current company is a setting of the database session (valmo.empresa), like an Oracle
-- package variable: each session has its own. Unlike a package variable it follows the
-- transaction: set inside a transaction that rolls back, it reverts.
CREATE OR REPLACE FUNCTION pkg_valmo.set_empresa(p_empresa numeric) RETURNS void
    LANGUAGE sql AS $$
    SELECT set_config('valmo.empresa', coalesce(p_empresa::text, ''), false);
$$;

-- NULL while no company was set in this session.
CREATE OR REPLACE FUNCTION pkg_valmo.get_empresa() RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('valmo.empresa', true), '')::numeric;
$$;

-- 1 when the session's user may not insert / update / delete records; a missing row or NULL reads 0.
CREATE OR REPLACE FUNCTION pkg_valmo.get_no_insert() RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT no_insert FROM valmo.permissao_usuario WHERE usuario = current_user), 0);
$$;

CREATE OR REPLACE FUNCTION pkg_valmo.get_no_update() RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT no_update FROM valmo.permissao_usuario WHERE usuario = current_user), 0);
$$;

CREATE OR REPLACE FUNCTION pkg_valmo.get_no_delete() RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT no_delete FROM valmo.permissao_usuario WHERE usuario = current_user), 0);
$$;

------------------------------------------------------------------------------------------------
-- valmo: session formats, company permission
------------------------------------------------------------------------------------------------

-- Session formats: dates are read day-month-year when typed as text and always written in ISO
-- (the module's data layer reads ISO date-times).
CREATE OR REPLACE FUNCTION valmo.set_nls_parameters() RETURNS void
    LANGUAGE sql AS $$
    SELECT set_config('datestyle', 'ISO, DMY', false);
$$;

-- 1 when the session's user may work with the company, else 0.
CREATE OR REPLACE FUNCTION valmo.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM valmo.usuario_empresa
                              WHERE usuario = current_user AND codigo_empresa = p_codigo_empresa)
                THEN 1 ELSE 0 END;
$$;

-- The outgoing mail account of a company, password included, for the divergence release e-mail.
-- Operators may not read valmo_fis.empresa.senha_faturamento (grants.sql): this is the only way
-- to it, and it answers only for the session's current company when the session's login may
-- work with that company; otherwise no row. It runs as valmo_mail_owner, which may read just
-- this table and the company permissions.
CREATE OR REPLACE FUNCTION valmo.conta_email_empresa(p_codigo_empresa numeric)
    RETURNS TABLE (codigo_empresa numeric, host_pop varchar, porta_pop numeric, email varchar, senha varchar,
                   host_smtp varchar, porta_smtp numeric, possui_conexao_segura_ssl numeric,
                   utiliza_autenticacao_servidor numeric, gravar_senha_autenticacao numeric)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT e.codigo_empresa, e.smtp, e.pop3, e.mail_faturamento_saida, e.senha_faturamento,
           e.smtp, e.porta, e.possui_conexao_segura_ssl, e.utiliza_autenticacao_servidor, e.gravar_senha_autenticacao
      FROM valmo_fis.empresa e
     WHERE e.codigo_empresa = p_codigo_empresa
       AND EXISTS (SELECT 1 FROM valmo.usuario_empresa u
                    WHERE u.usuario = session_user AND u.codigo_empresa = e.codigo_empresa);
$$;

------------------------------------------------------------------------------------------------
-- pkg_pesagem: vehicle status and loaded weight of a weighing
------------------------------------------------------------------------------------------------

-- Load lists of a weighing: its masters (ID_PESAGEM set, no master) and their children.
CREATE OR REPLACE FUNCTION pkg_pesagem.romaneios(p_id_pesagem numeric) RETURNS SETOF valmo_ven.romaneio
    LANGUAGE sql STABLE AS $$
    SELECT r.* FROM valmo_ven.romaneio r
     WHERE r.id_pesagem = p_id_pesagem AND r.sequencial_romaneio_mestre IS NULL
    UNION ALL
    SELECT rm.* FROM valmo_ven.romaneio r
      JOIN valmo_ven.romaneio rm ON rm.sequencial_romaneio_mestre = r.sequencial_romaneio
     WHERE r.id_pesagem = p_id_pesagem AND r.sequencial_romaneio_mestre IS NULL;
$$;

-- Status of the truck of a weighing, as one letter:
--   'A' waiting for weighing: no tare captured yet (tare NULL or 0);
--   'L' released for loading: tare captured and no order of its load lists shipped yet
--       (also when the truck has no load list yet);
--   'E' loading: some orders shipped, others not;
--   'C' loading finished: every order of its load lists shipped (and at least one order exists).
-- Orders count as shipped when EXPEDIDO = 1; load lists are the masters of the weighing and
-- their child lists.
CREATE OR REPLACE FUNCTION pkg_pesagem.status_veiculo(p_id_pesagem numeric, p_tara numeric) RETURNS varchar
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_total     integer;
    v_expedidos integer;
BEGIN
    IF coalesce(p_tara, 0) = 0 THEN
        RETURN 'A';
    END IF;
    SELECT count(*), count(*) FILTER (WHERE coalesce(pd.expedido, 0) = 1)
      INTO v_total, v_expedidos
      FROM pkg_pesagem.romaneios(p_id_pesagem) r
      JOIN valmo_ven.pedido pd ON pd.sequencial_romaneio = r.sequencial_romaneio;
    IF v_expedidos = 0 THEN
        RETURN 'L';
    ELSIF v_expedidos < v_total THEN
        RETURN 'E';
    END IF;
    RETURN 'C';
END $$;

-- Weight loaded according to the weighing's load lists (kg): the shipped gross weight of the
-- shipped items of shipped orders, plus each list's hooks and pallets at the company's average
-- hook and pallet weights. 0 when nothing was shipped.
CREATE OR REPLACE FUNCTION pkg_pesagem.peso_romaneio(p_id_pesagem numeric) RETURNS numeric
    LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(ex.peso
                        + coalesce(r.quantidade_gancho, 0) * coalesce(pa.peso_medio_gancho, 0)
                        + coalesce(r.quantidade_pallet, 0) * coalesce(pa.peso_medio_pallet, 0)), 0)
      FROM pkg_pesagem.romaneios(p_id_pesagem) r
      -- lists without any shipped item of a shipped order carry no weight, hooks nor pallets
      JOIN LATERAL (SELECT sum(coalesce(ip.quantidade_peso_bruto, 0)) AS peso
                      FROM valmo_ven.pedido pd
                      JOIN valmo_ven.item_pedido ip ON ip.sequencial_pedido = pd.sequencial_pedido
                     WHERE pd.sequencial_romaneio = r.sequencial_romaneio
                       AND pd.expedido = 1 AND ip.expedido = 1
                    HAVING count(*) > 0) ex ON true
      LEFT JOIN valmo_ven.parametros pa ON pa.codigo_empresa = r.codigo_empresa;
$$;

------------------------------------------------------------------------------------------------
-- valmo_ven: load-list numbers of a weighing
------------------------------------------------------------------------------------------------

-- The numbers of the weighing's load lists in ascending order, joined by ", "; NULL when none.
CREATE OR REPLACE FUNCTION valmo_ven.concatena_romaneio(p_id_pesagem numeric) RETURNS varchar
    LANGUAGE sql STABLE AS $$
    SELECT string_agg(sequencial_romaneio::text, ', ' ORDER BY sequencial_romaneio)
      FROM valmo_ven.romaneio WHERE id_pesagem = p_id_pesagem;
$$;

------------------------------------------------------------------------------------------------
-- pkg_erro: the text shown to the user for an error
------------------------------------------------------------------------------------------------

-- Takes the error's own text and returns a friendly Portuguese text for the common failures; any
-- other error keeps its own text (NULL stays NULL).
-- The error window passes the text as the data layer writes it: "SQLSTATE: message", then the
-- detail and hint lines, which may quote any value of the row ("Key (id_pesagem)=(123505)"). So:
-- - an SQLSTATE is read only as the first field of the text, and when it is one of those below
--   it alone decides;
-- - otherwise an ORA code of the message line (a text relayed from Oracle) decides, counted only
--   as a whole token ("ORA-00001", not "ORA-000012" nor "XORA-00001");
-- - a text without an SQLSTATE (libpq's own messages) is judged by the words of its first line.
-- A violation of a rule the register checks too gets that check's own message; a refusal of the
-- database's own rules (SQLSTATE BL000, regras.sql) shows its message line as it stands.
CREATE OR REPLACE FUNCTION pkg_erro.mensagem_erro(p_erro text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    e          text := coalesce(p_erro, '');
    estado     text := substring(e FROM '^([0-9A-Z]{5}): ');
    -- the message line: the first line, without the SQLSTATE field
    mensagem   text := split_part(CASE WHEN estado IS NULL THEN e ELSE substr(e, 8) END, E'\n', 1);
    ora        text := substring(mensagem FROM '\m(ORA-[0-9]{5})\M');
    restricao  text := coalesce(substring(mensagem FROM '(?:constraint|restrição) "([^"]+)"'),
                                -- Oracle: "unique constraint (SCHEMA.NAME) violated"
                                lower(substring(mensagem FROM '\((?:[A-Za-z0-9_$#]+\.)?([A-Za-z0-9_$#]+)\) violated')));
    coluna     text := substring(mensagem FROM '(?:column|coluna) "([^"]+)"');
    sufixo     text := CASE WHEN restricao IS NOT NULL THEN ' (' || restricao || ')' ELSE '' END;
    classe     text;
BEGIN
    classe := CASE
        WHEN estado = 'BL000' THEN 'regra'
        WHEN estado = '23505' THEN 'duplicado'
        WHEN estado = '23503' THEN 'referencia'
        WHEN estado = '23502' THEN 'obrigatorio'
        WHEN estado = '23514' THEN 'valor'
        WHEN estado = '40P01' THEN 'deadlock'
        WHEN estado = '55P03' THEN 'bloqueio'
        WHEN estado LIKE '08%' OR estado IN ('57P01', '57P02', '57P03') THEN 'conexao'
        WHEN estado = '42501' THEN 'permissao'
        WHEN ora = 'ORA-00001' THEN 'duplicado'
        WHEN ora IN ('ORA-02291', 'ORA-02292') THEN 'referencia'
        WHEN ora IN ('ORA-01400', 'ORA-01407') THEN 'obrigatorio'
        WHEN ora = 'ORA-02290' THEN 'valor'
        WHEN ora = 'ORA-00060' THEN 'deadlock'
        WHEN ora = 'ORA-00054' THEN 'bloqueio'
        WHEN ora IN ('ORA-03113', 'ORA-03114', 'ORA-12541') THEN 'conexao'
        WHEN ora = 'ORA-01031' THEN 'permissao'
        WHEN estado IS NOT NULL THEN NULL
        WHEN mensagem ~* 'duplicate key|unique constraint' THEN 'duplicado'
        WHEN mensagem ~* 'foreign key' THEN 'referencia'
        WHEN mensagem ~* 'not-null constraint|null value in column' THEN 'obrigatorio'
        WHEN mensagem ~* 'check constraint' THEN 'valor'
        WHEN mensagem ~* 'deadlock' THEN 'deadlock'
        WHEN mensagem ~* 'could not obtain lock|lock timeout|lock not available' THEN 'bloqueio'
        WHEN mensagem ~* 'server closed the connection|no connection to the server|connection to server|terminating connection|could not connect' THEN 'conexao'
        WHEN mensagem ~* 'permission denied|insufficient privilege' THEN 'permissao'
    END;

    IF classe = 'regra' THEN
        -- a rule of the database (regras.sql) refused: its message is the operator's text
        RETURN mensagem;
    ELSIF classe = 'duplicado' THEN
        IF restricao = 'pesagem_controle_veiculo' THEN
            -- the gate entry is already linked to another weighing (the register's entry check)
            RETURN 'Controle de Veículo não cadastrado no Sistema!';
        END IF;
        RETURN 'Registro duplicado: já existe um registro com esta chave' || sufixo || '.';
    ELSIF classe = 'referencia' THEN
        IF ora = 'ORA-02292' OR mensagem ~* '^(update or delete on table|atualização ou exclusão em tabela)' THEN
            RETURN 'O registro não pode ser excluído ou alterado porque outros registros dependem dele' || sufixo || '.';
        END IF;
        RETURN 'O registro faz referência a um cadastro que não existe' || sufixo || '.';
    ELSIF classe = 'obrigatorio' THEN
        RETURN 'Campo obrigatório não informado' || CASE WHEN coluna IS NOT NULL THEN ': ' || upper(coluna) ELSE '' END || '.';
    ELSIF classe = 'valor' THEN
        RETURN 'Valor não permitido para o campo' || sufixo || '.';
    ELSIF classe = 'deadlock' THEN
        RETURN 'Conflito de bloqueio com outra estação (deadlock). A operação foi desfeita; tente novamente.';
    ELSIF classe = 'bloqueio' THEN
        RETURN 'O registro está bloqueado por outro usuário. Aguarde alguns instantes e tente novamente.';
    ELSIF classe = 'conexao' THEN
        RETURN 'A conexão com o banco de dados foi perdida. Verifique a rede e entre novamente no sistema.';
    ELSIF classe = 'permissao' THEN
        RETURN 'Usuário sem permissão para esta operação. Procure o administrador do sistema.';
    END IF;
    RETURN p_erro;
END $$;

------------------------------------------------------------------------------------------------
-- pkg_inconsistencia_contabil: inconsistencies of a failed accounting posting
------------------------------------------------------------------------------------------------

-- Used by the accounting posting (outside this module) to note an inconsistency for this session.
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.registra_inconsistencia(
        p_codigo_empresa numeric, p_chave numeric, p_especie varchar, p_documento varchar, p_descricao_erro text)
    RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    INSERT INTO valmo_fis.inconsistencia_contabil_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (p_codigo_empresa, localtimestamp(0), p_chave, p_especie, p_documento, p_descricao_erro);
$$;

-- Ends a failed posting: raises the error the module recognises ("CTB_ONLINE" in the message)
-- and carries this session's pending inconsistencies in the error's detail, as a JSON array after
-- the marker "CTB_ONLINE_INCONSISTENCIAS=". PostgreSQL has no autonomous transaction: the pending
-- rows are written inside the posting's transaction, which this error rolls back, so the detail
-- is what survives the rollback and reaches the client that recorded nothing else.
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.falha_contabilizacao(p_mensagem text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_itens json;
BEGIN
    SELECT coalesce(json_agg(json_build_object('codigo_empresa', codigo_empresa, 'data', data, 'chave', chave,
                                               'especie', especie, 'documento', documento,
                                               'descricao_erro', descricao_erro) ORDER BY data, especie), '[]'::json)
      INTO v_itens
      FROM valmo_fis.inconsistencia_contabil_pendente
     WHERE sessao = valmo.chave_sessao();
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'CTB_ONLINE: ' || coalesce(p_mensagem, ''),
                          DETAIL = 'CTB_ONLINE_INCONSISTENCIAS=' || v_itens::text;
END $$;

-- Records a failed posting's inconsistencies in valmo_fis.inconsistencia_contabilizacao (this
-- session's rows): those carried by the error's detail when it is given (the text after
-- "CTB_ONLINE_INCONSISTENCIAS=", see falha_contabilizacao), otherwise this session's pending
-- rows (a posting that wrote them outside a transaction). A detail without the marker records
-- nothing; one with a malformed list is an error.
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia(p_detalhe text DEFAULT NULL) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_marca constant text := 'CTB_ONLINE_INCONSISTENCIAS=';
    v_pos integer;
BEGIN
    IF p_detalhe IS NULL THEN
        INSERT INTO valmo_fis.inconsistencia_contabilizacao_dados (codigo_empresa, data, chave, especie, documento, descricao_erro)
        SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
          FROM valmo_fis.inconsistencia_contabil_pendente
         WHERE sessao = valmo.chave_sessao();
        RETURN;
    END IF;
    v_pos := strpos(p_detalhe, v_marca);
    IF v_pos = 0 THEN
        RETURN;
    END IF;
    INSERT INTO valmo_fis.inconsistencia_contabilizacao_dados (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT i.codigo_empresa, i.data, i.chave, i.especie, i.documento, i.descricao_erro
      FROM json_to_recordset(substr(p_detalhe, v_pos + length(v_marca))::json)
           AS i(codigo_empresa numeric, data timestamp(0), chave numeric, especie varchar(30), documento varchar(60),
                descricao_erro text);
END $$;

-- Clears this session's pending inconsistencies.
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS void
    LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    DELETE FROM valmo_fis.inconsistencia_contabil_pendente WHERE sessao = valmo.chave_sessao();
$$;

-- pkg_pesagem.registra_captura and pkg_parametro_balanca_item.setar_porta_serial_balanca are in
-- regras.sql, with the rules they serve.
