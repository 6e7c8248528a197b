-- The rules the database holds on its own, for any client (the module, psql, a spreadsheet's ODBC
-- link): the weighing module's windows check the same things first and say so in their own
-- words; these are the last line.
--
-- - Who released, justified, cancelled or closed is the login that did it (session_user),
--   stamped here, never a value the caller sends. A divergence release and a trip's
--   justification need the consent of a login with the release right, given on that login's own
--   connection (pkg_pesagem.consente_liberacao) and spent once.
-- - Every change of a weight writes the capture trail (valmo_pec.pesagem_captura) at commit,
--   with the source the module declared in the same transaction (pkg_pesagem.registra_captura),
--   or DIGITADO_FORA when nothing declared it; a typed weight needs the typing right.
-- - The company limit (valmo.usuario_empresa) and the NO_INSERT/NO_UPDATE/NO_DELETE switches
--   (valmo.permissao_usuario) hold for every write of the weighings and their trips.
-- - One open weighing per truck: the check and the write are serialised per plate.
-- - The scale port takes only a serial device name or host:port, from a technician, and every
--   change leaves a row in valmo_pcp.parametro_balanca_porta.
-- - The notice queue takes only the module's tare notices, through pkg_pesagem.enfileira_aviso_tara.
--
-- Times stamped here are the server's clock in the zone this file was loaded with (each routine
-- pins it: SET TimeZone FROM CURRENT), whatever zone the caller's session sets. A superuser is
-- not held by these rules (the owner of the database can switch triggers off anyway): demo and
-- test data are loaded that way.
--
-- Refusals carry the SQLSTATE BL000 and a message for the operator; pkg_erro.mensagem_erro
-- shows the message as it stands. The file is repeatable: loading it again replaces the routines
-- and triggers and keeps every row. The tables and the index it uses are made by the migration
-- db/migracoes/001_regras_do_banco.sql.

SET client_min_messages = warning;

------------------------------------------------------------------------------------------------
-- Who the session is
------------------------------------------------------------------------------------------------

-- The session's login is a superuser.
CREATE OR REPLACE FUNCTION valmo.sessao_superusuario() RETURNS boolean
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT coalesce((SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = session_user), false);
$$;

-- The session's login may work with the company.
CREATE OR REPLACE FUNCTION valmo.sessao_trabalha_empresa(p_codigo_empresa numeric) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT EXISTS (SELECT 1 FROM valmo.usuario_empresa u
                    WHERE u.usuario = session_user AND u.codigo_empresa = p_codigo_empresa);
$$;

-- The session's login has the switch set (1): 'I' insert, 'U' update, 'D' delete.
CREATE OR REPLACE FUNCTION valmo.sessao_bloqueada(p_operacao text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT coalesce((SELECT CASE p_operacao WHEN 'I' THEN p.no_insert WHEN 'U' THEN p.no_update ELSE p.no_delete END
                       FROM valmo.permissao_usuario p WHERE p.usuario = session_user), 0) = 1;
$$;

-- The session's login may type weights of the category.
CREATE OR REPLACE FUNCTION valmo.sessao_digita_peso(p_id_categoria numeric) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT coalesce((SELECT c.permite_alterar_peso_balancao FROM valmo_pec.categoria_pesagem_usuario c
                      WHERE c.id_categoria_pesagem = p_id_categoria AND c.usuario = session_user), 0) = 1;
$$;

-- A refusal of a rule: SQLSTATE BL000 and the operator's message.
CREATE OR REPLACE FUNCTION valmo.recusa(p_mensagem text) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'BL000', MESSAGE = p_mensagem;
END $$;

-- The refusal of a write on a weighing that is not as the caller read it (gone, changed or
-- cancelled at another station): its detail "conflito_versao" tells the module it is a conflict.
CREATE OR REPLACE FUNCTION valmo.recusa_conflito() RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'BL000', DETAIL = 'conflito_versao',
        MESSAGE = 'A Pesagem foi alterada ou cancelada em outra estação depois de listada. Consulte os dados novamente.';
END $$;

------------------------------------------------------------------------------------------------
-- The supervisor's consent
------------------------------------------------------------------------------------------------

-- The login holds the release right (valmo_rh.funcionario.libera_carregamento_divergente = 1),
-- the register's supervisor check.
CREATE OR REPLACE FUNCTION valmo_pec.libera_divergencia_permitida(p_usuario name) RETURNS boolean
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT EXISTS (SELECT 1 FROM valmo_rh.funcionario f
                    WHERE trim(f.username) = p_usuario AND f.libera_carregamento_divergente = 1);
$$;

-- Run on the supervisor's own connection (the login dialog's): a one-time consent of this login
-- when it holds the release right (valmo_rh.funcionario.libera_carregamento_divergente = 1),
-- NULL otherwise. Consents older than 30 minutes are dropped.
CREATE OR REPLACE FUNCTION pkg_pesagem.consente_liberacao() RETURNS uuid
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_token uuid;
BEGIN
    IF NOT valmo_pec.libera_divergencia_permitida(session_user) THEN
        RETURN NULL;
    END IF;
    DELETE FROM valmo_pec.consentimento_liberacao WHERE criado < statement_timestamp() - interval '30 minutes';
    v_token := gen_random_uuid();
    INSERT INTO valmo_pec.consentimento_liberacao (token, usuario, criado) VALUES (v_token, session_user, statement_timestamp());
    RETURN v_token;
