-- ERP database objects that the weighing module reads and writes, as the module's first version
-- found them (the baseline; db/migracoes/ brings them forward). Every statement makes only what
-- is missing: on a database that already holds the ERP's schemas nothing of theirs is changed,
-- and loading again changes nothing.
-- Oracle NUMBER columns are numeric, Oracle DATE columns timestamp(0).
-- Flags are 0/1 numbers; a NULL flag counts as 0 wherever the module tests it.

SET client_min_messages = warning;

CREATE SCHEMA IF NOT EXISTS valmo;      -- shared services
CREATE SCHEMA IF NOT EXISTS valmo_pec;  -- livestock and weighing
CREATE SCHEMA IF NOT EXISTS valmo_ven;  -- sales and shipping
CREATE SCHEMA IF NOT EXISTS valmo_fro;  -- fleet
CREATE SCHEMA IF NOT EXISTS valmo_fis;  -- companies and tax
CREATE SCHEMA IF NOT EXISTS valmo_mat;  -- materials and invoices
CREATE SCHEMA IF NOT EXISTS valmo_rh;   -- staff
CREATE SCHEMA IF NOT EXISTS valmo_pcp;  -- plant peripherals (scale stations)

-- One schema per server package: pkg_valmo.get_empresa(), pkg_pesagem.status_veiculo(...), ...
CREATE SCHEMA IF NOT EXISTS pkg_valmo;
CREATE SCHEMA IF NOT EXISTS pkg_pesagem;
CREATE SCHEMA IF NOT EXISTS pkg_erro;
CREATE SCHEMA IF NOT EXISTS pkg_inconsistencia_contabil;
CREATE SCHEMA IF NOT EXISTS pkg_parametro_balanca_item;

------------------------------------------------------------------------------------------------
-- Companies
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo_fis.pais (
    id_pais      numeric PRIMARY KEY,
    codigo_pais  numeric NOT NULL,          -- international code, 55 = Brazil
    nome         varchar(60) NOT NULL
);

CREATE TABLE IF NOT EXISTS valmo_fis.empresa (
    codigo_empresa                numeric PRIMARY KEY,
    razao_social                  varchar(100) NOT NULL,
    endereco                      varchar(100),
    numero                        varchar(10),
    bairro                        varchar(60),
    cidade                        varchar(60),
    uf                            varchar(2),
    fone                          varchar(20),
    logotipo                      bytea,
    id_pais                       numeric REFERENCES valmo_fis.pais,
    -- outgoing mail account of the company (divergence release e-mail)
    smtp                          varchar(100),
    pop3                          numeric,
    porta                         numeric,
    mail_faturamento_saida        varchar(100),
    senha_faturamento             varchar(100),
    possui_conexao_segura_ssl     numeric(1) CHECK (possui_conexao_segura_ssl IN (0, 1)),
    utiliza_autenticacao_servidor numeric(1) CHECK (utiliza_autenticacao_servidor IN (0, 1)),
    gravar_senha_autenticacao     numeric(1) CHECK (gravar_senha_autenticacao IN (0, 1))
);

------------------------------------------------------------------------------------------------
-- Shared services
------------------------------------------------------------------------------------------------

-- One-row installation settings, one column per setting.
CREATE TABLE IF NOT EXISTS valmo.config_valmo (
    id                            smallint PRIMARY KEY DEFAULT 1 CHECK (id = 1),
    calculo_faturamento           varchar(30),   -- 'METODO_C' selects the ticket with company header
    layout_ticket_balancao        varchar(30),   -- 'LAYOUT_B', 'LAYOUT_C', 'LAYOUT_D', else dot-matrix
    arquivo_balancao              varchar(260),  -- weight text file; NULL = read the scale link
    utiliza_validacao_carga_exped numeric(1) CHECK (utiliza_validacao_carga_exped IN (0, 1))
);

-- Per-user rights switches read by pkg_valmo.get_no_insert/update/delete (missing row or NULL = allowed).
CREATE TABLE IF NOT EXISTS valmo.permissao_usuario (
    usuario    name PRIMARY KEY,
    no_insert  numeric(1) CHECK (no_insert IN (0, 1)),
    no_update  numeric(1) CHECK (no_update IN (0, 1)),
    no_delete  numeric(1) CHECK (no_delete IN (0, 1))
);

