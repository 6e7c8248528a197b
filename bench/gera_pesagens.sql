-- Fills a database that holds the ERP schema (scripts/db-load.sh) and nothing else with the
-- weighings of a meat plant, for the register's benchmark (bench/run.sh registro):
--
--   psql -v n=1000000 -d DATABASE -f bench/gera_pesagens.sql
--
-- n weighings of 4 companies and 6 categories, the most recent first: every day of the plant has
-- its own number of weighings per company and category (weekdays busy, Sundays quiet, the last
-- eight days a harvest peak, about 5% less a year further back), and n decides only how far back
-- the history goes (about two weeks for 10 thousand, about five years for a million). Every value
-- comes from a hash of the weighing's day, company, category and place in the day, never from
-- random(), and the numbers (weighings, load lists, orders, items) count back from fixed bases:
-- the recent weeks are the same rows, numbers included, whatever n is.
--
-- What the rows look like:
--  - closed weighings mostly; pending ones mostly in the last two days (a few forgotten ones
--    further back); about 3% cancelled; rows older than three years may hold CANCELADO NULL;
--  - plates as the scale writes them ("ABC 1D23"); the fleet stores them with or without the
--    blank or a hyphen; some plates have two active vehicles, some only inactive ones, about 7%
--    of the recent weighings none at all; the history also weighs trucks retired since;
--  - categories 1 and 3 are checked against load lists: one master list per weighing (sometimes
--    none or two), some with child lists, 1 to 3 orders per list, 1 to 5 items per order; about
--    8% of the closed weighings' lists diverge, most of those released;
--  - gate records for most weighings of companies 1 and 2; partial exits for about 3%.
-- Ends with ANALYZE.
\set ON_ERROR_STOP on
\if :{?n}
\else
  \echo 'gera_pesagens.sql: say how many weighings: psql -v n=NUMBER'
  \quit
\endif
SET client_min_messages = warning;
-- the rows are consistent by construction: no foreign-key triggers while loading (superuser)
SET session_replication_role = replica;
SET work_mem = '256MB';
SET maintenance_work_mem = '512MB';

BEGIN;
DROP SCHEMA IF EXISTS gera CASCADE;
CREATE SCHEMA gera;

-- A number in [0, 1) from a key and a salt: the same on every run.
CREATE FUNCTION gera.u(k bigint, s integer) RETURNS float8
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT (hashint8extended(k, s) & 2147483647)::float8 / 2147483648.0 $$;

-- The plate of truck kp as the scale writes it: three letters, a blank, a digit, a letter (the
-- newer plates) or a digit, two digits. Different for every kp below 175760.
-- (A single expression, so that the planner inlines it.)
CREATE FUNCTION gera.placa(kp integer) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT chr(65 + (kp * 7919 % 17576 % 26)) || chr(65 + (kp * 7919 % 17576 / 26 % 26))
           || chr(65 + (kp * 7919 % 17576 / 676 % 26)) || ' ' || (kp / 17576 % 10)::text
           || CASE WHEN kp % 3 = 0 THEN (kp % 10)::text ELSE chr(65 + (kp * 7 % 26)) END
           || lpad((kp * 13 % 100)::text, 2, '0')
$$;

-- The same plate as a fleet record stores it: 0 without blank, 1 with a hyphen, 2 as typed.
CREATE FUNCTION gera.placa_frota(kp integer, forma integer) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE forma % 3 WHEN 0 THEN replace(gera.placa(kp), ' ', '')
                          WHEN 1 THEN replace(gera.placa(kp), ' ', '-')
                          ELSE gera.placa(kp) END
$$;

------------------------------------------------------------------------------------------------
-- Companies, categories, parameters, the session's user rights
------------------------------------------------------------------------------------------------
INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, endereco, numero, bairro, cidade, uf, fone, id_pais) VALUES
    (1, 'Frigorífico Matriz', 'Rodovia BR-163', 'km 12', 'Distrito Industrial', 'Campo Grande', 'MS', '67 3000-0001', 1),
    (2, 'Frigorífico Filial Norte', 'Avenida das Indústrias', '800', 'Centro', 'Sinop', 'MT', '66 3000-0002', 1),
    (3, 'Frigorífico Filial Sul', 'Rua do Comércio', '45', 'Vila Nova', 'Dourados', 'MS', '67 3000-0003', 1),
    (4, 'Fábrica de Rações', 'Estrada Municipal', 's/n', 'Zona Rural', 'Rio Verde', 'GO', '64 3000-0004', 1);