END $$;

-- Presents a consent to this session: the next justified trip of this session spends it. Gives
-- the login that consented; refuses an unknown, expired or another session's consent.
CREATE OR REPLACE FUNCTION pkg_pesagem.apresenta_consentimento(p_token uuid) RETURNS name
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_usuario name;
BEGIN
    UPDATE valmo_pec.consentimento_liberacao c SET sessao = valmo.chave_sessao()
     WHERE c.token = p_token AND (c.sessao IS NULL OR c.sessao = valmo.chave_sessao())
       AND c.criado > statement_timestamp() - interval '10 minutes'
    RETURNING c.usuario INTO v_usuario;
    IF v_usuario IS NULL THEN
        PERFORM valmo.recusa('A liberação não foi confirmada por um usuário com permissão, ou a confirmação expirou. '
                             'Confirme o login do supervisor novamente.');
    END IF;
    RETURN v_usuario;
END $$;

-- Spends a consent: the given one, or (p_token NULL) one this session presented. Gives the
-- login that consented, when it still holds the release right; refuses otherwise.
CREATE OR REPLACE FUNCTION valmo_pec.gasta_consentimento(p_token uuid) RETURNS name
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_usuario name;
BEGIN
    DELETE FROM valmo_pec.consentimento_liberacao c
     WHERE c.token = (SELECT x.token FROM valmo_pec.consentimento_liberacao x
                       WHERE CASE WHEN p_token IS NULL THEN x.sessao = valmo.chave_sessao()
                                  ELSE x.token = p_token AND (x.sessao IS NULL OR x.sessao = valmo.chave_sessao()) END
                         AND x.criado > statement_timestamp() - interval '10 minutes'
                       ORDER BY x.criado LIMIT 1 FOR UPDATE)
    RETURNING c.usuario INTO v_usuario;
    IF v_usuario IS NULL OR NOT valmo_pec.libera_divergencia_permitida(v_usuario) THEN
        PERFORM valmo.recusa('A liberação não foi confirmada por um usuário com permissão, ou a confirmação expirou. '
                             'Confirme o login do supervisor novamente.');
    END IF;
    RETURN v_usuario;
END $$;

------------------------------------------------------------------------------------------------
-- The divergence release, the load difference and the cancellation
------------------------------------------------------------------------------------------------

-- The weighing as the caller read it (its row version), held until the commit; refuses a
-- weighing that is gone, changed since, or of a company the login may not work with.
CREATE OR REPLACE FUNCTION valmo_pec.pesagem_como_lida(p_id_pesagem numeric, p_versao bigint) RETURNS valmo_pec.pesagem
    LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r record;
BEGIN
    SELECT p AS linha, p.xmin::text::bigint AS versao INTO r FROM valmo_pec.pesagem p WHERE p.id_pesagem = p_id_pesagem FOR SHARE;
    IF NOT FOUND OR (p_versao IS NOT NULL AND r.versao <> p_versao) THEN
        PERFORM valmo.recusa_conflito();
    END IF;
    IF NOT valmo.sessao_trabalha_empresa((r.linha).codigo_empresa) THEN
        PERFORM valmo.recusa('Usuário sem permissão para a empresa desta pesagem.');
    END IF;
    RETURN r.linha;
END $$;

-- The release of a weighing's load-weight divergence: stamped on every load list of the
-- weighing with the consenting supervisor, the server's time and the justification, while the
-- weighing is as it was read (p_versao). Gives the number of lists stamped.
CREATE OR REPLACE FUNCTION pkg_pesagem.libera_divergencia(p_id_pesagem numeric, p_versao bigint, p_justificativa varchar,
                                                          p_consentimento uuid) RETURNS integer
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET TimeZone FROM CURRENT AS $$
DECLARE
    v_usuario name;
    v_n integer;
BEGIN
    PERFORM valmo_pec.pesagem_como_lida(p_id_pesagem, p_versao);
    IF length(trim(coalesce(p_justificativa, ''))) < 10 OR length(p_justificativa) > 1020 THEN
        PERFORM valmo.recusa('A justificativa da liberação deve ter de 10 a 1020 caracteres.');
    END IF;
    v_usuario := valmo_pec.gasta_consentimento(p_consentimento);
    UPDATE valmo_ven.romaneio r
       SET data_liberacao_peso = localtimestamp(0), usuario_liberacao_peso = v_usuario,
           justificativa_liberacao_peso = p_justificativa
     WHERE r.id_pesagem = p_id_pesagem;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    IF v_n = 0 THEN
        PERFORM valmo.recusa(format('Nenhum romaneio está vinculado à Pesagem %s.', trim_scale(p_id_pesagem)));
    END IF;
    RETURN v_n;
