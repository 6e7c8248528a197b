-- Roles and rights. valmo_user holds exactly what the weighing module does; operators and
-- supervisors are LOGIN roles that are members of it. valmo_admin (technicians) may also
-- maintain the scale station tables; its grant also shows the port set-up in the windows.
-- Nobody but the owner may create objects: no DDL for operators.

SET client_min_messages = warning;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'valmo_user') THEN
        CREATE ROLE valmo_user NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'valmo_admin') THEN
        CREATE ROLE valmo_admin NOLOGIN;
    END IF;
    -- owners of the SECURITY DEFINER functions (see the end of this file)
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'valmo_session_owner') THEN
        CREATE ROLE valmo_session_owner NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'valmo_routine_owner') THEN
        CREATE ROLE valmo_routine_owner NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'valmo_mail_owner') THEN
        CREATE ROLE valmo_mail_owner NOLOGIN;
    END IF;
END $$;
GRANT valmo_user TO valmo_admin;


-- routines are run only by the module's roles
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA valmo, valmo_ven, pkg_valmo, pkg_pesagem, pkg_erro,
                                           pkg_inconsistencia_contabil, pkg_parametro_balanca_item FROM PUBLIC;

GRANT USAGE ON SCHEMA valmo, valmo_pec, valmo_ven, valmo_fro, valmo_fis, valmo_mat, valmo_rh, valmo_pcp,
                      pkg_valmo, pkg_pesagem, pkg_erro, pkg_inconsistencia_contabil, pkg_parametro_balanca_item
    TO valmo_user;

-- read everything the windows and checks read
GRANT SELECT ON ALL TABLES IN SCHEMA valmo, valmo_pec, valmo_ven, valmo_fro, valmo_fis, valmo_mat, valmo_rh, valmo_pcp
    TO valmo_user;
-- ... except the companies' mail passwords, read only through valmo.conta_email_empresa
REVOKE SELECT ON valmo_fis.empresa FROM valmo_user;
GRANT SELECT (codigo_empresa, razao_social, endereco, numero, bairro, cidade, uf, fone, logotipo, id_pais, smtp, pop3,
              porta, mail_faturamento_saida, possui_conexao_segura_ssl, utiliza_autenticacao_servidor,
              gravar_senha_autenticacao)
    ON valmo_fis.empresa TO valmo_user;
-- ... and the raw session-private tables, which are reached through their views
REVOKE ALL ON valmo.valmo_session_dados, valmo_fis.inconsistencia_contabilizacao_dados,
              valmo_fis.inconsistencia_contabil_pendente FROM valmo_user;