INSERT INTO valmo.usuario_empresa (usuario, codigo_empresa) SELECT current_user, e FROM generate_series(1, 4) e;
INSERT INTO valmo.config_valmo (id) VALUES (1);
INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento, informa_classificacao_graos,
                                         utiliza_ctrl_pesagem_parcial, pesagem_local_embarque) VALUES
    (1, 'Expedição Mercado Interno', 1, 0, 0, 0),
    (2, 'Recepção de Animais', 0, 0, 1, 0),
    (3, 'Expedição Mercado Externo', 1, 0, 1, 0),
    (4, 'Recepção de Grãos', 0, 1, 0, 0),
    (5, 'Subprodutos', 0, 0, 1, 0),
    (6, 'Diversos', 0, 0, 0, 0);
INSERT INTO valmo_pec.parametros (codigo_empresa, balanca, obrigatorio_entrada_veiculo)
     SELECT e, 'TOLEDO', CASE WHEN e <= 2 THEN 1 ELSE 0 END FROM generate_series(1, 4) e;
INSERT INTO valmo_ven.parametros (codigo_empresa, peso_minimo_balancao, peso_maximo_balancao, tara_minima_balancao,
                                  tara_maxima_balancao, desabilitar_pesagem_balancao, percentual_tolerancia_tara,
                                  percentual_tolerancia_carga, permite_pesagem_mult_romaneio, peso_medio_gancho, peso_medio_pallet)
     SELECT e, 200, 200, 500, 500, 0, 5, 2, 1, 1.8 + e / 10.0, 22 + e FROM generate_series(1, 4) e;
INSERT INTO valmo_fro.tipo_frota VALUES (1, 'Truck', 24000, 8000), (2, 'Carreta', 48000, 14000), (3, 'Bitrem', 74000, 20000);

------------------------------------------------------------------------------------------------
-- Fleet: 2500 trucks in service (plates 0..2499), 1 in 40 with a second active record, 1 in 8
-- with an older inactive one; plates 2500..2749 come to the scale without an active record (half
-- of them with an inactive one); the trucks retired over the years (plates from 3000) only in
-- the history. Each truck's record stores its plate in one of the three forms.
------------------------------------------------------------------------------------------------
INSERT INTO valmo_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, ativo_inativo, tara_kg, capacidade_carga, codigo_tipo)
SELECT 100000 + v.kp * 4 + v.r, gera.placa_frota(v.kp, v.kp + v.r), (ARRAY['SP', 'MS', 'MT', 'GO', 'PR'])[1 + v.kp % 5],
       v.ativo, 12000 + (v.kp * 37 + v.r * 500) % 6000, 20000 + (v.kp * 53) % 15000, 1 + v.kp % 3
  FROM (SELECT kp, 0 AS r, 'A' AS ativo FROM generate_series(0, 2499) kp
        UNION ALL SELECT kp, 1, 'A' FROM generate_series(0, 2499) kp WHERE kp % 40 = 0
        UNION ALL SELECT kp, 2, 'I' FROM generate_series(0, 2499) kp WHERE kp % 8 = 1
        UNION ALL SELECT kp, 0, 'I' FROM generate_series(2500, 2749) kp WHERE kp % 2 = 0
        UNION ALL SELECT kp, 0, 'I' FROM generate_series(3000, 3000 + 40 + :n / 250) kp) v;

------------------------------------------------------------------------------------------------
-- Weighings per day, company and category; then the n most recent of them
------------------------------------------------------------------------------------------------
CREATE TABLE gera.dia AS
SELECT d, e, c, n FROM (
    SELECT d, e, c,
           round(370 * we * wc * wd * tendencia * pico * (0.85 + 0.3 * gera.u(d * 100 + e * 10 + c, 1)))::int AS n
      FROM generate_series(0, 4000) d
     CROSS JOIN (VALUES (1, 1.0), (2, 0.6), (3, 0.35), (4, 0.15)) AS empresa(e, we)
     CROSS JOIN (VALUES (1, 0.35), (2, 0.25), (3, 0.12), (4, 0.10), (5, 0.10), (6, 0.08)) AS categoria(c, wc)
     CROSS JOIN LATERAL (
           SELECT CASE extract(isodow FROM current_date - d) WHEN 7 THEN 0.15 WHEN 6 THEN 0.5 ELSE 1.0 END AS wd,
                  1.0 - 0.05 * d / 365.0 AS tendencia,
                  CASE WHEN d <= 7 THEN 1.15 ELSE 1.0 + 0.08 * sin(2 * pi() * d / 365.0) END AS pico) f
) s WHERE n > 0;