END $$;

-- The load difference a weighing's lists carry for a net weight: the net weight less the weight
-- the lists shipped (pkg_pesagem.peso_romaneio) when it falls outside the limits (the fleet
-- type's of a list's vehicle when both are above 0, else the company's sales parameters), 0
-- inside them and 0 while nothing was shipped. The weighing windows show the same figure
-- (captura::diferencaCarga).
CREATE OR REPLACE FUNCTION pkg_pesagem.diferenca_carga(p_id_pesagem numeric, p_liquido numeric) RETURNS numeric
    LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_maximo numeric;
    v_minimo numeric;
    v_diferenca numeric;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pkg_pesagem.romaneios(p_id_pesagem) r
                     JOIN valmo_ven.pedido pd ON pd.sequencial_romaneio = r.sequencial_romaneio AND pd.expedido = 1
                     JOIN valmo_ven.item_pedido ip ON ip.sequencial_pedido = pd.sequencial_pedido AND ip.expedido = 1) THEN
        RETURN 0;
    END IF;
    SELECT tp.peso_maximo_frota_balancao, tp.peso_minimo_frota_balancao INTO v_maximo, v_minimo
      FROM valmo_ven.romaneio r
      JOIN valmo_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo
      JOIN valmo_fro.tipo_frota tp ON tp.codigo_tipo = e.codigo_tipo
     WHERE r.id_pesagem = p_id_pesagem AND tp.peso_maximo_frota_balancao > 0 AND tp.peso_minimo_frota_balancao > 0
     ORDER BY r.sequencial_romaneio LIMIT 1;
    IF NOT FOUND THEN
        SELECT coalesce(pv.peso_maximo_balancao, 0), coalesce(pv.peso_minimo_balancao, 0) INTO v_maximo, v_minimo
          FROM valmo_pec.pesagem p JOIN valmo_ven.parametros pv ON pv.codigo_empresa = p.codigo_empresa
         WHERE p.id_pesagem = p_id_pesagem;
    END IF;
    v_diferenca := coalesce(p_liquido, 0) - pkg_pesagem.peso_romaneio(p_id_pesagem);
    IF v_diferenca > coalesce(v_maximo, 0) OR v_diferenca < -coalesce(v_minimo, 0) THEN
        RETURN round(v_diferenca, 3);
    END IF;
    RETURN 0;
END $$;

-- The load lists of a weighing take its load difference whenever its net weight is written
-- changed, whichever weight changed it (pkg_pesagem.diferenca_carga): a difference that changes
-- drops the lists' release, an unchanged one keeps it. Nobody writes the lists' difference
-- otherwise.
CREATE OR REPLACE FUNCTION valmo_pec.diferenca_romaneio() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_diferenca numeric;
BEGIN
    IF valmo.sessao_superusuario() THEN
        RETURN NULL;
    END IF;
    v_diferenca := pkg_pesagem.diferenca_carga(NEW.id_pesagem, NEW.peso_liquido);
    UPDATE valmo_ven.romaneio r
       SET diferenca_peso = v_diferenca, usuario_liberacao_peso = NULL, data_liberacao_peso = NULL,
           justificativa_liberacao_peso = NULL
     WHERE r.id_pesagem = NEW.id_pesagem AND r.diferenca_peso IS DISTINCT FROM v_diferenca;
    RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS pesagem_diferenca_romaneio ON valmo_pec.pesagem;
CREATE TRIGGER pesagem_diferenca_romaneio AFTER UPDATE OF peso_liquido ON valmo_pec.pesagem
    FOR EACH ROW WHEN (OLD.peso_liquido IS DISTINCT FROM NEW.peso_liquido)
    EXECUTE FUNCTION valmo_pec.diferenca_romaneio();

-- Cancels a closed weighing as it was read (p_versao), with the register's refusals: a load
-- list, a product receipt or an outgoing invoice that uses it.
CREATE OR REPLACE FUNCTION pkg_pesagem.cancela_pesagem(p_id_pesagem numeric, p_versao bigint) RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET TimeZone FROM CURRENT AS $$
DECLARE
    v valmo_pec.pesagem;
    v_texto text;
    v_nota record;