-- Companies each user may work with (valmo.permissao_empresa).
CREATE TABLE IF NOT EXISTS valmo.usuario_empresa (
    usuario         name NOT NULL,
    codigo_empresa  numeric NOT NULL REFERENCES valmo_fis.empresa,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- Rows private to one database session, like an Oracle global temporary table: the table holds
-- the rows of every session, each stamped with the key of the session that wrote it; the views
-- valmo.valmo_session and valmo_fis.inconsistencia_contabilizacao show and change only the rows
-- of the calling session. The key (backend pid and start time) is unique for the server's life.
--
-- The key and the clean-up are SECURITY DEFINER functions (they must see the start time of every
-- backend, which the callers may not): grants.sql gives them to valmo_session_owner, a role that
-- holds only pg_read_all_stats and the rights on the three session tables. Like every SECURITY
-- DEFINER function here they name each catalog object with its schema and pin search_path with
-- pg_temp last, so that no temporary object of the caller can stand in for a catalog view.

-- The key of a backend: its pid and its start time in microseconds since the epoch, which is the
-- same whatever the time zone, date style or other setting of the session that computes it.
CREATE OR REPLACE FUNCTION valmo.chave_de(p_pid integer, p_inicio timestamptz) RETURNS text
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
    SELECT p_pid::text || ':' || (EXTRACT(epoch FROM p_inicio) * 1000000)::bigint::text
$$;

-- The key of the calling session.
CREATE OR REPLACE FUNCTION valmo.chave_sessao() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT valmo.chave_de(a.pid, a.backend_start)
      FROM pg_catalog.pg_stat_activity a
     WHERE a.pid = pg_catalog.pg_backend_pid()
$$;

-- Removes the rows of sessions that have ended (statement trigger of the session tables).
-- - The list of live backends is read after the rows are: the DELETE's snapshot is taken when it
--   starts and the activity view is read while it runs, and the transaction's cached copy of the
--   activity view is dropped first. A session that wrote rows was alive before they could be
--   seen, so it is in the list unless it has ended. (With the cached copy, a session that inserts
--   twice in one transaction took the rows of sessions that logged in meanwhile for dead ones.)
-- - Rows that another session's clean-up has already locked (its transaction is still open) are
--   left to it: a login never waits for another station's transaction.
-- - A backend whose start time cannot be read gives no key, and then nothing is removed.
CREATE OR REPLACE FUNCTION valmo.limpa_sessoes_encerradas() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM pg_catalog.pg_stat_clear_snapshot();
    EXECUTE pg_catalog.format(
        'DELETE FROM %1$I.%2$I t WHERE t.ctid = ANY (ARRAY('
        '    SELECT x.ctid FROM %1$I.%2$I x'
        '     WHERE x.sessao <> ALL (ARRAY(SELECT valmo.chave_de(a.pid, a.backend_start)'
        '                                    FROM pg_catalog.pg_stat_activity a))'
        '       FOR UPDATE OF x SKIP LOCKED))',
        TG_TABLE_SCHEMA, TG_TABLE_NAME);
    RETURN NULL;
END $$;

CREATE TABLE IF NOT EXISTS valmo.valmo_session_dados (
    sessao   text NOT NULL DEFAULT valmo.chave_sessao(),
    name     varchar(100) NOT NULL,
    c_value  varchar(4000),
    n_value  numeric
);
CREATE INDEX IF NOT EXISTS valmo_session_dados_sessao ON valmo.valmo_session_dados (sessao);
CREATE OR REPLACE TRIGGER valmo_session_dados_limpa BEFORE INSERT ON valmo.valmo_session_dados
    FOR EACH STATEMENT EXECUTE FUNCTION valmo.limpa_sessoes_encerradas();

-- Session parameters written by the host (NAME '*BDE*...' rows), consumed by the module at bind time.
CREATE OR REPLACE VIEW valmo.valmo_session WITH (security_barrier) AS
    SELECT name, c_value, n_value FROM valmo.valmo_session_dados
     WHERE sessao = valmo.chave_sessao()
    WITH CHECK OPTION;

-- Message templates.
CREATE TABLE IF NOT EXISTS valmo.auto_texto (
    id_auto_texto  numeric PRIMARY KEY,
    descricao      varchar(100),
    assunto        varchar(200),
    mensagem       text
);

-- Notification processes; process 5 is the tare divergence notice.
CREATE TABLE IF NOT EXISTS valmo.processo_notificacao (
    id_processo_notificacao  numeric PRIMARY KEY,
    descricao                varchar(100),
    remetente_default        varchar(200)
);

-- Outgoing notices; the module only inserts, another process sends.
CREATE TABLE IF NOT EXISTS valmo.notificacao (
    id_notificacao           numeric PRIMARY KEY,
    id_processo_notificacao  numeric REFERENCES valmo.processo_notificacao,
    data_criacao             timestamp(0) NOT NULL,
    usuario_criacao          varchar(100),
    tipo                     varchar(1),             -- 'E' = e-mail
    remetente                varchar(200),
    destinatario             varchar(2000),
    assunto                  varchar(200),
    mensagem                 text,
    enviado                  numeric(1) NOT NULL DEFAULT 0 CHECK (enviado IN (0, 1)),  -- 0 = waiting
    tabela                   varchar(100),
    chave                    varchar(100),
    codigo_empresa           numeric REFERENCES valmo_fis.empresa
);
CREATE INDEX IF NOT EXISTS notificacao_enviado ON valmo.notificacao (enviado) WHERE enviado = 0;

CREATE SEQUENCE IF NOT EXISTS valmo.sq_notificacao;

------------------------------------------------------------------------------------------------
-- Accounting inconsistencies (session-private, see valmo.valmo_session_dados)
------------------------------------------------------------------------------------------------

-- Inconsistencies found by the on-line accounting posting, waiting to be recorded. The posting
-- writes them outside its own transaction (which fails and rolls back).
CREATE TABLE IF NOT EXISTS valmo_fis.inconsistencia_contabil_pendente (
    sessao          text NOT NULL DEFAULT valmo.chave_sessao(),
    codigo_empresa  numeric,
    data            timestamp(0),
    chave           numeric,
    especie         varchar(30),
    documento       varchar(60),
    descricao_erro  text
);
CREATE OR REPLACE TRIGGER inconsistencia_contabil_pendente_limpa BEFORE INSERT ON valmo_fis.inconsistencia_contabil_pendente
    FOR EACH STATEMENT EXECUTE FUNCTION valmo.limpa_sessoes_encerradas();

CREATE TABLE IF NOT EXISTS valmo_fis.inconsistencia_contabilizacao_dados (
    sessao          text NOT NULL DEFAULT valmo.chave_sessao(),
    codigo_empresa  numeric,
    data            timestamp(0),
    chave           numeric,
    especie         varchar(30),
    documento       varchar(60),
    descricao_erro  text
);
CREATE INDEX IF NOT EXISTS inconsistencia_contabilizacao_dados_sessao ON valmo_fis.inconsistencia_contabilizacao_dados (sessao);
CREATE OR REPLACE TRIGGER inconsistencia_contabilizacao_dados_limpa BEFORE INSERT ON valmo_fis.inconsistencia_contabilizacao_dados
    FOR EACH STATEMENT EXECUTE FUNCTION valmo.limpa_sessoes_encerradas();

CREATE OR REPLACE VIEW valmo_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM valmo_fis.inconsistencia_contabilizacao_dados
     WHERE sessao = valmo.chave_sessao()
    WITH CHECK OPTION;

------------------------------------------------------------------------------------------------
-- Materials and invoices
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo_mat.estado (
    uf    varchar(2) PRIMARY KEY,     -- the row '.' stands for "no state" and is left out of lists
    nome  varchar(60)
);

------------------------------------------------------------------------------------------------
-- Staff
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo_rh.funcionario (
    codigo_funcionario              numeric PRIMARY KEY,
    username                        varchar(100),   -- database user
    nome                            varchar(100) NOT NULL,
    id_entidade                     numeric,
    libera_carregamento_divergente  numeric(1) CHECK (libera_carregamento_divergente IN (0, 1))
);
CREATE INDEX IF NOT EXISTS funcionario_username ON valmo_rh.funcionario (username);
CREATE INDEX IF NOT EXISTS funcionario_username_trim ON valmo_rh.funcionario (trim(username));
CREATE INDEX IF NOT EXISTS funcionario_id_entidade ON valmo_rh.funcionario (id_entidade);

CREATE TABLE IF NOT EXISTS valmo_rh.funcionario_subordinado (
    codigo_funcionario  numeric NOT NULL REFERENCES valmo_rh.funcionario,   -- the superior
    codigo_subordinado  numeric NOT NULL REFERENCES valmo_rh.funcionario,
    PRIMARY KEY (codigo_funcionario, codigo_subordinado)
);
CREATE INDEX IF NOT EXISTS funcionario_subordinado_sub ON valmo_rh.funcionario_subordinado (codigo_subordinado);

------------------------------------------------------------------------------------------------
-- Fleet
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo_fro.tipo_frota (
    codigo_tipo                 numeric PRIMARY KEY,
    descricao                   varchar(60) NOT NULL,
    peso_maximo_frota_balancao  numeric,   -- divergence limits of the type, used when both are > 0
    peso_minimo_frota_balancao  numeric
);

CREATE TABLE IF NOT EXISTS valmo_fro.marca (
    codigo_marca  numeric PRIMARY KEY,
    descricao     varchar(60) NOT NULL
);

CREATE TABLE IF NOT EXISTS valmo_fro.proprietario (
    codigo_proprietario  numeric PRIMARY KEY,
    descricao            varchar(100) NOT NULL
);

CREATE TABLE IF NOT EXISTS valmo_fro.equipamento (
    codigo_equipamento     numeric PRIMARY KEY,
    numero_placa           varchar(10),
    uf_placa               varchar(2),
    ativo_inativo          varchar(1) NOT NULL DEFAULT 'A' CHECK (ativo_inativo IN ('A', 'I')),
    tara_kg                numeric(15,3),
    capacidade_carga       numeric(15,3),
    codigo_tipo            numeric REFERENCES valmo_fro.tipo_frota,
    codigo_marca           numeric REFERENCES valmo_fro.marca,
    codigo_proprietario    numeric REFERENCES valmo_fro.proprietario,
    id_entidade_motorista  numeric
);
-- plate lookups: the register compares without blanks and hyphens, the detail window without blanks,
-- the item query as stored
CREATE INDEX IF NOT EXISTS equipamento_placa_limpa ON valmo_fro.equipamento (replace(replace(numero_placa, ' ', ''), '-', ''));
CREATE INDEX IF NOT EXISTS equipamento_placa_sem_branco ON valmo_fro.equipamento (replace(numero_placa, ' ', ''));
CREATE INDEX IF NOT EXISTS equipamento_placa ON valmo_fro.equipamento (numero_placa);

------------------------------------------------------------------------------------------------
-- Weighing
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo_pec.categoria_pesagem (
    id_categoria_pesagem          numeric PRIMARY KEY,
    descricao                     varchar(60) NOT NULL,
    confere_faturamento           numeric(1) CHECK (confere_faturamento IN (0, 1)),
    informa_classificacao_graos   numeric(1) CHECK (informa_classificacao_graos IN (0, 1)),
    utiliza_ctrl_pesagem_parcial  numeric(1) CHECK (utiliza_ctrl_pesagem_parcial IN (0, 1)),
    pesagem_local_embarque        numeric(1) CHECK (pesagem_local_embarque IN (0, 1)),
    informa_doc_controle          numeric(1) CHECK (informa_doc_controle IN (0, 1)),
    conferir_peso_bruto           numeric(1) CHECK (conferir_peso_bruto IN (0, 1)),
    conferir_tara                 numeric(1) CHECK (conferir_tara IN (0, 1))
);

CREATE TABLE IF NOT EXISTS valmo_pec.categoria_pesagem_usuario (
    id_categoria_pesagem            numeric NOT NULL REFERENCES valmo_pec.categoria_pesagem,
    usuario                         name NOT NULL,
    permite_alterar_peso_balancao   numeric(1) CHECK (permite_alterar_peso_balancao IN (0, 1)),
    permite_conferir_pesagem        numeric(1) CHECK (permite_conferir_pesagem IN (0, 1)),
    permite_estornar_peso_balancao  numeric(1) CHECK (permite_estornar_peso_balancao IN (0, 1)),
    PRIMARY KEY (id_categoria_pesagem, usuario)
);

-- Weighing parameters per company.
CREATE TABLE IF NOT EXISTS valmo_pec.parametros (
    codigo_empresa               numeric PRIMARY KEY REFERENCES valmo_fis.empresa,
    balanca                      varchar(30),   -- scale model when the station has no parameter row
    obrigatorio_entrada_veiculo  numeric(1) CHECK (obrigatorio_entrada_veiculo IN (0, 1))
);

-- Gate records of trucks inside the plant.
CREATE TABLE IF NOT EXISTS valmo_pec.controle_veiculo (
    sequencial_controle_veiculo  numeric PRIMARY KEY,
    placa_veiculo                varchar(10),
    motorista                    varchar(100),
    destino                      varchar(100),
    data_chegada                 timestamp(0),
    data_entrada                 timestamp(0),
    data_saida                   timestamp(0),   -- NULL while the truck is inside
    codigo_empresa               numeric REFERENCES valmo_fis.empresa
);
CREATE INDEX IF NOT EXISTS controle_veiculo_placa ON valmo_pec.controle_veiculo (replace(placa_veiculo, ' ', '')) WHERE data_saida IS NULL;

CREATE TABLE IF NOT EXISTS valmo_pec.pesagem (
    id_pesagem                      numeric PRIMARY KEY,
    placa                           varchar(10),
    uf_placa                        varchar(2),
    peso_bruto                      numeric(15,3),   -- 0 = not captured yet
    data_peso_bruto                 timestamp(0),
    tara                            numeric(15,3),   -- 0 = not captured yet
    data_tara                       timestamp(0),
    peso_liquido                    numeric(15,3),
    id_categoria_pesagem            numeric NOT NULL REFERENCES valmo_pec.categoria_pesagem,
    data_criacao                    timestamp(0) NOT NULL,
    observacao                      varchar(2000),
    codigo_empresa                  numeric NOT NULL REFERENCES valmo_fis.empresa,
    usuario                         varchar(100),
    transportadora                  varchar(100),
    marca_caminhao                  varchar(60),
    motorista                       varchar(100),
    identidade                      varchar(30),
    diferenca_peso_tara             numeric(15,3),
    usuario_divergencia_tara        varchar(100),
    justificativa_divergencia_tara  varchar(2000),
    numero_container                varchar(30),
    placa_container                 varchar(10),
    uf_placa_container              varchar(2),
    umidade                         numeric(7,2),
    ard_avar                        numeric(7,2),
    impureza                        numeric(7,2),
    esverdeado                      numeric(7,2),
    documento_controle              varchar(30),
    justificativa_tara              varchar(2000),
    peso_tara_conferencia           numeric(15,3),
    peso_bruto_conferencia          numeric(15,3),
    data_conferencia_tara           timestamp(0),
    data_conferencia_bruto          timestamp(0),
    usuario_conferencia_tara        varchar(100),
    usuario_conferencia_bruto       varchar(100),
    observacao_conferencia          varchar(2000),
    -- gate record (valmo_pec.controle_veiculo); 0 and NULL both mean none, so no foreign key
    sequencial_controle_veiculo     numeric,
    -- a weighing is written without naming the flag (the register's insert leaves it out): it
    -- starts not cancelled. Rows of older versions may hold NULL, which counts as 0 everywhere.
    cancelado                       numeric(1) DEFAULT 0 CHECK (cancelado IN (0, 1)),
    usuario_cancelamento            varchar(100),
    data_cancelamento               timestamp(0),
    usuario_alteracao               varchar(100),
    data_alteracao                  timestamp(0),
    peso_bruto_parcial              numeric(15,3),
    data_peso_bruto_parcial         timestamp(0),
    local_pesagem_parcial           numeric(1) CHECK (local_pesagem_parcial IN (1, 2)),  -- 1 Caixaria, 2 Tendal
    local_pesagem_final             numeric(1) CHECK (local_pesagem_final IN (1, 2)),
    data_encerramento_manual        timestamp(0),
    usuario_encerramento_manual     varchar(100)
);
-- the register's list: company + category + creation date range
CREATE INDEX IF NOT EXISTS pesagem_lista ON valmo_pec.pesagem (codigo_empresa, id_categoria_pesagem, data_criacao);
-- The tabs test "not cancelled" as COALESCE(cancelado, 0) = 0. Without statistics of that
-- expression the planner takes it for a 0.5% filter, expects a handful of listed weighings for a
-- week of hundreds and plans every per-row lookup of the list as if it ran a few times.
CREATE STATISTICS IF NOT EXISTS pesagem_nao_cancelada ON (COALESCE(cancelado, 0)) FROM valmo_pec.pesagem;
-- weighings of a plate (exact plate); the open weighing and the latest weighing of a plate, plates
-- compared without blanks and hyphens
CREATE INDEX IF NOT EXISTS pesagem_placa ON valmo_pec.pesagem (placa, data_criacao);
CREATE INDEX IF NOT EXISTS pesagem_placa_sem_branco ON valmo_pec.pesagem (replace(placa, ' ', ''));
CREATE INDEX IF NOT EXISTS pesagem_placa_limpa ON valmo_pec.pesagem (replace(replace(placa, ' ', ''), '-', ''), data_criacao);
-- A gate entry belongs to one weighing at most (0 and NULL mean none). The register's check looks
-- for any other weighing with the entry, cancelled or not; this index holds the same rule when two
-- stations link one entry at once (pkg_erro.mensagem_erro gives its violation the check's text).
CREATE UNIQUE INDEX IF NOT EXISTS pesagem_controle_veiculo ON valmo_pec.pesagem (sequencial_controle_veiculo)
    WHERE sequencial_controle_veiculo <> 0;

CREATE SEQUENCE IF NOT EXISTS valmo_pec.sq_pesagem;

-- Partial exits and returns of a weighing.
CREATE TABLE IF NOT EXISTS valmo_pec.pesagem_item (
    id_pesagem_item        numeric PRIMARY KEY,
    id_pesagem             numeric NOT NULL REFERENCES valmo_pec.pesagem,
    data_saida             timestamp(0),
    peso_saida             numeric(15,3),
    usuario_saida          varchar(100),
    data_entrada           timestamp(0),
    peso_entrada           numeric(15,3),
    usuario_entrada        varchar(100),
    justificativa          text,
    usuario_justificativa  varchar(100),
    data_justificativa     timestamp(0)
);
CREATE INDEX IF NOT EXISTS pesagem_item_pesagem ON valmo_pec.pesagem_item (id_pesagem);
-- exits still out (the register's "pending exit" column asks it for every listed weighing): few
-- rows, so a lookup is cheap, and the planner prefers it to reading a young table whole each time
CREATE INDEX IF NOT EXISTS pesagem_item_saida_aberta ON valmo_pec.pesagem_item (id_pesagem)
    WHERE data_saida IS NOT NULL AND data_entrada IS NULL;

-- The capture trail: every weight that entered a weighing or one of its trips, as it entered
-- (which weight, the value, where it came from, the station, the database login, the server
-- time). Written by pkg_pesagem.registra_captura in the save's own transaction, so a save that
-- fails leaves nothing; a weight reversed and captured again leaves both rows. Append-only: no
-- role may update or delete a row (no grants, and the trigger below refuses it even to the
-- owner). It keeps the rows of a weighing deleted later, for the audit: no foreign key.
CREATE TABLE IF NOT EXISTS valmo_pec.pesagem_captura (
    id_pesagem_captura  bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    id_pesagem          numeric NOT NULL,
    id_pesagem_item     numeric,
    peso                varchar(20) NOT NULL
        CHECK (peso IN ('BRUTO', 'BRUTO_PARCIAL', 'TARA', 'CONFERENCIA_BRUTO', 'CONFERENCIA_TARA', 'ITEM_SAIDA', 'ITEM_ENTRADA')),
    valor               numeric(15,3) NOT NULL,
    origem              varchar(20) NOT NULL
        CHECK (origem IN ('BALANCA', 'ARQUIVO', 'DIGITADO', 'FECHAMENTO_MANUAL', 'REABERTURA_MANUAL')),
    estavel             smallint CHECK (estavel IN (0, 1)),   -- BALANCA: the indicator's last reading was stable
    estacao             varchar(30),
    usuario             varchar(128) NOT NULL,
    momento             timestamp(0) NOT NULL
);
CREATE INDEX IF NOT EXISTS pesagem_captura_pesagem ON valmo_pec.pesagem_captura (id_pesagem, id_pesagem_captura);

CREATE OR REPLACE FUNCTION valmo_pec.pesagem_captura_inalteravel() RETURNS trigger
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    RAISE EXCEPTION 'O registro das capturas de peso não pode ser alterado nem excluído.'
        USING ERRCODE = 'insufficient_privilege';
END $$;
CREATE OR REPLACE TRIGGER pesagem_captura_inalteravel BEFORE UPDATE OR DELETE ON valmo_pec.pesagem_captura
    FOR EACH ROW EXECUTE FUNCTION valmo_pec.pesagem_captura_inalteravel();
CREATE OR REPLACE TRIGGER pesagem_captura_sem_truncate BEFORE TRUNCATE ON valmo_pec.pesagem_captura
    FOR EACH STATEMENT EXECUTE FUNCTION valmo_pec.pesagem_captura_inalteravel();

CREATE SEQUENCE IF NOT EXISTS valmo_pec.sq_pesagem_item;

------------------------------------------------------------------------------------------------
-- Sales and shipping
------------------------------------------------------------------------------------------------

-- Sales parameters per company.
CREATE TABLE IF NOT EXISTS valmo_ven.parametros (
    codigo_empresa                 numeric PRIMARY KEY REFERENCES valmo_fis.empresa,
    peso_minimo_balancao           numeric,   -- tolerance (kg) below the shipped weight
    peso_maximo_balancao           numeric,   -- tolerance (kg) above the shipped weight
    tara_minima_balancao           numeric,
    tara_maxima_balancao           numeric,
    desabilitar_pesagem_balancao   numeric(1) CHECK (desabilitar_pesagem_balancao IN (0, 1)),
    id_auto_texto_tara_logistica   numeric,   -- valmo.auto_texto; 0 or NULL = no tare notice
    email_dest_tara_logistica      varchar(2000),
    percentual_tolerancia_tara     numeric,
    percentual_tolerancia_carga    numeric,
    permite_pesagem_mult_romaneio  numeric(1),
    peso_medio_gancho              numeric,
    peso_medio_pallet              numeric
);

-- Load lists.
CREATE TABLE IF NOT EXISTS valmo_ven.romaneio (
    sequencial_romaneio           numeric PRIMARY KEY,
    sequencial_romaneio_mestre    numeric REFERENCES valmo_ven.romaneio,   -- NULL for a master list
    id_pesagem                    numeric REFERENCES valmo_pec.pesagem,
    codigo_empresa                numeric NOT NULL REFERENCES valmo_fis.empresa,
    codigo_veiculo                numeric REFERENCES valmo_fro.equipamento,
    quantidade_gancho             numeric,
    quantidade_pallet             numeric,
    diferenca_peso                numeric(15,3),
    data_liberacao_peso           timestamp(0),
    usuario_liberacao_peso        varchar(100),
    justificativa_liberacao_peso  varchar(1020),
    numero_container              varchar(30),
    numero_lacre                  varchar(30),
    lacre_navio                   varchar(30),
    lacre_inspecao                varchar(30),
    numero_lacre_agencia          varchar(30)
);
CREATE INDEX IF NOT EXISTS romaneio_pesagem ON valmo_ven.romaneio (id_pesagem);
CREATE INDEX IF NOT EXISTS romaneio_mestre ON valmo_ven.romaneio (sequencial_romaneio_mestre);

CREATE TABLE IF NOT EXISTS valmo_ven.pedido (
    sequencial_pedido    numeric PRIMARY KEY,
    sequencial_romaneio  numeric REFERENCES valmo_ven.romaneio,
    expedido             numeric(1) CHECK (expedido IN (0, 1)),   -- 1 = shipped
    situacao             varchar(1)                               -- 'F' = invoiced
);
CREATE INDEX IF NOT EXISTS pedido_romaneio ON valmo_ven.pedido (sequencial_romaneio);

CREATE TABLE IF NOT EXISTS valmo_ven.item_pedido (
    sequencial_item_pedido  numeric PRIMARY KEY,
    sequencial_pedido       numeric NOT NULL REFERENCES valmo_ven.pedido,
    expedido                numeric(1) CHECK (expedido IN (0, 1)),
    quantidade_peso_bruto   numeric(15,3)   -- shipped gross weight (kg)
);
CREATE INDEX IF NOT EXISTS item_pedido_pedido ON valmo_ven.item_pedido (sequencial_pedido);

CREATE TABLE IF NOT EXISTS valmo_ven.recepcao_produto (
    id_recepcao_produto  numeric PRIMARY KEY,
    id_pesagem           numeric REFERENCES valmo_pec.pesagem
);
CREATE INDEX IF NOT EXISTS recepcao_produto_pesagem ON valmo_ven.recepcao_produto (id_pesagem);

CREATE TABLE IF NOT EXISTS valmo_ven.entidade_email (
    id_entidade_email  bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    id_entidade        numeric NOT NULL,
    email              varchar(200) NOT NULL,
    tipo_mail          varchar(2)              -- 'PE' = address for notices
);
CREATE INDEX IF NOT EXISTS entidade_email_entidade ON valmo_ven.entidade_email (id_entidade, tipo_mail);

CREATE TABLE IF NOT EXISTS valmo_mat.nota_saida (
    nota_saida      numeric PRIMARY KEY,
    data_emissao    timestamp(0) NOT NULL,
    id_pesagem      numeric REFERENCES valmo_pec.pesagem,
    codigo_empresa  numeric REFERENCES valmo_fis.empresa
);
CREATE INDEX IF NOT EXISTS nota_saida_pesagem ON valmo_mat.nota_saida (id_pesagem);

------------------------------------------------------------------------------------------------
-- Scale stations
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo_pcp.balanca (
    id_balanca                  numeric PRIMARY KEY,
    nome_modelo_balanca         varchar(30) NOT NULL,
    rotina                      varchar(1),    -- reader routine: 'G' generic, other = model reader
    forma_envio_peso            numeric,
    posicao_inicio_seq_pesagem  numeric,
    tamanho_seq_pesagem         numeric
);

-- Columns that a station row and its items both carry (an item's value wins over the station's).
-- Written out twice below on purpose: both tables are plain ERP tables.
CREATE TABLE IF NOT EXISTS valmo_pcp.parametro_balanca (
    id_parametro_balanca            numeric PRIMARY KEY,
    estacao                         varchar(30) NOT NULL,   -- workstation name, upper case
    codigo_empresa                  numeric NOT NULL REFERENCES valmo_fis.empresa,
    balanca                         varchar(30),            -- model text when no scale model is linked
    -- shared with the items
    armazena_buffer                 numeric(1),
    bits_dados                      numeric,
    bits_parada                     numeric(2,1),
    bits_segundos                   numeric,
    caracter_estab                  varchar(5),
    caracter_zerada                 varchar(5),
    controle_fluxo                  varchar(20),
    fim_string                      numeric,
    inicio_string                   numeric,
    intervalo_peso                  numeric,
    mascara_string_peso             varchar(30),
    numero_decimais                 numeric,
    paridade                        varchar(20),
    porta                           varchar(60),
    posicoes_estab                  numeric,
    posicoes_peso                   numeric,
    quantidade_verificacao_peso     numeric,
    sleep                           numeric,
    tamanho_string                  numeric,
    utiliza_estabilizacao_balanca   numeric(1),
    variacao_verificacao_peso       numeric,
    -- station only
    utiliza_estabilizacao_balancao  numeric(1),
    porta_leitor                    varchar(60),
    tipo_leitor                     varchar(30),
    string_inicio_leitor            varchar(10),
    string_fim_leitor               varchar(10),
    bits_segundos_leitor            numeric,
    bits_dados_leitor               numeric,
    bits_parada_leitor              numeric(2,1),
    paridade_leitor                 varchar(20),
    controle_fluxo_leitor           varchar(20),
    enviar_feedback_leitor_serial   numeric,
    ativa_leitor_2                  numeric,
    porta_leitor_2                  varchar(60),
    tipo_leitor_2                   varchar(30),
    string_inicio_leitor_2          varchar(10),
    string_fim_leitor_2             varchar(10),
    bits_segundos_leitor_2          numeric,
    bits_dados_leitor_2             numeric,
    bits_parada_leitor_2            numeric(2,1),
    paridade_leitor_2               varchar(20),
    controle_fluxo_leitor_2         varchar(20),
    env_feedback_leitor_serial_2    numeric,
    porta_leitor_ph                 varchar(60),
    tipo_leitor_ph                  varchar(30),
    bits_segundos_leitor_ph         numeric,
    bits_dados_leitor_ph            numeric,
    bits_parada_leitor_ph           numeric(2,1),
    paridade_leitor_ph              varchar(20),
    controle_fluxo_leitor_ph        varchar(20),
    utiliza_leitor_ph               numeric,
    string_inicio_leitor_ph         varchar(10),
    string_fim_leitor_ph            varchar(10),
    tamanho_medicao_ph              numeric,
    posicao_inicio_medicao_ph       numeric,
    numero_decimais_medicao_ph      numeric,
    usa_spool_impressao_etiqueta    numeric(1),
    terminal_sem_porta_serial       numeric,
    utiliza_rfid                    numeric,
    equip_clas_confirmacao_auto     numeric(1),
    equip_clas_carc_ini_str         varchar(10),
    equip_clas_carc_fim_str         varchar(10),
    equip_clas_porta                varchar(60),
    equip_clas_bits_segundos        numeric,
    equip_clas_bits_dados           numeric,
    equip_clas_bits_parada          numeric,
    equip_clas_paridade             varchar(20),
    equip_clas_controle_fluxo       varchar(20),
    equip_clas_inicio_toucinho      numeric,
    equip_clas_tamanho_toucinho     numeric,
    equip_clas_inicio_lombo         numeric,
    equip_clas_tamanho_lombo        numeric,
    equip_clas_inicio_pcm           numeric,
    equip_clas_tamanho_pcm          numeric,
    trocar_prod_balanca_zerada      numeric,
    porta_impressora_1              varchar(60),
    porta_impressora_2              varchar(60),
    terminal_dif                    numeric,
    UNIQUE (estacao, codigo_empresa)
);

CREATE TABLE IF NOT EXISTS valmo_pcp.parametro_balanca_item (
    id_parametro_balanca_item       numeric PRIMARY KEY,
    id_parametro_balanca            numeric NOT NULL REFERENCES valmo_pcp.parametro_balanca,
    id_balanca                      numeric REFERENCES valmo_pcp.balanca,
    descricao                       varchar(60),
    padrao                          numeric(1) CHECK (padrao IN (0, 1)),   -- NULL counts as default
    -- shared with the station
    armazena_buffer                 numeric(1),
    bits_dados                      numeric,
    bits_parada                     numeric(2,1),
    bits_segundos                   numeric,
    caracter_estab                  varchar(5),
    caracter_zerada                 varchar(5),
    controle_fluxo                  varchar(20),
    fim_string                      numeric,
    inicio_string                   numeric,
    intervalo_peso                  numeric,
    mascara_string_peso             varchar(30),
    numero_decimais                 numeric,
    paridade                        varchar(20),
    porta                           varchar(60),
    posicoes_estab                  numeric,
    posicoes_peso                   numeric,
    quantidade_verificacao_peso     numeric,
    sleep                           numeric,
    tamanho_string                  numeric,
    utiliza_estabilizacao_balanca   numeric(1),
    variacao_verificacao_peso       numeric,
    -- item, then scale model
    forma_envio_peso                numeric,
    posicao_inicio_seq_pesagem      numeric,
    tamanho_seq_pesagem             numeric,
    -- item only
    tamanho_buffer                  numeric,
    comando_leitura_balanca         numeric,
    protocolo_captura_peso          numeric,
    comunicacao                     varchar(1),   -- 'S' serial, 'I' TCP, other = no link
    detectar_porta_serial           numeric(1),   -- 1 = automatic port detection
    ip                              varchar(60),
    ip_porta                        numeric
);
CREATE INDEX IF NOT EXISTS parametro_balanca_item_estacao ON valmo_pcp.parametro_balanca_item (id_parametro_balanca);

------------------------------------------------------------------------------------------------
-- The module's versions applied to this database (scripts/db-load.sh, db/migracoes/NNN_*.sql)
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo.balanca_migracao (
    versao    integer PRIMARY KEY,
    nome      varchar(100) NOT NULL,
    aplicada  timestamptz NOT NULL DEFAULT now()
);