-- whole days until n is reached; the oldest of them cut by the arrival order
CREATE TABLE gera.pes AS
WITH dias AS (
    SELECT d, sum(sum(n)) OVER (ORDER BY d) - sum(n) AS antes FROM gera.dia GROUP BY d
), linhas AS (
    SELECT g.d, g.e, g.c, i, g.d::bigint * 1000000 + g.e * 100000 + g.c * 10000 + i AS k
      FROM gera.dia g JOIN dias USING (d)
     CROSS JOIN generate_series(1, g.n) i
     WHERE dias.antes < :n
), ordem AS (
    SELECT l.*, gera.u(k, 3) AS hora,
           row_number() OVER (ORDER BY d, gera.u(k, 3) DESC, k) AS rn
      FROM linhas l
)
SELECT 9000000 - rn AS id, d, e, c, k,
       current_date - d + interval '5 hours' + hora * interval '17 hours' AS chegada,
       CASE WHEN gera.u(k, 10) < 0.03 THEN 'C'
            WHEN gera.u(k, 10) < 0.03 + CASE WHEN d = 0 THEN 0.5 WHEN d = 1 THEN 0.15 WHEN d <= 7 THEN 0.04
                                               WHEN d <= 60 THEN 0.01 ELSE 0.002 END THEN 'P'
            ELSE 'F' END AS situacao,
       c IN (1, 3) AS expedicao,               -- tare first, then the load
       CASE WHEN d <= 730 OR gera.u(k, 21) >= least(0.5, (d - 730) / 2000.0)
            THEN floor(power(gera.u(k, 20), 1.5) * 2750)::int
            ELSE 3000 + floor(gera.u(k, 20) * (40 + :n / 250))::int END AS kp,
       12000 + floor(gera.u(k, 11) * 6000) AS tara,
       4000 + floor(gera.u(k, 12) * 26000) AS carga
  FROM ordem
 WHERE rn <= :n;
ALTER TABLE gera.pes ADD PRIMARY KEY (id);

-- which weights were captured: both for the closed ones; for a pending one the first weight of its
-- kind (tare for loading, gross for reception) or none yet; for a cancelled one any
CREATE TABLE gera.peso AS
SELECT p.*,
       CASE WHEN situacao = 'F' THEN 3
            WHEN situacao = 'P' THEN CASE WHEN gera.u(k, 13) < 0.8 THEN CASE WHEN expedicao THEN 1 ELSE 2 END ELSE 0 END
            ELSE CASE WHEN gera.u(k, 13) < 0.5 THEN 3 WHEN gera.u(k, 13) < 0.65 THEN 1 WHEN gera.u(k, 13) < 0.8 THEN 2 ELSE 0 END
       END AS pesos   -- bit 1 tare, bit 2 gross
  FROM gera.pes p;
ALTER TABLE gera.peso ADD PRIMARY KEY (id);

------------------------------------------------------------------------------------------------
-- Gate records, weighings, partial exits
------------------------------------------------------------------------------------------------
INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, destino, data_chegada,
                                        data_entrada, data_saida, codigo_empresa)
SELECT id, gera.placa(kp), 'Motorista ' || kp, CASE WHEN expedicao THEN 'Expedição' ELSE 'Recepção' END,
       chegada - interval '25 minutes', chegada - interval '10 minutes',
       CASE WHEN situacao = 'P' AND d <= 1 THEN NULL ELSE chegada + interval '5 hours' END, e
  FROM gera.peso
 WHERE e <= 2 AND gera.u(k, 40) < 0.7;