BEGIN
    v := valmo_pec.pesagem_como_lida(p_id_pesagem, p_versao);
    IF coalesce(v.cancelado, 0) = 1 THEN
        PERFORM valmo.recusa_conflito();
    END IF;
    IF valmo.sessao_bloqueada('U') THEN
        PERFORM valmo.recusa('Usuário sem permissão para alterar registros.');
    END IF;
    v_texto := valmo_ven.concatena_romaneio(p_id_pesagem);
    IF v_texto IS NOT NULL THEN
        PERFORM valmo.recusa(format('Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio %s!', v_texto));
    END IF;
    SELECT trim_scale(min(r.id_recepcao_produto))::text INTO v_texto FROM valmo_ven.recepcao_produto r WHERE r.id_pesagem = p_id_pesagem;
    IF v_texto IS NOT NULL THEN
        PERFORM valmo.recusa(format('Não foi possível cancelar a Pesagem porque ela já está vinculada a Recepção de Produtos %s!', v_texto));
    END IF;
    SELECT n.nota_saida, n.data_emissao INTO v_nota FROM valmo_mat.nota_saida n WHERE n.id_pesagem = p_id_pesagem
     ORDER BY n.nota_saida LIMIT 1;
    IF FOUND THEN
        PERFORM valmo.recusa(format('Não foi possível cancelar a Pesagem porque ela já está vinculada a Nota de Saída %s, de %s!',
                                    trim_scale(v_nota.nota_saida), to_char(v_nota.data_emissao, 'DD/MM/YYYY')));
    END IF;
    UPDATE valmo_pec.pesagem p
       SET cancelado = 1, usuario_cancelamento = session_user, data_cancelamento = localtimestamp(0)
     WHERE p.id_pesagem = p_id_pesagem;
END $$;

------------------------------------------------------------------------------------------------
-- The tare notice
------------------------------------------------------------------------------------------------

-- The sender of a notice of a process: the process's default sender, else an address of the
-- login's entity (user names compared trimmed); NULL when there is none. The register asks it
-- before a save (a notice without a sender stops the save) and the queue writes it.
CREATE OR REPLACE FUNCTION pkg_pesagem.remetente_notificacao(p_id_processo numeric, p_usuario text) RETURNS varchar
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT t.remetente FROM (
        SELECT 1 AS ordem, p.remetente_default AS remetente FROM valmo.processo_notificacao p
         WHERE p.id_processo_notificacao = p_id_processo
        UNION
        SELECT 2, em.email FROM valmo_rh.funcionario f JOIN valmo_ven.entidade_email em ON em.id_entidade = f.id_entidade
         WHERE trim(f.username) = trim(p_usuario)) t
     WHERE t.remetente IS NOT NULL ORDER BY t.ordem, t.remetente LIMIT 1;
$$;

-- Queues the tare divergence notice of a weighing: process 5, to the company's logistics
-- addresses, with the template's subject, from the process's sender (else the login's own
-- address), by this login, today. The caller gives only the message (the template filled in).
-- Gives the notice's number; refuses when the company has no template or no sender is found.
CREATE OR REPLACE FUNCTION pkg_pesagem.enfileira_aviso_tara(p_id_pesagem numeric, p_codigo_empresa numeric, p_mensagem text)
    RETURNS numeric
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET TimeZone FROM CURRENT AS $$
DECLARE
    v_empresa numeric;
    v_remetente varchar;
    v_destino varchar;
    v_assunto varchar;
    v_id numeric;
BEGIN
    -- the weighing's company; a weighing being saved in this transaction is not written yet
    SELECT p.codigo_empresa INTO v_empresa FROM valmo_pec.pesagem p WHERE p.id_pesagem = p_id_pesagem;
    v_empresa := coalesce(v_empresa, p_codigo_empresa);
    IF v_empresa IS NULL OR NOT valmo.sessao_trabalha_empresa(v_empresa) THEN
        PERFORM valmo.recusa('Usuário sem permissão para a empresa desta pesagem.');
    END IF;
    SELECT pv.email_dest_tara_logistica, a.assunto INTO v_destino, v_assunto
      FROM valmo_ven.parametros pv JOIN valmo.auto_texto a ON a.id_auto_texto = pv.id_auto_texto_tara_logistica
     WHERE pv.codigo_empresa = v_empresa;
    IF NOT FOUND THEN
        PERFORM valmo.recusa('A empresa da pesagem não tem modelo de aviso de divergência de tara.');
    END IF;
    v_remetente := pkg_pesagem.remetente_notificacao(5, session_user);
    IF v_remetente IS NULL THEN
        PERFORM valmo.recusa('Email do Remetente não configurado para envio das Divergências de Taras, verifique as configurações no "Notify"!');
    END IF;
    v_id := nextval('valmo.sq_notificacao');
    INSERT INTO valmo.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente,
                                   destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)
    VALUES (v_id, 5, date_trunc('day', localtimestamp(0)), session_user, 'E', v_remetente,
            v_destino, v_assunto, p_mensagem, 0, NULL, trim_scale(p_id_pesagem)::varchar, v_empresa);
    RETURN v_id;
END $$;