-- ... the queued notices of other companies (valmo.notificacao_empresa shows the login's own) and
-- the rules' bookkeeping (regras.sql)
REVOKE ALL ON valmo.notificacao, valmo_pec.consentimento_liberacao, valmo_pec.captura_declarada,
              valmo_pec.trilha_escrita FROM valmo_user;

-- what the module writes. A weighing's cancellation (cancelado and its stamps), its company and
-- its number are not written directly: pkg_pesagem.cancela_pesagem cancels. The load lists'
-- difference follows the weighing's net weight (a trigger) and their release is written only by
-- pkg_pesagem.libera_divergencia; the notices only by pkg_pesagem.enfileira_aviso_tara.
REVOKE UPDATE ON valmo_pec.pesagem FROM valmo_user;
GRANT INSERT, DELETE ON valmo_pec.pesagem TO valmo_user;
GRANT UPDATE (placa, uf_placa, peso_bruto, data_peso_bruto, tara, data_tara, peso_liquido, id_categoria_pesagem,
              data_criacao, observacao, usuario, transportadora, marca_caminhao, motorista, identidade,
              diferenca_peso_tara, usuario_divergencia_tara, justificativa_divergencia_tara, numero_container,
              placa_container, uf_placa_container, umidade, ard_avar, impureza, esverdeado, documento_controle,
              justificativa_tara, peso_tara_conferencia, peso_bruto_conferencia, data_conferencia_tara,
              data_conferencia_bruto, usuario_conferencia_tara, usuario_conferencia_bruto, observacao_conferencia,
              sequencial_controle_veiculo, usuario_alteracao, data_alteracao, peso_bruto_parcial,
              data_peso_bruto_parcial, local_pesagem_parcial, local_pesagem_final, data_encerramento_manual,
              usuario_encerramento_manual)
    ON valmo_pec.pesagem TO valmo_user;
GRANT INSERT, UPDATE, DELETE ON valmo_pec.pesagem_item TO valmo_user;
REVOKE UPDATE ON valmo_ven.romaneio FROM valmo_user;
GRANT INSERT, DELETE ON valmo.valmo_session TO valmo_user;
GRANT DELETE ON valmo_fis.inconsistencia_contabilizacao TO valmo_user;
GRANT USAGE ON SEQUENCE valmo_pec.sq_pesagem, valmo_pec.sq_pesagem_item TO valmo_user;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA valmo, valmo_ven, pkg_valmo, pkg_pesagem, pkg_erro,
                                          pkg_inconsistencia_contabil, pkg_parametro_balanca_item
    TO valmo_user;
-- the session-row housekeeping runs only as a trigger
REVOKE EXECUTE ON FUNCTION valmo.limpa_sessoes_encerradas() FROM valmo_user;

-- technicians maintain the scale stations; the log of the ports is written by its trigger alone
GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA valmo_pcp TO valmo_admin;
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON valmo_pcp.parametro_balanca_porta FROM valmo_admin;

-- SECURITY DEFINER functions run as their owner. None is owned by the superuser that loads this
-- file: each belongs to a NOLOGIN role holding only what its functions do, so that a flaw in one
-- of them can reach no further than those rights. Their search_path is pinned with pg_temp last
-- and every catalog object is named with its schema (schema.sql, routines.sql).
ALTER ROLE valmo_session_owner NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS;
ALTER ROLE valmo_routine_owner NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS;

-- the session key and the clean-up of ended sessions' rows: the start time of every backend
-- (pg_read_all_stats) and the session tables (FOR UPDATE needs an UPDATE right)
GRANT pg_read_all_stats TO valmo_session_owner;
GRANT USAGE ON SCHEMA valmo, valmo_fis TO valmo_session_owner;
GRANT EXECUTE ON FUNCTION valmo.chave_de(integer, timestamptz) TO valmo_session_owner;
GRANT SELECT, DELETE, UPDATE (sessao) ON valmo.valmo_session_dados, valmo_fis.inconsistencia_contabil_pendente,
                                        valmo_fis.inconsistencia_contabilizacao_dados
    TO valmo_session_owner;
ALTER FUNCTION valmo.chave_sessao() OWNER TO valmo_session_owner;
ALTER FUNCTION valmo.limpa_sessoes_encerradas() OWNER TO valmo_session_owner;

-- the accounting inconsistencies
GRANT USAGE ON SCHEMA valmo, valmo_fis TO valmo_routine_owner;
GRANT EXECUTE ON FUNCTION valmo.chave_sessao() TO valmo_routine_owner;
GRANT SELECT, INSERT, DELETE ON valmo_fis.inconsistencia_contabil_pendente TO valmo_routine_owner;
GRANT INSERT ON valmo_fis.inconsistencia_contabilizacao_dados TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.registra_inconsistencia(numeric, numeric, varchar, varchar, text)
    OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia(text) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.falha_contabilizacao(text) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() OWNER TO valmo_routine_owner;

-- the database's own rules (regras.sql): the rights and switches they read, the rows they stamp,
-- the trail they write, the consents, the notices and the ports' log
GRANT USAGE ON SCHEMA valmo_pec, valmo_ven, valmo_rh, valmo_mat, valmo_pcp, valmo_fro, pkg_pesagem TO valmo_routine_owner;
GRANT SELECT ON valmo.usuario_empresa, valmo.permissao_usuario, valmo.auto_texto, valmo.processo_notificacao,
                valmo_pec.categoria_pesagem, valmo_pec.categoria_pesagem_usuario, valmo_pec.pesagem,
                valmo_pec.pesagem_item, valmo_rh.funcionario, valmo_ven.romaneio, valmo_ven.pedido,
                valmo_ven.item_pedido, valmo_ven.parametros, valmo_ven.recepcao_produto, valmo_ven.entidade_email,
                valmo_mat.nota_saida, valmo_fro.equipamento, valmo_fro.tipo_frota
    TO valmo_routine_owner;
GRANT UPDATE (cancelado, usuario_cancelamento, data_cancelamento) ON valmo_pec.pesagem TO valmo_routine_owner;
GRANT UPDATE (diferenca_peso, data_liberacao_peso, usuario_liberacao_peso, justificativa_liberacao_peso)
    ON valmo_ven.romaneio TO valmo_routine_owner;
GRANT INSERT ON valmo.notificacao TO valmo_routine_owner;
GRANT USAGE ON SEQUENCE valmo.sq_notificacao TO valmo_routine_owner;
GRANT SELECT, INSERT, UPDATE, DELETE ON valmo_pec.consentimento_liberacao TO valmo_routine_owner;
GRANT SELECT, INSERT, DELETE ON valmo_pec.captura_declarada, valmo_pec.trilha_escrita TO valmo_routine_owner;
GRANT INSERT ON valmo_pec.pesagem_captura, valmo_pcp.parametro_balanca_porta TO valmo_routine_owner;
GRANT EXECUTE ON FUNCTION valmo.recusa(text), valmo.recusa_conflito(), valmo.sessao_superusuario(), valmo.porta_balanca_valida(varchar),
                          valmo_pec.libera_divergencia_permitida(name), valmo_pec.pesagem_como_lida(numeric, bigint),
                          pkg_pesagem.romaneios(numeric), pkg_pesagem.peso_romaneio(numeric),
                          pkg_pesagem.diferenca_carga(numeric, numeric), pkg_pesagem.remetente_notificacao(numeric, text),
                          valmo_ven.concatena_romaneio(numeric)
    TO valmo_routine_owner;
ALTER FUNCTION valmo.sessao_trabalha_empresa(numeric) OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo.sessao_bloqueada(text) OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo.sessao_digita_peso(numeric) OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo_pec.gasta_consentimento(uuid) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_pesagem.consente_liberacao() OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_pesagem.apresenta_consentimento(uuid) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_pesagem.libera_divergencia(numeric, bigint, varchar, uuid) OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo_pec.diferenca_romaneio() OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_pesagem.cancela_pesagem(numeric, bigint) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_pesagem.enfileira_aviso_tara(numeric, numeric, text) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_pesagem.registra_captura(numeric, numeric, varchar, numeric, varchar, smallint, varchar)
    OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo_pec.grava_trilha_pesagem() OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo_pec.limpa_trilha_encerrada() OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo_pec.regras_pesagem() OWNER TO valmo_routine_owner;
ALTER FUNCTION valmo_pcp.regras_porta() OWNER TO valmo_routine_owner;
-- the rules' own helpers are reached only through the routines and triggers
REVOKE EXECUTE ON FUNCTION valmo_pec.gasta_consentimento(uuid), valmo_pec.pesagem_como_lida(numeric, bigint),
                           valmo_pec.libera_divergencia_permitida(name),
                           valmo_pec.grava_trilha_pesagem(), valmo_pec.limpa_trilha_encerrada(),
                           valmo_pec.regras_pesagem(), valmo_pec.diferenca_romaneio(), valmo_pcp.regras_porta()
    FROM PUBLIC;
REVOKE EXECUTE ON FUNCTION valmo.sessao_trabalha_empresa(numeric), valmo.sessao_bloqueada(text),
                           valmo.sessao_digita_peso(numeric)
    FROM PUBLIC, valmo_user;
GRANT EXECUTE ON FUNCTION valmo.sessao_trabalha_empresa(numeric) TO valmo_user;   -- valmo.notificacao_empresa

-- the companies' mail accounts (the release e-mail): the table and the company permissions
ALTER ROLE valmo_mail_owner NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS;
GRANT USAGE ON SCHEMA valmo, valmo_fis TO valmo_mail_owner;
GRANT SELECT (codigo_empresa, smtp, pop3, porta, mail_faturamento_saida, senha_faturamento, possui_conexao_segura_ssl,
              utiliza_autenticacao_servidor, gravar_senha_autenticacao)
    ON valmo_fis.empresa TO valmo_mail_owner;
GRANT SELECT ON valmo.usuario_empresa TO valmo_mail_owner;
ALTER FUNCTION valmo.conta_email_empresa(numeric) OWNER TO valmo_mail_owner;
