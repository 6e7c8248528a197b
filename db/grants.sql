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

-- what the module writes
GRANT INSERT, UPDATE, DELETE ON valmo_pec.pesagem, valmo_pec.pesagem_item TO valmo_user;
GRANT UPDATE (diferenca_peso, data_liberacao_peso, usuario_liberacao_peso, justificativa_liberacao_peso)
    ON valmo_ven.romaneio TO valmo_user;
GRANT INSERT ON valmo.notificacao TO valmo_user;
GRANT INSERT, DELETE ON valmo.valmo_session TO valmo_user;
GRANT DELETE ON valmo_fis.inconsistencia_contabilizacao TO valmo_user;
GRANT USAGE ON SEQUENCE valmo_pec.sq_pesagem, valmo_pec.sq_pesagem_item, valmo.sq_notificacao TO valmo_user;

GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA valmo, valmo_ven, pkg_valmo, pkg_pesagem, pkg_erro,
                                          pkg_inconsistencia_contabil, pkg_parametro_balanca_item
    TO valmo_user;
-- the session-row housekeeping runs only as a trigger
REVOKE EXECUTE ON FUNCTION valmo.limpa_sessoes_encerradas() FROM valmo_user;

-- technicians maintain the scale stations
GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA valmo_pcp TO valmo_admin;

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

-- the accounting inconsistencies and the serial port found by detection
GRANT USAGE ON SCHEMA valmo, valmo_fis, valmo_pcp TO valmo_routine_owner;
GRANT EXECUTE ON FUNCTION valmo.chave_sessao() TO valmo_routine_owner;
GRANT SELECT, INSERT, DELETE ON valmo_fis.inconsistencia_contabil_pendente TO valmo_routine_owner;
GRANT INSERT ON valmo_fis.inconsistencia_contabilizacao_dados TO valmo_routine_owner;
GRANT SELECT (id_parametro_balanca_item), UPDATE (porta) ON valmo_pcp.parametro_balanca_item TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.registra_inconsistencia(numeric, numeric, varchar, varchar, text)
    OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia(text) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.falha_contabilizacao(text) OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() OWNER TO valmo_routine_owner;
ALTER FUNCTION pkg_parametro_balanca_item.setar_porta_serial_balanca(numeric, varchar) OWNER TO valmo_routine_owner;
-- the capture trail: written only through pkg_pesagem.registra_captura (append-only)
GRANT USAGE ON SCHEMA valmo_pec TO valmo_routine_owner;
GRANT SELECT (id_pesagem) ON valmo_pec.pesagem TO valmo_routine_owner;
GRANT SELECT (id_pesagem_item, id_pesagem) ON valmo_pec.pesagem_item TO valmo_routine_owner;
GRANT INSERT ON valmo_pec.pesagem_captura TO valmo_routine_owner;
ALTER FUNCTION pkg_pesagem.registra_captura(numeric, numeric, varchar, numeric, varchar, smallint, varchar)
    OWNER TO valmo_routine_owner;

-- the companies' mail accounts (the release e-mail): the table and the company permissions
ALTER ROLE valmo_mail_owner NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS;
GRANT USAGE ON SCHEMA valmo, valmo_fis TO valmo_mail_owner;
GRANT SELECT (codigo_empresa, smtp, pop3, porta, mail_faturamento_saida, senha_faturamento, possui_conexao_segura_ssl,
              utiliza_autenticacao_servidor, gravar_senha_autenticacao)
    ON valmo_fis.empresa TO valmo_mail_owner;
GRANT SELECT ON valmo.usuario_empresa TO valmo_mail_owner;
ALTER FUNCTION valmo.conta_email_empresa(numeric) OWNER TO valmo_mail_owner;