-- The queued notices of the companies the login may work with.
CREATE OR REPLACE VIEW valmo.notificacao_empresa WITH (security_barrier) AS
    SELECT n.* FROM valmo.notificacao n WHERE valmo.sessao_trabalha_empresa(n.codigo_empresa);

------------------------------------------------------------------------------------------------
-- The capture trail, written by the database
------------------------------------------------------------------------------------------------

-- Declares, inside a save's transaction, where a weight of the weighing (or of its trip) came
-- from. It writes no trail row: the commit writes one for each weight that really changed, with
-- the sources declared for it (valmo_pec.grava_trilha_pesagem). The weighing (and the trip)
-- must exist in the caller's transaction.
CREATE OR REPLACE FUNCTION pkg_pesagem.registra_captura(
        p_id_pesagem numeric, p_id_pesagem_item numeric, p_peso varchar, p_valor numeric, p_origem varchar,
        p_estavel smallint, p_estacao varchar)
    RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM valmo_pec.pesagem WHERE id_pesagem = p_id_pesagem) THEN
        RAISE EXCEPTION 'Pesagem % não existe.', p_id_pesagem;
    END IF;
    IF p_id_pesagem_item IS NOT NULL AND NOT EXISTS (SELECT 1 FROM valmo_pec.pesagem_item
                                                      WHERE id_pesagem_item = p_id_pesagem_item AND id_pesagem = p_id_pesagem) THEN
        RAISE EXCEPTION 'Item % da pesagem % não existe.', p_id_pesagem_item, p_id_pesagem;
    END IF;
    IF p_peso NOT IN ('BRUTO', 'BRUTO_PARCIAL', 'TARA', 'CONFERENCIA_BRUTO', 'CONFERENCIA_TARA', 'ITEM_SAIDA', 'ITEM_ENTRADA')
       OR p_origem NOT IN ('BALANCA', 'ARQUIVO', 'DIGITADO', 'FECHAMENTO_MANUAL', 'REABERTURA_MANUAL') THEN
        RAISE EXCEPTION 'Captura inválida: % %.', p_peso, p_origem;
    END IF;
    INSERT INTO valmo_pec.captura_declarada (transacao, id_pesagem, id_pesagem_item, peso, valor, origem, estavel, estacao)
    VALUES (pg_current_xact_id(), p_id_pesagem, p_id_pesagem_item, p_peso, p_valor, p_origem, p_estavel, left(p_estacao, 30));
END $$;

-- The trail of one row's weights at commit: for each weight whose value at commit differs from
-- the value before the transaction (and is not 0), the sources declared for it in order, and a
-- DIGITADO_FORA row when none of them gives the final value. A weight that ends typed (declared
-- typed, or not declared) needs the login's typing right in the weighing's category.
CREATE OR REPLACE FUNCTION valmo_pec.grava_trilha_pesagem() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET TimeZone FROM CURRENT AS $$
DECLARE
    v_item    boolean := TG_TABLE_NAME = 'pesagem_item';
    v_id      numeric := NEW.id_pesagem;
    v_id_item numeric := (to_jsonb(NEW) ->> 'id_pesagem_item')::numeric;
    v_atual   jsonb;
    v_antes   jsonb := CASE WHEN TG_OP = 'UPDATE' THEN to_jsonb(OLD) ELSE '{}'::jsonb END;
    v_categoria numeric;
    v_estacao varchar;
    v_final   numeric;
    v_inicial numeric;
    v_origem  varchar;
    c record;
    d record;
