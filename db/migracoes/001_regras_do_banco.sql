-- Version 1: what the database's own rules (db/regras.sql) keep: the supervisors' consents, the
-- captures declared in an open save, the ports' log, the trail's source for a weight written
-- outside the module, and the index of the open weighings by plate.

-- A supervisor's consent to one release or one trip's justification, made on the supervisor's
-- own connection, presented by the operator's session (sessao) and spent by the write.
CREATE TABLE valmo_pec.consentimento_liberacao (
    token    uuid PRIMARY KEY,
    usuario  name NOT NULL,                       -- the login that consented
    criado   timestamptz NOT NULL,
    sessao   text                                 -- valmo.chave_sessao() of the session that presented it
);

-- The capture sources the module declared in the open transaction, waiting for the weight
-- changes they explain (valmo_pec.grava_trilha_pesagem reads and removes them at commit).
CREATE TABLE valmo_pec.captura_declarada (
    ordem            bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    transacao        xid8 NOT NULL,
    id_pesagem       numeric NOT NULL,
    id_pesagem_item  numeric,
    peso             varchar(20) NOT NULL,
    valor            numeric(15,3) NOT NULL,
    origem           varchar(20) NOT NULL,
    estavel          smallint,
    estacao          varchar(30)
);
CREATE INDEX captura_declarada_transacao ON valmo_pec.captura_declarada (transacao, id_pesagem);

-- Which weighings' trails this transaction has written already (one pass per row and transaction).
CREATE TABLE valmo_pec.trilha_escrita (
    transacao        xid8 NOT NULL,
    id_pesagem       numeric NOT NULL,
    id_pesagem_item  numeric NOT NULL DEFAULT 0,
    PRIMARY KEY (transacao, id_pesagem, id_pesagem_item)
);

-- The scale ports set, by whom and when: written only by the ports' trigger (db/regras.sql).
CREATE TABLE valmo_pcp.parametro_balanca_porta (
    id                         bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    tabela                     varchar(30) NOT NULL,      -- parametro_balanca or parametro_balanca_item
    chave                      numeric NOT NULL,
    porta_anterior             varchar(60),
    porta                      varchar(60),
    usuario                    name NOT NULL,
    momento                    timestamp(0) NOT NULL
);

-- The trail's new source: a weight changed outside the module (no declared capture).
ALTER TABLE valmo_pec.pesagem_captura DROP CONSTRAINT pesagem_captura_origem_check;
ALTER TABLE valmo_pec.pesagem_captura ADD CONSTRAINT pesagem_captura_origem_check
    CHECK (origem IN ('BALANCA', 'ARQUIVO', 'DIGITADO', 'DIGITADO_FORA', 'FECHAMENTO_MANUAL', 'REABERTURA_MANUAL'));

-- the open weighings by plate (written any way), for the one-open-weighing check: a few rows of a
-- big table
CREATE INDEX pesagem_placa_aberta ON valmo_pec.pesagem (upper(replace(replace(placa, ' ', ''), '-', '')))
    WHERE coalesce(cancelado, 0) = 0 AND (coalesce(peso_bruto, 0) = 0 OR coalesce(tara, 0) = 0);