INSERT INTO valmo_pec.pesagem (
    id_pesagem, placa, uf_placa, peso_bruto, data_peso_bruto, tara, data_tara, peso_liquido, id_categoria_pesagem,
    data_criacao, observacao, codigo_empresa, usuario, transportadora, marca_caminhao, motorista, identidade,
    diferenca_peso_tara, usuario_divergencia_tara, justificativa_divergencia_tara, numero_container, placa_container,
    uf_placa_container, umidade, ard_avar, impureza, esverdeado, documento_controle, justificativa_tara,
    peso_tara_conferencia, peso_bruto_conferencia, data_conferencia_tara, data_conferencia_bruto,
    usuario_conferencia_tara, usuario_conferencia_bruto, observacao_conferencia, sequencial_controle_veiculo,
    cancelado, usuario_cancelamento, data_cancelamento, usuario_alteracao, data_alteracao, peso_bruto_parcial,
    data_peso_bruto_parcial, local_pesagem_parcial, local_pesagem_final, data_encerramento_manual,
    usuario_encerramento_manual)
SELECT id, gera.placa(kp), (ARRAY['SP', 'MS', 'MT', 'GO', 'PR'])[1 + kp % 5],
       CASE WHEN pesos & 2 <> 0 THEN tara + carga ELSE 0 END,
       CASE WHEN pesos & 2 <> 0 THEN chegada + CASE WHEN expedicao THEN interval '1 minute' * (60 + floor(gera.u(k, 14) * 180))
                                                    ELSE interval '3 minutes' END END,
       CASE WHEN pesos & 1 <> 0 THEN tara ELSE 0 END,
       CASE WHEN pesos & 1 <> 0 THEN chegada + CASE WHEN expedicao THEN interval '3 minutes'
                                                    ELSE interval '1 minute' * (30 + floor(gera.u(k, 14) * 90)) END END,
       CASE WHEN pesos = 3 THEN carga ELSE 0 END,
       c, current_date - d, CASE WHEN gera.u(k, 30) < 0.1 THEN 'Observação da pesagem ' || id END, e,
       'balanca' || (1 + floor(gera.u(k, 31) * 6)), 'Transportadora ' || (1 + kp % 40),
       (ARRAY['Scania', 'Volvo', 'Mercedes-Benz', 'Iveco', 'DAF', 'Volkswagen'])[1 + kp % 6],
       'Motorista ' || kp, lpad((kp * 9973 % 100000000)::text, 9, '0'),
       -- tare divergence from the vehicle's registered tare
       CASE WHEN pesos & 1 <> 0 AND gera.u(k, 32) < 0.05 THEN 300 + floor(gera.u(k, 33) * 900) END,
       CASE WHEN pesos & 1 <> 0 AND gera.u(k, 32) < 0.05 THEN 'supervisor1' END,
       CASE WHEN pesos & 1 <> 0 AND gera.u(k, 32) < 0.05 THEN 'Tanque de combustível cheio' END,
       CASE WHEN c = 3 THEN 'MSCU' || lpad((id % 10000000)::text, 7, '0') END,
       CASE WHEN c = 3 THEN gera.placa((kp + 1000) % 2500) END, CASE WHEN c = 3 THEN 'SP' END,
       CASE WHEN c = 4 THEN round((11 + gera.u(k, 34) * 4)::numeric, 2) END,
       CASE WHEN c = 4 THEN round((gera.u(k, 35) * 3)::numeric, 2) END,
       CASE WHEN c = 4 THEN round((gera.u(k, 36) * 2)::numeric, 2) END,
       CASE WHEN c = 4 THEN round((gera.u(k, 37) * 1.5)::numeric, 2) END,
       CASE WHEN c = 4 THEN 'DC' || id END,
       CASE WHEN pesos & 1 <> 0 AND gera.u(k, 38) < 0.02 THEN 'Tara informada pelo motorista' END,
       -- checks of the weights by a second person (a few)
       CASE WHEN pesos & 1 <> 0 AND gera.u(k, 39) < 0.04 THEN tara + 20 END,
       CASE WHEN pesos & 2 <> 0 AND gera.u(k, 39) < 0.04 THEN tara + carga - 30 END,
       CASE WHEN pesos & 1 <> 0 AND gera.u(k, 39) < 0.04 THEN chegada + interval '20 minutes' END,
       CASE WHEN pesos & 2 <> 0 AND gera.u(k, 39) < 0.04 THEN chegada + interval '4 hours' END,
       CASE WHEN pesos & 1 <> 0 AND gera.u(k, 39) < 0.04 THEN 'conferente1' END,
       CASE WHEN pesos & 2 <> 0 AND gera.u(k, 39) < 0.04 THEN 'conferente1' END,
       CASE WHEN gera.u(k, 39) < 0.01 THEN 'Conferido na balança 2' END,
       CASE WHEN e <= 2 AND gera.u(k, 40) < 0.7 THEN id WHEN gera.u(k, 41) < 0.5 THEN 0 END,
       CASE WHEN situacao = 'C' THEN 1 WHEN d > 1095 AND gera.u(k, 42) < 0.4 THEN NULL ELSE 0 END,
       CASE WHEN situacao = 'C' THEN 'supervisor1' END,
       CASE WHEN situacao = 'C' THEN chegada + interval '6 hours' END,
       CASE WHEN gera.u(k, 43) < 0.3 THEN 'balanca' || (1 + floor(gera.u(k, 44) * 6)) END,
       CASE WHEN gera.u(k, 43) < 0.3 THEN chegada + interval '5 hours' END,
       -- partial gross weights of the categories that take them
       CASE WHEN c IN (2, 3, 5) AND pesos & 2 <> 0 AND gera.u(k, 45) < 0.5 THEN tara + floor(carga * 0.6) END,
       CASE WHEN c IN (2, 3, 5) AND pesos & 2 <> 0 AND gera.u(k, 45) < 0.5 THEN chegada + interval '40 minutes' END,
       CASE WHEN c IN (2, 3, 5) AND pesos & 2 <> 0 AND gera.u(k, 45) < 0.5 THEN 1 + floor(gera.u(k, 46) * 2) END,
       CASE WHEN c IN (2, 3, 5) AND pesos & 2 <> 0 AND gera.u(k, 45) < 0.5 THEN 1 + floor(gera.u(k, 47) * 2) END,
       CASE WHEN situacao = 'F' AND gera.u(k, 48) < 0.005 THEN chegada + interval '1 day' END,
       CASE WHEN situacao = 'F' AND gera.u(k, 48) < 0.005 THEN 'supervisor1' END
  FROM gera.peso
 ORDER BY id;

INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, usuario_saida, data_entrada,
                                    peso_entrada, usuario_entrada)
SELECT id, id, chegada + interval '1 hour', tara + 150, 'balanca1',
       CASE WHEN d <= 2 AND gera.u(k, 101) < 0.5 THEN NULL ELSE chegada + interval '3 hours' END,
       CASE WHEN d <= 2 AND gera.u(k, 101) < 0.5 THEN NULL ELSE tara + 120 END,
       CASE WHEN d <= 2 AND gera.u(k, 101) < 0.5 THEN NULL ELSE 'balanca1' END
  FROM gera.peso
 WHERE pesos & 1 <> 0 AND gera.u(k, 100) < 0.03;

------------------------------------------------------------------------------------------------
-- Load lists, orders, items of the categories checked against them
------------------------------------------------------------------------------------------------
-- weighing id * 8 + 0 or 1: master lists; + 2..5: child lists of master 0 (2, 3) and 1 (4, 5)
CREATE TABLE gera.lista AS
WITH pesagens AS (
    SELECT p.*, CASE WHEN gera.u(k, 50) < 0.05 THEN 0 WHEN gera.u(k, 50) < 0.9 THEN 1 ELSE 2 END AS mestres
      FROM gera.peso p
     WHERE expedicao AND (situacao = 'F' OR (situacao = 'P' AND pesos & 1 <> 0) OR (situacao = 'C' AND gera.u(k, 51) < 0.5))
), mestres AS (
    SELECT p.*, j FROM pesagens p CROSS JOIN LATERAL generate_series(0, p.mestres - 1) j
)
SELECT id * 8 + j AS seq, NULL::bigint AS mestre, id AS id_pesagem, mestres.* FROM mestres
UNION ALL
SELECT id * 8 + 2 + j * 2 + m, id * 8 + j, NULL, mestres.*
  FROM mestres
 CROSS JOIN LATERAL generate_series(0, CASE WHEN gera.u(k, 70 + j) < 0.05 THEN 1 WHEN gera.u(k, 70 + j) < 0.15 THEN 0 ELSE -1 END) m;