BEGIN
    IF valmo.sessao_superusuario() THEN
        RETURN NULL;
    END IF;
    INSERT INTO valmo_pec.trilha_escrita (transacao, id_pesagem, id_pesagem_item)
    VALUES (pg_current_xact_id(), v_id, coalesce(v_id_item, 0)) ON CONFLICT DO NOTHING;
    IF NOT FOUND THEN
        RETURN NULL;   -- an earlier event of this row in this transaction wrote its trail
    END IF;
    IF v_item THEN
        SELECT to_jsonb(i) INTO v_atual FROM valmo_pec.pesagem_item i WHERE i.id_pesagem_item = v_id_item;
    ELSE
        SELECT to_jsonb(p) INTO v_atual FROM valmo_pec.pesagem p WHERE p.id_pesagem = v_id;
    END IF;
    IF v_atual IS NULL THEN
        RETURN NULL;   -- deleted in the same transaction
    END IF;
    SELECT p.id_categoria_pesagem INTO v_categoria FROM valmo_pec.pesagem p WHERE p.id_pesagem = v_id;
    FOR c IN SELECT * FROM (VALUES ('peso_bruto', 'BRUTO', false), ('peso_bruto_parcial', 'BRUTO_PARCIAL', false),
                                   ('tara', 'TARA', false), ('peso_bruto_conferencia', 'CONFERENCIA_BRUTO', false),
                                   ('peso_tara_conferencia', 'CONFERENCIA_TARA', false),
                                   ('peso_saida', 'ITEM_SAIDA', true), ('peso_entrada', 'ITEM_ENTRADA', true)) AS w(coluna, peso, de_item)
              WHERE w.de_item = v_item LOOP
        v_final := coalesce((v_atual ->> c.coluna)::numeric, 0);
        v_inicial := coalesce((v_antes ->> c.coluna)::numeric, 0);
        IF v_final = v_inicial OR v_final = 0 THEN
            CONTINUE;
        END IF;
        v_origem := NULL;
        v_estacao := NULL;
        FOR d IN SELECT * FROM valmo_pec.captura_declarada x
                  WHERE x.transacao = pg_current_xact_id() AND x.id_pesagem = v_id
                    AND x.id_pesagem_item IS NOT DISTINCT FROM v_id_item AND x.peso = c.peso
                  ORDER BY x.ordem LOOP
            INSERT INTO valmo_pec.pesagem_captura (id_pesagem, id_pesagem_item, peso, valor, origem, estavel, estacao, usuario, momento)
            VALUES (v_id, v_id_item, c.peso, d.valor, d.origem, d.estavel, d.estacao, session_user, localtimestamp(0));
            v_estacao := d.estacao;
            IF d.valor = v_final THEN
                v_origem := d.origem;
            END IF;
        END LOOP;
        IF v_origem IS NULL THEN
            v_origem := 'DIGITADO_FORA';
            INSERT INTO valmo_pec.pesagem_captura (id_pesagem, id_pesagem_item, peso, valor, origem, estavel, estacao, usuario, momento)
            VALUES (v_id, v_id_item, c.peso, v_final, v_origem, NULL, v_estacao, session_user, localtimestamp(0));
        END IF;
        IF v_origem IN ('DIGITADO', 'DIGITADO_FORA') AND NOT valmo.sessao_digita_peso(v_categoria) THEN
            PERFORM valmo.recusa('Usuário sem permissão para digitar o peso nesta categoria de pesagem.');
        END IF;
    END LOOP;
    DELETE FROM valmo_pec.captura_declarada x
     WHERE x.transacao = pg_current_xact_id() AND x.id_pesagem = v_id AND x.id_pesagem_item IS NOT DISTINCT FROM v_id_item;
    RETURN NULL;
END $$;

DROP TRIGGER IF EXISTS pesagem_trilha ON valmo_pec.pesagem;
CREATE CONSTRAINT TRIGGER pesagem_trilha
    AFTER INSERT OR UPDATE OF peso_bruto, peso_bruto_parcial, tara, peso_bruto_conferencia, peso_tara_conferencia
    ON valmo_pec.pesagem DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION valmo_pec.grava_trilha_pesagem();
DROP TRIGGER IF EXISTS pesagem_item_trilha ON valmo_pec.pesagem_item;
CREATE CONSTRAINT TRIGGER pesagem_item_trilha
    AFTER INSERT OR UPDATE OF peso_saida, peso_entrada
    ON valmo_pec.pesagem_item DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION valmo_pec.grava_trilha_pesagem();

-- Transaction-scoped bookkeeping of the trail left by committed transactions: the rows of
-- transactions that are over go at the next declaration of any session.
CREATE OR REPLACE FUNCTION valmo_pec.limpa_trilha_encerrada() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    DELETE FROM valmo_pec.trilha_escrita t WHERE t.transacao <> pg_current_xact_id()
       AND pg_xact_status(t.transacao) IS DISTINCT FROM 'in progress';
    DELETE FROM valmo_pec.captura_declarada d WHERE d.transacao <> pg_current_xact_id()
       AND pg_xact_status(d.transacao) IS DISTINCT FROM 'in progress';
    RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS captura_declarada_limpa ON valmo_pec.captura_declarada;
CREATE TRIGGER captura_declarada_limpa BEFORE INSERT ON valmo_pec.captura_declarada
    FOR EACH STATEMENT EXECUTE FUNCTION valmo_pec.limpa_trilha_encerrada();

------------------------------------------------------------------------------------------------
-- Weighings and trips: switches, stamps, the open weighing per truck
------------------------------------------------------------------------------------------------

-- Before every write of a weighing or a trip by a login that is not a superuser: the NO_*
-- switches, and the stamps of the columns that say who did something.
CREATE OR REPLACE FUNCTION valmo_pec.regras_pesagem() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET TimeZone FROM CURRENT AS $$
DECLARE
    v_placa text;
    v_empresa numeric;
BEGIN
    IF valmo.sessao_superusuario() THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_OP = 'INSERT' AND valmo.sessao_bloqueada('I') THEN
        PERFORM valmo.recusa('Usuário sem permissão para incluir registros.');
    ELSIF TG_OP = 'UPDATE' AND valmo.sessao_bloqueada('U') THEN
        PERFORM valmo.recusa('Usuário sem permissão para alterar registros.');
    ELSIF TG_OP = 'DELETE' AND valmo.sessao_bloqueada('D') THEN
        PERFORM valmo.recusa('Usuário sem permissão para excluir registros.');
    END IF;
    -- the company limit: the weighing's company before and after the write (a trip's: its weighing's)
    FOR v_empresa IN
        SELECT CASE WHEN TG_TABLE_NAME = 'pesagem' THEN (to_jsonb(r) ->> 'codigo_empresa')::numeric
                    ELSE (SELECT p.codigo_empresa FROM valmo_pec.pesagem p
                           WHERE p.id_pesagem = (to_jsonb(r) ->> 'id_pesagem')::numeric) END
          FROM (SELECT OLD AS r WHERE TG_OP <> 'INSERT' UNION ALL SELECT NEW WHERE TG_OP <> 'DELETE') x(r)
    LOOP
        IF v_empresa IS NOT NULL AND NOT valmo.sessao_trabalha_empresa(v_empresa) THEN
            PERFORM valmo.recusa('Usuário sem permissão para a empresa desta pesagem.');
        END IF;
    END LOOP;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;

    IF TG_TABLE_NAME = 'pesagem_item' THEN
        -- a trip's justification: consented by a supervisor, stamped with this login and the time
        IF NEW.justificativa IS DISTINCT FROM (CASE WHEN TG_OP = 'UPDATE' THEN OLD.justificativa END) THEN
            IF NEW.justificativa IS NOT NULL THEN
                PERFORM valmo_pec.gasta_consentimento(NULL);
                NEW.usuario_justificativa := session_user;
                NEW.data_justificativa := localtimestamp(0);
            ELSE
                NEW.usuario_justificativa := NULL;
                NEW.data_justificativa := NULL;
            END IF;
        ELSIF TG_OP = 'UPDATE' THEN
            NEW.usuario_justificativa := OLD.usuario_justificativa;
            NEW.data_justificativa := OLD.data_justificativa;
        ELSE
            NEW.usuario_justificativa := NULL;
            NEW.data_justificativa := NULL;
        END IF;
        RETURN NEW;
    END IF;

    -- the loading-site closing: stamped with this login and the time; reopening clears both
    IF TG_OP = 'INSERT' OR NEW.data_encerramento_manual IS DISTINCT FROM OLD.data_encerramento_manual
       OR NEW.usuario_encerramento_manual IS DISTINCT FROM OLD.usuario_encerramento_manual THEN
        IF NEW.data_encerramento_manual IS NULL THEN
            NEW.usuario_encerramento_manual := NULL;
        ELSIF TG_OP = 'INSERT' OR OLD.data_encerramento_manual IS NULL THEN
            NEW.data_encerramento_manual := localtimestamp(0);
            NEW.usuario_encerramento_manual := session_user;
        ELSE
            NEW.data_encerramento_manual := OLD.data_encerramento_manual;
            NEW.usuario_encerramento_manual := OLD.usuario_encerramento_manual;
        END IF;
    END IF;

    -- one open weighing per truck in the categories that check it: the check below and the
    -- write wait for any other transaction writing the same plate
    IF coalesce(NEW.cancelado, 0) = 0 AND (coalesce(NEW.peso_bruto, 0) = 0 OR coalesce(NEW.tara, 0) = 0)
       AND (TG_OP = 'INSERT' OR NEW.placa IS DISTINCT FROM OLD.placa OR coalesce(OLD.cancelado, 0) <> 0
            OR (coalesce(OLD.peso_bruto, 0) <> 0 AND coalesce(OLD.tara, 0) <> 0))
       AND EXISTS (SELECT 1 FROM valmo_pec.categoria_pesagem c
                    WHERE c.id_categoria_pesagem = NEW.id_categoria_pesagem AND c.confere_faturamento = 1) THEN
        v_placa := replace(replace(upper(coalesce(NEW.placa, '')), ' ', ''), '-', '');
        PERFORM pg_advisory_xact_lock(hashtextextended('valmo_pec.pesagem aberta ' || v_placa, 0));
        IF EXISTS (SELECT 1 FROM valmo_pec.pesagem p
                    WHERE upper(replace(replace(p.placa, ' ', ''), '-', '')) = v_placa
                      AND coalesce(p.cancelado, 0) = 0 AND (coalesce(p.peso_bruto, 0) = 0 OR coalesce(p.tara, 0) = 0)
                      AND p.data_criacao >= localtimestamp(0) - interval '15 days'
                      AND p.id_pesagem <> NEW.id_pesagem) THEN
            PERFORM valmo.recusa('Operação não Permitida! Já existe uma pesagem aberta para este caminhão!');
        END IF;
    END IF;
    RETURN NEW;
END $$;