INSERT INTO valmo_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, id_pesagem, codigo_empresa, codigo_veiculo,
                                quantidade_gancho, quantidade_pallet, diferenca_peso, data_liberacao_peso,
                                usuario_liberacao_peso, justificativa_liberacao_peso, numero_container, numero_lacre,
                                lacre_navio, lacre_inspecao, numero_lacre_agencia)
SELECT seq, mestre, id_pesagem, e, CASE WHEN kp < 2500 THEN 100000 + kp * 4 END,
       CASE WHEN gera.u(seq, 52) < 0.4 THEN floor(gera.u(seq, 53) * 200) ELSE 0 END,
       CASE WHEN gera.u(seq, 54) < 0.3 THEN floor(gera.u(seq, 55) * 26) ELSE 0 END,
       -- divergence between the scale and the lists, found when the gross weight was taken
       CASE WHEN mestre IS NOT NULL OR pesos <> 3 THEN NULL
            WHEN gera.u(seq, 60) < 0.08 THEN (CASE WHEN gera.u(seq, 61) < 0.5 THEN -1 ELSE 1 END) * (50 + floor(gera.u(seq, 62) * 750))
            WHEN gera.u(seq, 63) < 0.3 THEN NULL ELSE 0 END,
       CASE WHEN mestre IS NULL AND pesos = 3 AND gera.u(seq, 60) < 0.08 AND gera.u(seq, 64) < 0.7
            THEN chegada + interval '5 hours' END,
       CASE WHEN mestre IS NULL AND pesos = 3 AND gera.u(seq, 60) < 0.08 AND gera.u(seq, 64) < 0.7 THEN 'supervisor1' END,
       CASE WHEN mestre IS NULL AND pesos = 3 AND gera.u(seq, 60) < 0.08 AND gera.u(seq, 64) < 0.7
            THEN 'Diferença de embalagem conferida' END,
       CASE WHEN c = 3 THEN 'MSCU' || lpad((id % 10000000)::text, 7, '0') END,
       CASE WHEN c = 3 THEN 'L' || seq END, CASE WHEN c = 3 THEN 'N' || seq END,
       CASE WHEN c = 3 THEN 'I' || seq END, CASE WHEN c = 3 THEN 'A' || seq END
  FROM gera.lista
 ORDER BY seq;

-- list * 4 + 0..2: orders. Closed weighings shipped nearly everything; a pending weighing with its
-- tare has shipped nothing yet, its first orders, or all (loading, done); cancelled ones half.
CREATE TABLE gera.pedido AS
SELECT l.seq * 4 + o AS sequencial_pedido, l.seq, o, l.situacao, l.k,
       CASE WHEN l.situacao = 'F' THEN (gera.u(l.seq * 4 + o, 81) < 0.98)::int
            WHEN l.situacao = 'P' THEN CASE WHEN gera.u(l.k, 82) < 0.4 THEN 0
                                            WHEN gera.u(l.k, 82) < 0.7 THEN (o = 0)::int ELSE 1 END
            ELSE (gera.u(l.seq * 4 + o, 81) < 0.5)::int END AS expedido
  FROM gera.lista l
 CROSS JOIN LATERAL generate_series(0, floor(gera.u(l.seq, 80) * 3)::int) o;

INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido, situacao)
SELECT sequencial_pedido, seq, expedido, CASE WHEN expedido = 1 AND situacao = 'F' THEN 'F' END
  FROM gera.pedido ORDER BY sequencial_pedido;

-- order * 8 + 0..4: items
INSERT INTO valmo_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, expedido, quantidade_peso_bruto)
SELECT pd.sequencial_pedido * 8 + m, pd.sequencial_pedido,
       CASE WHEN pd.expedido = 1 AND gera.u(pd.sequencial_pedido * 8 + m, 91) < 0.97 THEN 1 ELSE 0 END,
       round((300 + gera.u(pd.sequencial_pedido * 8 + m, 92) * 5000)::numeric, 3)
  FROM gera.pedido pd
 CROSS JOIN LATERAL generate_series(0, floor(gera.u(pd.sequencial_pedido, 90) * 5)::int) m
 ORDER BY 1;

-- numbers given from now on follow the generated ones
DO $$ BEGIN
    PERFORM setval('valmo_pec.sq_pesagem', 9000000);
    PERFORM setval('valmo_pec.sq_pesagem_item', 9000000);
END $$;

DROP SCHEMA gera CASCADE;
COMMIT;

RESET session_replication_role;
ANALYZE;