DROP TRIGGER IF EXISTS pesagem_regras ON valmo_pec.pesagem;
CREATE TRIGGER pesagem_regras BEFORE INSERT OR UPDATE OR DELETE ON valmo_pec.pesagem
    FOR EACH ROW EXECUTE FUNCTION valmo_pec.regras_pesagem();
DROP TRIGGER IF EXISTS pesagem_item_regras ON valmo_pec.pesagem_item;
CREATE TRIGGER pesagem_item_regras BEFORE INSERT OR UPDATE OR DELETE ON valmo_pec.pesagem_item
    FOR EACH ROW EXECUTE FUNCTION valmo_pec.regras_pesagem();

-- No row-level security on the weighings: numeric equality is not leakproof in PostgreSQL, so
-- behind a policy no lookup by number, company or category could use an index (every read of the
-- register and the windows would scan the table). The company limit holds on every write instead
-- (the trigger above); reading another company's weighings stays possible with a plain client.

------------------------------------------------------------------------------------------------
-- The scale port
------------------------------------------------------------------------------------------------

-- A port the module may open: a serial device name (COM3, ttyS0, ttyUSB0, /dev/ttyACM0,
-- /dev/serial/by-id/...) or host:port. NULL and empty clear it.
CREATE OR REPLACE FUNCTION valmo.porta_balanca_valida(p_porta varchar) RETURNS boolean
    LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT p_porta IS NULL OR p_porta = ''
        OR p_porta ~ '^COM[0-9]{1,4}$'
        OR p_porta ~ '^(/dev/)?tty(S|USB|ACM|AMA|XRUSB|mxc)[0-9]{1,4}$'
        OR p_porta ~ '^/dev/serial/by-(id|path)/[A-Za-z0-9._:+-]+$'
        OR p_porta ~ '^[A-Za-z0-9]([A-Za-z0-9.-]{0,252}[A-Za-z0-9])?:[0-9]{1,5}$';
$$;

-- Every change of a station's or an item's port, by any login but a superuser: a port of the
-- forms above, set by a technician (valmo_admin), and a row of the port log.
CREATE OR REPLACE FUNCTION valmo_pcp.regras_porta() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET TimeZone FROM CURRENT AS $$
DECLARE
    v_anterior varchar := CASE WHEN TG_OP = 'UPDATE' THEN OLD.porta END;
BEGIN
    IF NEW.porta IS NOT DISTINCT FROM v_anterior OR valmo.sessao_superusuario() THEN
        RETURN NEW;
    END IF;
    IF NOT pg_has_role(session_user, 'valmo_admin', 'MEMBER') THEN
        PERFORM valmo.recusa('Somente o técnico (valmo_admin) pode alterar a porta da balança.');
    END IF;
    IF NOT valmo.porta_balanca_valida(NEW.porta) THEN
        PERFORM valmo.recusa(format('Porta da balança inválida: %s. Use o nome de uma porta serial (COM3, ttyUSB0) ou host:porta.',
                                    NEW.porta));
    END IF;
    INSERT INTO valmo_pcp.parametro_balanca_porta (tabela, chave, porta_anterior, porta, usuario, momento)
    VALUES (TG_TABLE_NAME,
            CASE WHEN TG_TABLE_NAME = 'parametro_balanca' THEN (to_jsonb(NEW) ->> 'id_parametro_balanca')::numeric
                 ELSE (to_jsonb(NEW) ->> 'id_parametro_balanca_item')::numeric END,
            v_anterior, NEW.porta, session_user, localtimestamp(0));
    RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS parametro_balanca_porta ON valmo_pcp.parametro_balanca;
CREATE TRIGGER parametro_balanca_porta BEFORE INSERT OR UPDATE OF porta ON valmo_pcp.parametro_balanca
    FOR EACH ROW EXECUTE FUNCTION valmo_pcp.regras_porta();
DROP TRIGGER IF EXISTS parametro_balanca_item_porta ON valmo_pcp.parametro_balanca_item;
CREATE TRIGGER parametro_balanca_item_porta BEFORE INSERT OR UPDATE OF porta ON valmo_pcp.parametro_balanca_item
    FOR EACH ROW EXECUTE FUNCTION valmo_pcp.regras_porta();

-- Stores the port found by automatic detection in the scale parameter item (the technician's
-- right and the port's form are held by the trigger above).
CREATE OR REPLACE FUNCTION pkg_parametro_balanca_item.setar_porta_serial_balanca(
        p_id_parametro_balanca_item numeric, p_porta varchar)
    RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT pg_has_role(session_user, 'valmo_admin', 'MEMBER') AND NOT valmo.sessao_superusuario() THEN
        PERFORM valmo.recusa('Somente o técnico (valmo_admin) pode alterar a porta da balança.');
    END IF;
    UPDATE valmo_pcp.parametro_balanca_item SET porta = p_porta
     WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Item de parâmetro da balança % não encontrado.', p_id_parametro_balanca_item
            USING ERRCODE = 'no_data_found';
    END IF;
END $$;
