-- Demo data of the truck-scale weighing module: two meat-packing companies, their fleet, staff,
-- scale stations, load lists and a few weeks of weighings ending today.
--
-- Run by scripts/db-load.sh --demo (superuser, one transaction) with these psql variables:
--   logo1, logo2              base64 of db/demo/logo1.png and logo2.png (company logos)
--   operador, supervisor,     LOGIN roles of the demo operator, supervisor and technician
--   tecnico
--   estacao                   workstation name (upper case) of the scale station rows
--   porta_tcp, porta_serial   TCP port (127.0.0.1) and serial port name of the simulated indicator
-- Every date is relative to the moment of loading (current_date, localtimestamp): the register's
-- default range (the last 7 days) shows rows, today's included, and the cases below hold on the
-- day of loading. The day is noted in valmo.demo_carga; scripts/demo.sh loads the data again on
-- any later day. Re-runnable: the tables it fills are emptied first.
--
-- Who is who
--   company 1  Frigorífico Vale Verde (TOLEDO, gate entry optional, one load list per weighing,
--              tare notice on, limits 300/500 kg)
--   company 2  Sulcarnes Alimentos (LIDER, gate entry mandatory, several load lists per weighing,
--              no tare notice, limits 200/400 kg)
--   operator   both companies; types no weight by hand, may reverse and check in categories 1-6 and 8
--              (no check in 6), has no row at all for category 7; cannot release divergences
--   supervisor both companies; every right in every category; releases divergences; no
--              permissao_usuario row (a missing row means "allowed")
--   technician company 1 only; no_delete 1; manual typing in categories 1 and 7; holds valmo_admin
--   Ana Paula Moreira (manager) and Roberto Vieira (director): no login, superiors of operator and
--              supervisor with 'PE' addresses, so a release mails them
--
-- Categories (every flag has a category of its own; the loading-site one has no billing check, so a
-- demo user can take a loading-site weighing from tare to final gross)
--   1 Recebimento de Gado            no flag at all
--   2 Expedição de Carne             billing check (load lists, orders, vehicle status, tare check)
--   3 Recebimento de Grãos           grain classification
--   4 Expedição Fracionada           partial-weighing items + billing check
--   5 Expedição - Local de Embarque  loading-site window (partial and final gross)
--   6 Saída de Subprodutos           control document
--   7 Transferência entre Unidades   gross and tare double-check; the operator has no rights row
--   8 Recebimento de Ração           grain classification + control document
--
-- Fleet cases (valmo_fro.equipamento)
--   IJK 5A67      two active vehicles (106 tare 15 500, 107 tare 16 900): the register uses 107
--   QAB 1C23      active 101 and an old inactive 120 with the same plate
--   MSO-4821, NRT-3377, LUX-2468, DVC-5150, ABC-1234
--                 written with a hyphen in the fleet; weighings store "MSO 4821"
--   HQW-9090      inactive, weighed weeks ago: the register lists it without vehicle tare, the detail
--                 window falls back to its latest weighing
--   GHT 7B88      inactive and never weighed: the detail window says "Veículo encontra-se Inativo"
--   PXA 3D45      active, never weighed
--   SCB 6H45, RSA 2J18  company 2's shipping trucks of today and yesterday (121, 122)
--   XYZ 9Z99, MNO 4P21, JKL 7788   third-party trucks, not in the fleet
--   fleet types: Carreta 800/600, Bitrem 1000/800 (used instead of the company's limits),
--                Truck 0/0 and Toco NULL/NULL (company limits apply)
--
-- Hand-written weighings (the rest is generated: a few hundred visits over 5 weeks, mostly closed,
-- some cancelled, some pending, at least one per company, category and state; closed billing-
-- checked ones carry shipped load lists within limits, invoiced with an outgoing invoice from the
-- day before yesterday back, a quarter of company 2's on two master lists; finished receipts older
-- than yesterday carry a goods receipt; a few "Expedição de Carne" tares are 7 % off and justified,
-- with a notice for company 1). Weighings are numbered in the order of their first weight, so the
-- newest are on top of the register's list.
--   pending, company 1
--     QAB 1C23 cat 2 today    tare only, cancelado 0, gate entry 4 in use; orders not shipped: status 'L'
--     IJK 5A67 cat 2 today    tare only, cancelado NULL (an older row's flag: the open-weighing
--                             check counts it as not cancelled, so it blocks a new weighing of IJK 5A67);
--                             one order shipped, one not: status 'E'; a shipped order with an unshipped item
--     KMT 1H90 cat 2 yesterday tare only, master + child list all shipped: status 'C'
--     BRA 2E19 cat 2 today    no weight yet: status 'A'
--     NRT 3377 cat 1 today    gross only, cancelado NULL
--     XYZ 9Z99 cat 1 today    gross only from the link, capture date left empty
--     FOR 6G12 cat 3 today    gross only with grain classification
--     ABC 1234 cat 3 today    just created (both weights 0)
--     QAC 4E56 cat 4 today    items: finished trip, divergent trip justified, exit still pending ("Sim")
--     AZU 8K21 cat 4 yesterday items: older divergent trip NOT justified (blocks a new trip), newer fine
--     TRS 4J77 cat 5 today    tare + partial gross at Caixaria: may be closed by hand
--     MNO 4P21 cat 5 today    tare only (a third-party truck at the loading site), cancelado NULL
--     MSO 4821 cat 6 today    tare + control document
--     ABC 1D23 cat 7 today    tare checked by the supervisor
--     JKL 7788 cat 8 today    gross with classification and document
--     LUX 2468 cat 2 16 days ago  open, cancelado 0: too old to block a new weighing
--     DVC 5150 cat 1 14 days ago  open, cancelado 0: blocks a new billing-checked weighing of DVC 5150
--   closed, company 1
--     RKD 2F34 cat 2 2 days ago   load-list divergence (700 kg over the 500 kg limit), not released
--     QAC 4E56 cat 2 3 days ago   divergence 1 242 kg (Carreta limit 800) released by the supervisor; invoiced
--     IJK 5A67 cat 2 4 days ago   master +250 and child -250: differences sum to 0, no divergence
--     NRT 3377 cat 2 5 days ago   export container with seals on the lists; invoiced; outgoing invoice
--     TRS 4J77 cat 2 6 days ago   invoiced through its child list only
--     QAB 1C23 cat 2 yesterday    tare 1 250 kg above the registered tare, justified; notice queued
--     TRS 4J77 cat 2 8 days ago   tare 1 200 kg below the registered tare, justified; notice sent
--                                 (the generated tare divergences of company 1 have sent notices too)
--     ABC 1234 cat 2 7 days ago   orders unshipped after weighing: loaded weight 0
--     RKD 2F34 cat 2 today        shipped within limits; tare 620 kg below the registered one,
--                                 justified; notice queued
--     ABC 1D23 cat 1 2 days ago   goods receipt (cannot be cancelled)
--     MNO 4P21 cat 1 today        nothing downstream: may be cancelled
--     FOR 6G12 cat 3 2 days ago   classification + goods receipt
--     MSO 4821 cat 6 yesterday    control document + outgoing invoice
--     ABC 1D23 cat 7 yesterday    both weights double-checked
--     KMT 1H90 cat 4 6 days ago   two finished trips, invoiced list
--     TRS 4J77 cat 5 2 days ago   partial (Caixaria) and final (Tendal) gross
--     QAB 1C23 cat 5 4 days ago   closed by hand (partial moved to final, manual closing stamp)
--     HQW 9090 cat 1 28 and 33 days ago  vehicle inactive since
--   cancelled, company 1
--     BRA 2E19 cat 2 (both weights), XYZ 9Z99 cat 1 (gross only), LUX 2468 cat 5 (loading site),
--     JKL 7788 cat 2 (no weight: status 'A' on the cancelled tab)
--   company 2 (every weighing has a gate entry)
--     KMT 1H90 cat 2 yesterday    two master lists, 1 060 kg over the Bitrem limit: divergence
--     ABC 1D23 cat 2 2 days ago   divergence released; invoiced
--     BRA 2E19 cat 2 4 days ago   invoiced
--     SCB 6H45 cat 2 today        pending, status 'L'
--     DVC 5150 cat 5 today        pending with partial gross at Tendal
--     ABC 1234 cat 5 3 days ago   closed, partial Tendal, final Caixaria
--     RSA 2J18 cat 4 yesterday    pending, one finished trip and one pending exit, cancelado NULL
--     RKD 2F34 cat 2 5 days ago   cancelled
--   load list 38040 (company 1) has no truck yet
--   gate entries (valmo_pec.controle_veiculo)
--     company 1: 1 QAC 4E56, 2 RKD 2F34, 3 KMT 1H90 open and free; 4 in use; 5, 6 closed and used;
--                7 MSO 4821 closed and free (truck gone)
--     company 2: 11 KMT 1H90, 12 AZU 8K21, 13 LUX 2468, 14 FOR 6G12 open and free; 15 BRA 2E19 closed
--                and free; 16-18 in use by pending weighings; the others (100000 + weighing number)
--                closed with their weighings, or open while the weighing is pending
--     RKD 2F34 (company 1) and LUX 2468 (company 2) have no open weighing the check sees, so a new
--     "Expedição de Carne" weighing can use them; KMT 1H90, AZU 8K21 and QAC 4E56 are blocked by one.
--   a truck has one open weighing at most (as the open-weighing check sees them: last 15 days, CANCELADO
--   0 or NULL), except the trucks of pending receipts and by-products, so every pending billing-checked
--   weighing can be saved; generated pending weighings carry CANCELADO NULL, like older rows of the
--   ERP, and never take a truck of the pending billing-checked cases, nor RKD 2F34 or LUX 2468.
--
-- Net weight follows what the detail window writes: gross less tare at every capture, so a weighing
-- with only its tare shows a negative net weight until the gross weight arrives.

SET client_min_messages = warning;
-- the helper calls below return values nobody needs to see
\o /dev/null

TRUNCATE valmo_fis.pais, valmo_fis.empresa, valmo.config_valmo, valmo.permissao_usuario, valmo.usuario_empresa,
         valmo.auto_texto, valmo.processo_notificacao, valmo.notificacao, valmo_mat.estado,
         valmo_rh.funcionario, valmo_rh.funcionario_subordinado, valmo_fro.tipo_frota, valmo_fro.marca,
         valmo_fro.proprietario, valmo_fro.equipamento, valmo_pec.categoria_pesagem,
         valmo_pec.categoria_pesagem_usuario, valmo_pec.parametros, valmo_pec.controle_veiculo,
         valmo_pec.pesagem, valmo_pec.pesagem_item, valmo_ven.parametros, valmo_ven.romaneio, valmo_ven.pedido,
         valmo_ven.item_pedido, valmo_ven.recepcao_produto, valmo_ven.entidade_email, valmo_mat.nota_saida,
         valmo_pcp.balanca, valmo_pcp.parametro_balanca, valmo_pcp.parametro_balanca_item
    RESTART IDENTITY CASCADE;

------------------------------------------------------------------------------------------------
-- Countries, companies, states, installation settings
------------------------------------------------------------------------------------------------
INSERT INTO valmo_fis.pais (id_pais, codigo_pais, nome) VALUES
    (1, 55, 'Brasil'),
    (2, 598, 'Uruguai'),
    (3, 595, 'Paraguai');

-- Outgoing mail goes to the demo's local SMTP sink (127.0.0.1, port BALANCA_SMTP_PORT of the demo
-- settings, plain, no login); no POP.
INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, endereco, numero, bairro, cidade, uf, fone, logotipo, id_pais,
                               smtp, pop3, porta, mail_faturamento_saida, senha_faturamento,
                               possui_conexao_segura_ssl, utiliza_autenticacao_servidor, gravar_senha_autenticacao) VALUES
    (1, 'Frigorífico Vale Verde Ltda', 'Rodovia BR-163, km 487', 's/n', 'Distrito Industrial Indubrasil',
     'Campo Grande', 'MS', '(67) 3321-4400', decode(:'logo1', 'base64'), 1,
     '127.0.0.1', NULL, :'porta_smtp', 'balanca@frigorifico.example', NULL, 0, 0, 0),
    (2, 'Sulcarnes Alimentos S.A.', 'Avenida das Indústrias', '2150', 'Parque Industrial',
     'Chapecó', 'SC', '(49) 3319-7000', decode(:'logo2', 'base64'), 1,
     '127.0.0.1', NULL, :'porta_smtp', 'balanca.sulcarnes@frigorifico.example', NULL, 0, 0, 0);

INSERT INTO valmo_mat.estado (uf, nome) VALUES
    ('.', 'Não informado'),
    ('AC', 'Acre'), ('AL', 'Alagoas'), ('AP', 'Amapá'), ('AM', 'Amazonas'), ('BA', 'Bahia'), ('CE', 'Ceará'),
    ('DF', 'Distrito Federal'), ('ES', 'Espírito Santo'), ('GO', 'Goiás'), ('MA', 'Maranhão'),
    ('MT', 'Mato Grosso'), ('MS', 'Mato Grosso do Sul'), ('MG', 'Minas Gerais'), ('PA', 'Pará'),
    ('PB', 'Paraíba'), ('PR', 'Paraná'), ('PE', 'Pernambuco'), ('PI', 'Piauí'), ('RJ', 'Rio de Janeiro'),
    ('RN', 'Rio Grande do Norte'), ('RS', 'Rio Grande do Sul'), ('RO', 'Rondônia'), ('RR', 'Roraima'),
    ('SC', 'Santa Catarina'), ('SP', 'São Paulo'), ('SE', 'Sergipe'), ('TO', 'Tocantins');

-- dot-matrix ticket, no weight file (read the scale link), vehicle tare check on
INSERT INTO valmo.config_valmo (id, calculo_faturamento, layout_ticket_balancao, arquivo_balancao, utiliza_validacao_carga_exped)
VALUES (1, NULL, NULL, NULL, 1);

------------------------------------------------------------------------------------------------
-- Users: companies and rights switches
------------------------------------------------------------------------------------------------
INSERT INTO valmo.usuario_empresa (usuario, codigo_empresa) VALUES
    (:'operador', 1), (:'operador', 2),
    (:'supervisor', 1), (:'supervisor', 2),
    (:'tecnico', 1);

-- the supervisor has no row: a missing row allows everything
INSERT INTO valmo.permissao_usuario (usuario, no_insert, no_update, no_delete) VALUES
    (:'operador', 0, 0, 0),
    (:'tecnico', 0, 0, 1);

------------------------------------------------------------------------------------------------
-- Weighing categories and category rights
------------------------------------------------------------------------------------------------
INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento, informa_classificacao_graos,
        utiliza_ctrl_pesagem_parcial, pesagem_local_embarque, informa_doc_controle, conferir_peso_bruto, conferir_tara) VALUES
    (1, 'Recebimento de Gado',           0, 0, 0, 0,    0, 0, 0),
    (2, 'Expedição de Carne',            1, 0, 0, 0,    0, 0, 0),
    (3, 'Recebimento de Grãos',          0, 1, 0, NULL, 0, 0, 0),
    (4, 'Expedição Fracionada',          1, 0, 1, 0,    0, 0, 0),
    (5, 'Expedição - Local de Embarque', 0, 0, 0, 1,    0, 0, 0),
    (6, 'Saída de Subprodutos',          0, 0, 0, NULL, 1, 0, 0),
    (7, 'Transferência entre Unidades',  0, 0, 0, 0,    0, 1, 1),
    (8, 'Recebimento de Ração',          0, 1, 0, 0,    1, 0, 0);

INSERT INTO valmo_pec.categoria_pesagem_usuario (id_categoria_pesagem, usuario, permite_alterar_peso_balancao,
        permite_conferir_pesagem, permite_estornar_peso_balancao)
SELECT c, :'operador', 0, CASE WHEN c = 6 THEN 0 ELSE 1 END, 1
  FROM unnest(ARRAY[1, 2, 3, 4, 5, 6, 8]) c                 -- no row for category 7
UNION ALL
SELECT c, :'supervisor', 1, 1, 1 FROM generate_series(1, 8) c
UNION ALL
SELECT c, :'tecnico', 1, 1, 1 FROM unnest(ARRAY[1, 7]) c;

-- Weighing parameters: company 2 demands a gate entry for every weighing.
INSERT INTO valmo_pec.parametros (codigo_empresa, balanca, obrigatorio_entrada_veiculo) VALUES
    (1, 'TOLEDO', 0),
    (2, 'LIDER', 1);

------------------------------------------------------------------------------------------------
-- Fleet
------------------------------------------------------------------------------------------------
INSERT INTO valmo_fro.tipo_frota (codigo_tipo, descricao, peso_maximo_frota_balancao, peso_minimo_frota_balancao) VALUES
    (1, 'Carreta', 800, 600),
    (2, 'Truck', 0, 0),
    (3, 'Toco', NULL, NULL),
    (4, 'Bitrem', 1000, 800);

INSERT INTO valmo_fro.marca (codigo_marca, descricao) VALUES
    (1, 'Scania'), (2, 'Volvo'), (3, 'Mercedes-Benz'), (4, 'Volkswagen'), (5, 'Iveco'), (6, 'DAF'), (7, 'Ford');

INSERT INTO valmo_fro.proprietario (codigo_proprietario, descricao) VALUES
    (1, 'Transportes Pantanal Ltda'),
    (2, 'Rodoviária Gaúcha Cargas Ltda'),
    (3, 'TransBoi Logística Ltda'),
    (4, 'Frota Própria'),
    (5, 'Expresso Serra Azul Ltda'),
    (6, 'Cooperativa Agroindustrial Centro-Oeste');

-- id_entidade_motorista points at the drivers' staff rows (valmo_rh.funcionario.id_entidade 3001-3009)
INSERT INTO valmo_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, ativo_inativo, tara_kg, capacidade_carga,
                                   codigo_tipo, codigo_marca, codigo_proprietario, id_entidade_motorista) VALUES
    (101, 'QAB 1C23', 'MS', 'A', 15800, 32000, 1, 1, 3, 3001),
    (102, 'QAC 4E56', 'MS', 'A', 16200, 33000, 1, 2, 1, 3002),
    (103, 'RKD 2F34', 'PR', 'A',  9800, 14000, 2, 3, 4, 3003),
    (104, 'MSO-4821', 'MS', 'A',  7200,  8000, 3, 4, 4, NULL),
    (105, 'NRT-3377', 'MS', 'A', 19600, 45000, 4, 1, 1, 3004),
    (106, 'IJK 5A67', 'RS', 'A', 15500, 30000, 1, 6, 2, 3005),
    (107, 'IJK 5A67', 'RS', 'A', 16900, 31000, 1, 2, 2, 3006),   -- same plate as 106, higher code wins
    (108, 'BRA 2E19', 'SC', 'A',  9500, 12000, 2, 5, 5, NULL),
    (109, 'HQW-9090', 'MG', 'I', 14500, 28000, 1, 3, 6, 3007),   -- inactive, weighed before
    (110, 'GHT 7B88', 'SP', 'I',  8800, 10000, 2, 4, NULL, NULL), -- inactive, never weighed
    (111, 'PXA 3D45', 'MS', 'A', 16000, 32000, 1, 1, 3, NULL),   -- never weighed
    (112, 'AZU 8K21', 'PR', 'A', 10200, 14000, 2, 3, 5, 3008),
    (113, 'FOR 6G12', 'GO', 'A',  7400,  8500, 3, 7, 6, NULL),
    (114, 'KMT 1H90', 'MT', 'A', 20100, 46000, 4, 2, 1, 3001),
    (115, 'LUX-2468', 'RS', 'A',  9900, 13500, 2, 6, 2, NULL),
    (116, 'TRS 4J77', 'MS', 'A', 16400, 32000, 1, 1, 3, 3002),
    (117, 'DVC-5150', 'MS', 'A',  6900,  7500, 3, 4, 4, NULL),
    (118, 'ABC 1D23', 'SP', 'A', 15900, 30000, 1, 5, 5, 3009),
    (119, 'ABC-1234', 'SP', 'A', 10100, 14000, 2, 3, 4, NULL),
    (120, 'QAB 1C23', 'MS', 'I', 14000, 27000, 1, 3, 3, NULL),   -- the plate's former truck, sold
    (121, 'SCB 6H45', 'SC', 'A', 15500, 30000, 1, 2, 5, 3005),
    (122, 'RSA 2J18', 'RS', 'A', 15800, 32000, 1, 1, 3, 3001);

------------------------------------------------------------------------------------------------
-- Staff, superiors and their notice addresses
------------------------------------------------------------------------------------------------
INSERT INTO valmo_rh.funcionario (codigo_funcionario, username, nome, id_entidade, libera_carregamento_divergente) VALUES
    (1, :'operador',   'João Batista Ferreira',    2001, 0),
    (2, :'supervisor', 'Marcos Antônio Ribeiro',   2002, 1),
    (3, :'tecnico',    'Carlos Eduardo Nunes',     2003, NULL),
    (4, NULL,          'Ana Paula Moreira',        2004, 1),     -- logistics manager
    (5, NULL,          'Roberto Carlos Vieira',    2005, NULL),  -- plant director
    -- drivers of the own and contracted fleet
    (10, NULL, 'Antônio Carlos da Silva', 3001, NULL),
    (11, NULL, 'José Roberto Almeida',    3002, NULL),
    (12, NULL, 'Francisco Pereira Lima',  3003, NULL),
    (13, NULL, 'Luiz Fernando Souza',     3004, NULL),
    (14, NULL, 'Sebastião Rodrigues',     3005, NULL),
    (15, NULL, 'Paulo Sérgio Costa',      3006, NULL),
    (16, NULL, 'Valdir Schneider',        3007, NULL),
    (17, NULL, 'Edson Luís Becker',       3008, NULL),
    (18, NULL, 'Marcelo Tavares',         3009, NULL);

INSERT INTO valmo_rh.funcionario_subordinado (codigo_funcionario, codigo_subordinado) VALUES
    (4, 1), (4, 2),     -- the manager over operator and supervisor
    (5, 1), (5, 2),     -- the director too
    (2, 1);             -- the supervisor over the operator (no 'PE' address: not mailed)

INSERT INTO valmo_ven.entidade_email (id_entidade, email, tipo_mail) VALUES
    (2004, 'ana.moreira@frigorifico.example', 'PE'),
    (2004, 'logistica@frigorifico.example', 'PE'),
    (2005, 'roberto.vieira@frigorifico.example', 'PE'),
    (2005, 'diretoria@frigorifico.example', 'CO'),          -- not a notice address
    (2002, 'marcos.ribeiro@frigorifico.example', 'CO'),
    (2001, 'joao.ferreira@frigorifico.example', NULL);

------------------------------------------------------------------------------------------------
-- Notices and sales parameters
------------------------------------------------------------------------------------------------
INSERT INTO valmo.auto_texto (id_auto_texto, descricao, assunto, mensagem) VALUES
    (1, 'Balança - divergência de tara (logística)', 'Divergência de tara na balança',
     E'Prezados,\n\nO veículo <PLACA_VEICULO> foi pesado com tara de <TARA_PESAGEM> kg, '
     || E'mas a tara cadastrada na frota é de <TARA_VEICULO> kg (diferença de <DIFERENCA_TARA> kg).\n'
     || E'Justificativa informada na balança: <MOTIVO_LIBERACAO>\n\n'
     || E'Favor conferir o cadastro do veículo <placa_veiculo>.\n\nMensagem automática da balança rodoviária.'),
    (2, 'Expedição - romaneio liberado', 'Romaneio liberado com divergência de peso',
     E'Um romaneio foi liberado com divergência de peso. Consulte o relatório de divergências.');

INSERT INTO valmo.processo_notificacao (id_processo_notificacao, descricao, remetente_default) VALUES
    (1, 'Expedição - liberação de romaneio', 'expedicao@frigorifico.example'),
    (5, 'Balança - divergência de tara', 'balanca@frigorifico.example');

INSERT INTO valmo_ven.parametros (codigo_empresa, peso_minimo_balancao, peso_maximo_balancao, tara_minima_balancao,
        tara_maxima_balancao, desabilitar_pesagem_balancao, id_auto_texto_tara_logistica, email_dest_tara_logistica,
        percentual_tolerancia_tara, percentual_tolerancia_carga, permite_pesagem_mult_romaneio,
        peso_medio_gancho, peso_medio_pallet) VALUES
    (1, 300, 500, 4000, 25000, 0, 1, 'logistica@frigorifico.example;frota@frigorifico.example',
     5, 2, 0, 1.8, 25),
    (2, 200, 400, 4000, 25000, 0, 0, NULL,
     5, 3, 1, 1.5, 22);

------------------------------------------------------------------------------------------------
-- Scale stations
------------------------------------------------------------------------------------------------
-- Frame of the indicator (and of `balanca-scale simulate`): a Toledo-style continuous output,
-- 15 characters, sent several times a second:
--   1       STX (0x02)                                   inicio_string 2
--   2       status: 'E' stable, 'M' in motion            caracter_estab 'E' (caracter_zerada 'M')
--   3-8     gross weight, 6 digits, kg, zero-padded      tamanho_string 6, numero_decimais 0
--   9-14    tare, 6 digits (not read)
--   15      CR (0x0D)                                    fim_string 13
-- e.g. STX "E018420000000" CR = 18 420 kg, stable.
-- The generic reader (rotina 'G', every TCP link) counts positions from the start of the received
-- text: weight at 3 (posicoes_peso), status at 2 (posicoes_estab). The TOLEDO model reader counts
-- them from the STX: weight at STX + 2, status at STX + 1, so the serial TOLEDO item overrides both.
-- Stability: the indicator's 'E' (utiliza_estabilizacao_balanca 1); the model reader's repetition
-- count needs 3 readings within 10 kg.
INSERT INTO valmo_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso, posicao_inicio_seq_pesagem,
                               tamanho_seq_pesagem) VALUES
    (1, 'TOLEDO', 'T', NULL, NULL, NULL),
    (2, 'GENERICO STX/CR', 'G', NULL, NULL, NULL),
    (3, 'LIDER', NULL, NULL, NULL, NULL);                -- no routine: read as 'G'

-- The station rows hold the frame layout; the items hold the link (an item value wins over the
-- station's, so the TCP items leave the frame columns empty and inherit them).
INSERT INTO valmo_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca,
        armazena_buffer, bits_dados, bits_parada, bits_segundos, caracter_estab, caracter_zerada, controle_fluxo,
        fim_string, inicio_string, intervalo_peso, mascara_string_peso, numero_decimais, paridade, porta,
        posicoes_estab, posicoes_peso, quantidade_verificacao_peso, sleep, tamanho_string,
        utiliza_estabilizacao_balanca, variacao_verificacao_peso, utiliza_estabilizacao_balancao,
        terminal_sem_porta_serial, utiliza_rfid, utiliza_leitor_ph)
VALUES
    (1, upper(:'estacao'), 1, 'TOLEDO',
     0, 8, 1, 9600, 'E', 'M', 'NENHUM', 13, 2, 10, '###,###,##0', 0, 'NENHUM', NULL,
     2, 3, 3, 100, 6, 1, 10, 1, 0, 0, 0),
    (2, upper(:'estacao'), 2, 'LIDER',
     0, 8, 1, 9600, 'E', 'M', 'NENHUM', 13, 2, 10, '###,###,##0', 0, 'NENHUM', NULL,
     2, 3, 3, 100, 6, 1, 10, 1, 0, 0, 0),
    -- a gatehouse terminal without items: no scale link, model name from the station
    (3, 'PORTARIA-02', 1, 'TOLEDO',
     0, 8, 1, 9600, 'E', 'M', 'NENHUM', 13, 2, 10, '###,###,##0', 0, 'NENHUM', NULL,
     2, 3, 3, 100, 6, 1, 10, 1, 1, 0, 0);

INSERT INTO valmo_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao, padrao,
        bits_dados, bits_parada, bits_segundos, controle_fluxo, paridade, porta, posicoes_estab, posicoes_peso,
        tamanho_buffer, comunicacao, detectar_porta_serial, ip, ip_porta)
VALUES
    -- default: the indicator over TCP, generic reader
    (11, 1, 2, 'Balança rodoviária - TCP', 1,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     0, 'I', 0, '127.0.0.1', :'porta_tcp'::numeric),
    -- the same indicator on its serial output, TOLEDO model reader
    (12, 1, 1, 'Balança rodoviária - serial Toledo', 0,
     8, 1, 9600, 'NENHUM', 'NENHUM', :'porta_serial', 1, 2,
     0, 'S', 0, NULL, NULL),
    -- company 2: no PADRAO (NULL counts as default), model without routine
    (21, 2, 3, 'Balança rodoviária Líder - TCP', NULL,
     NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     0, 'I', 0, '127.0.0.1', :'porta_tcp'::numeric);

------------------------------------------------------------------------------------------------
-- Helpers for the weighings (temporary: gone when the load ends)
------------------------------------------------------------------------------------------------

-- Uniform pseudo-random number in [0, 1) from two integers: the same data at every load.
CREATE FUNCTION pg_temp.h(a integer, b integer) RETURNS float8 LANGUAGE sql IMMUTABLE AS $$
    SELECT (hashint8(a::bigint * 92821 + b::bigint * 68917) & 2147483647)::float8 / 2147483648.0
$$;

-- A moment today, m minutes ago, never before midnight.
CREATE FUNCTION pg_temp.hoje(m integer) RETURNS timestamp LANGUAGE sql STABLE AS $$
    SELECT greatest(current_date::timestamp, localtimestamp(0) - make_interval(mins => m))
$$;

-- A moment d days ago at the given time of day.
CREATE FUNCTION pg_temp.dia(d integer, hora time) RETURNS timestamp LANGUAGE sql STABLE AS $$
    SELECT (current_date - d) + hora
$$;

-- Trucks as the weighings know them: plate as typed through the mask, with the carrier, make,
-- driver and tare the scale house sees (the register's vehicle for fleet plates).
CREATE TEMP TABLE demo_veiculo (
    placa           varchar(10) PRIMARY KEY,
    uf              varchar(2),
    transportadora  varchar(100),
    marca           varchar(60),
    motorista       varchar(100),
    identidade      varchar(30),
    tara            numeric,
    capacidade      numeric
);
INSERT INTO demo_veiculo VALUES
    ('QAB 1C23', 'MS', 'TransBoi Logística Ltda', 'Scania', 'Antônio Carlos da Silva', '001234567 SSP/MS', 15800, 32000),
    ('QAC 4E56', 'MS', 'Transportes Pantanal Ltda', 'Volvo', 'José Roberto Almeida', '001876543 SSP/MS', 16200, 33000),
    ('RKD 2F34', 'PR', 'Frota Própria', 'Mercedes-Benz', 'Francisco Pereira Lima', '7.654.321-0 SSP/PR', 9800, 14000),
    ('MSO 4821', 'MS', 'Frota Própria', 'Volkswagen', 'Reinaldo Matos Figueira', '000998877 SSP/MS', 7200, 8000),
    ('NRT 3377', 'MS', 'Transportes Pantanal Ltda', 'Scania', 'Luiz Fernando Souza', '001112223 SSP/MS', 19600, 45000),
    ('IJK 5A67', 'RS', 'Rodoviária Gaúcha Cargas Ltda', 'Volvo', 'Paulo Sérgio Costa', '4012345678 SSP/RS', 16900, 31000),
    ('BRA 2E19', 'SC', 'Expresso Serra Azul Ltda', 'Iveco', 'Jair Bolzan', '5.432.109 SSP/SC', 9500, 12000),
    ('HQW 9090', 'MG', 'Cooperativa Agroindustrial Centro-Oeste', 'Mercedes-Benz', 'Valdir Schneider', 'MG-12.345.678', 14500, 28000),
    ('AZU 8K21', 'PR', 'Expresso Serra Azul Ltda', 'Mercedes-Benz', 'Edson Luís Becker', '8.765.432-1 SSP/PR', 10200, 14000),
    ('FOR 6G12', 'GO', 'Cooperativa Agroindustrial Centro-Oeste', 'Ford', 'Geraldo Pires', '3344556 SSP/GO', 7400, 8500),
    ('KMT 1H90', 'MT', 'Transportes Pantanal Ltda', 'Volvo', 'Antônio Carlos da Silva', '001234567 SSP/MS', 20100, 46000),
    ('LUX 2468', 'RS', 'Rodoviária Gaúcha Cargas Ltda', 'DAF', 'Ivo Stein', '3098765432 SSP/RS', 9900, 13500),
    ('TRS 4J77', 'MS', 'TransBoi Logística Ltda', 'Scania', 'José Roberto Almeida', '001876543 SSP/MS', 16400, 32000),
    ('DVC 5150', 'MS', 'Frota Própria', 'Volkswagen', 'Reinaldo Matos Figueira', '000998877 SSP/MS', 6900, 7500),
    ('ABC 1D23', 'SP', 'Expresso Serra Azul Ltda', 'Iveco', 'Marcelo Tavares', '28.456.789-1 SSP/SP', 15900, 30000),
    ('ABC 1234', 'SP', 'Frota Própria', 'Mercedes-Benz', 'Claudinei Ramos', '33.210.987-6 SSP/SP', 10100, 14000),
    ('XYZ 9Z99', 'MS', 'Fazenda Santa Rita', 'Ford', 'Osmar Rezende', '000765432 SSP/MS', 14800, 26000),
    ('MNO 4P21', 'MT', 'Agropecuária Três Irmãos', 'Mercedes-Benz', 'Wilson Batista', '1987654-3 SSP/MT', 15200, 28000),
    ('JKL 7788', 'GO', 'Cerealista Bom Jesus', 'Scania', 'Adão Ferreira', '4455667 SSP/GO', 15600, 30000),
    ('SCB 6H45', 'SC', 'Expresso Serra Azul Ltda', 'Volvo', 'Sebastião Rodrigues', '6.543.210 SSP/SC', 15500, 30000),
    ('RSA 2J18', 'RS', 'TransBoi Logística Ltda', 'Scania', 'Antônio Carlos da Silva', '001234567 SSP/MS', 15800, 32000);

-- Weighings get provisional numbers while they are written and their final numbers (in the order
-- of their first weight) at the end; hand-written cases are found again by a name.
CREATE TEMP SEQUENCE demo_provisorio START 800000;
CREATE TEMP TABLE demo_chave (chave text PRIMARY KEY, id numeric NOT NULL, ordem timestamp NOT NULL);

CREATE FUNCTION pg_temp.id(p_chave text) RETURNS numeric LANGUAGE plpgsql STABLE AS $$
DECLARE v numeric;
BEGIN
    SELECT id INTO v FROM demo_chave WHERE chave = p_chave;
    IF v IS NULL THEN RAISE EXCEPTION 'demo: no weighing named %', p_chave; END IF;
    RETURN v;
END $$;

-- One weighing as the detail window leaves it: defaults of a new weighing (partial gross and grain
-- classification 0), truck data from the plate, net weight = gross - tare. p_momento is when the
-- weighing was created (data_criacao is its date).
CREATE FUNCTION pg_temp.pesagem(p_chave text, p_empresa numeric, p_categoria numeric, p_placa text, p_usuario text,
        p_momento timestamp, p_tara numeric DEFAULT 0, p_data_tara timestamp DEFAULT NULL,
        p_bruto numeric DEFAULT 0, p_data_bruto timestamp DEFAULT NULL, p_cancelado numeric DEFAULT 0)
    RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
    v_id numeric := nextval('demo_provisorio');
BEGIN
    INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, peso_bruto, data_peso_bruto, tara, data_tara, peso_liquido,
            id_categoria_pesagem, data_criacao, codigo_empresa, usuario, transportadora, marca_caminhao, motorista,
            identidade, umidade, ard_avar, impureza, esverdeado, cancelado, peso_bruto_parcial)
    SELECT v_id, p_placa, v.uf, p_bruto, p_data_bruto, p_tara, p_data_tara, p_bruto - p_tara,
           p_categoria, date_trunc('day', p_momento), p_empresa, p_usuario, v.transportadora, v.marca, v.motorista,
           v.identidade, 0, 0, 0, 0, p_cancelado, 0
      FROM (SELECT 1) um LEFT JOIN demo_veiculo v ON v.placa = p_placa;
    INSERT INTO demo_chave VALUES (p_chave, v_id, p_momento);
    RETURN v_id;
END $$;

------------------------------------------------------------------------------------------------
-- Hand-written weighings, company 1
------------------------------------------------------------------------------------------------

-- pending, billing-checked: vehicle status L, E, C, A
SELECT pg_temp.pesagem('P1', 1, 2, 'QAB 1C23', :'operador', pg_temp.hoje(100),
                       p_tara => 15820, p_data_tara => pg_temp.hoje(95));
SELECT pg_temp.pesagem('P2', 1, 2, 'IJK 5A67', :'supervisor', pg_temp.hoje(160),
                       p_tara => 16880, p_data_tara => pg_temp.hoje(150), p_cancelado => NULL);
SELECT pg_temp.pesagem('P3', 1, 2, 'KMT 1H90', :'operador', pg_temp.dia(1, '16:30'),
                       p_tara => 20150, p_data_tara => pg_temp.dia(1, '16:40'));
SELECT pg_temp.pesagem('P4', 1, 2, 'BRA 2E19', :'operador', pg_temp.hoje(12));
UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 4, observacao = 'Carga para o cliente Supermercados Pantanal.'
 WHERE id_pesagem = pg_temp.id('P1');
UPDATE valmo_pec.pesagem SET observacao = 'Aguardando liberação da câmara 3.' WHERE id_pesagem = pg_temp.id('P4');

-- pending receipts
SELECT pg_temp.pesagem('P5', 1, 1, 'NRT 3377', :'operador', pg_temp.hoje(45),
                       p_bruto => 41360, p_data_bruto => pg_temp.hoje(40), p_cancelado => NULL);
-- gross captured from the link: the capture leaves its date empty
SELECT pg_temp.pesagem('P6', 1, 1, 'XYZ 9Z99', :'operador', pg_temp.hoje(70), p_bruto => 36180);
UPDATE valmo_pec.pesagem SET observacao = 'Gado do pecuarista Fazenda Santa Rita - GTA 458812.'
 WHERE id_pesagem = pg_temp.id('P6');
SELECT pg_temp.pesagem('P7', 1, 3, 'FOR 6G12', :'operador', pg_temp.hoje(60),
                       p_bruto => 15980, p_data_bruto => pg_temp.hoje(55));
UPDATE valmo_pec.pesagem SET umidade = 13.40, ard_avar = 1.20, impureza = 0.80, esverdeado = 0.50
 WHERE id_pesagem = pg_temp.id('P7');
SELECT pg_temp.pesagem('P7B', 1, 3, 'ABC 1234', :'supervisor', pg_temp.hoje(8));

-- pending with partial-weighing items
SELECT pg_temp.pesagem('P8', 1, 4, 'QAC 4E56', :'operador', pg_temp.hoje(235),
                       p_tara => 16180, p_data_tara => pg_temp.hoje(230));
SELECT pg_temp.pesagem('P9', 1, 4, 'AZU 8K21', :'operador', pg_temp.dia(1, '07:05'),
                       p_tara => 10220, p_data_tara => pg_temp.dia(1, '07:10'));

-- pending at the loading site
SELECT pg_temp.pesagem('P10', 1, 5, 'TRS 4J77', :'operador', pg_temp.hoje(205),
                       p_tara => 16420, p_data_tara => pg_temp.hoje(200));
UPDATE valmo_pec.pesagem SET peso_bruto_parcial = 26870, data_peso_bruto_parcial = pg_temp.hoje(120),
       local_pesagem_parcial = 1, peso_liquido = 26870 - 16420
 WHERE id_pesagem = pg_temp.id('P10');
SELECT pg_temp.pesagem('P11', 1, 5, 'MNO 4P21', :'operador', pg_temp.hoje(32),
                       p_tara => 15230, p_data_tara => pg_temp.hoje(30), p_cancelado => NULL);

-- pending: control document, tare double-check, feed receipt
SELECT pg_temp.pesagem('P12', 1, 6, 'MSO 4821', :'operador', pg_temp.hoje(75),
                       p_tara => 7240, p_data_tara => pg_temp.hoje(70));
UPDATE valmo_pec.pesagem SET documento_controle = 'NF 045871' WHERE id_pesagem = pg_temp.id('P12');
SELECT pg_temp.pesagem('P13', 1, 7, 'ABC 1D23', :'supervisor', pg_temp.hoje(85),
                       p_tara => 15940, p_data_tara => pg_temp.hoje(80));
UPDATE valmo_pec.pesagem SET peso_tara_conferencia = 15950, data_conferencia_tara = pg_temp.hoje(75),
       usuario_conferencia_tara = :'supervisor'
 WHERE id_pesagem = pg_temp.id('P13');
SELECT pg_temp.pesagem('P14', 1, 8, 'JKL 7788', :'operador', pg_temp.hoje(28),
                       p_bruto => 31460, p_data_bruto => pg_temp.hoje(25));
UPDATE valmo_pec.pesagem SET umidade = 12.10, ard_avar = 0.60, impureza = 1.10, esverdeado = 0.00,
       documento_controle = 'NF 118204'
 WHERE id_pesagem = pg_temp.id('P14');

-- old open weighings: 16 days (ignored by the open-weighing check) and 14 days (still counts)
SELECT pg_temp.pesagem('P15', 1, 2, 'LUX 2468', :'operador', pg_temp.dia(16, '10:00'),
                       p_tara => 9920, p_data_tara => pg_temp.dia(16, '10:05'));
UPDATE valmo_pec.pesagem SET observacao = 'Carregamento suspenso - pedido cancelado pelo cliente.'
 WHERE id_pesagem = pg_temp.id('P15');
SELECT pg_temp.pesagem('P16', 1, 1, 'DVC 5150', :'operador', pg_temp.dia(14, '14:20'),
                       p_bruto => 12350, p_data_bruto => pg_temp.dia(14, '14:25'));

-- closed, billing-checked
SELECT pg_temp.pesagem('C1', 1, 2, 'RKD 2F34', :'operador', pg_temp.dia(2, '06:45'),
                       p_tara => 9800, p_data_tara => pg_temp.dia(2, '06:50'),
                       p_bruto => 19650, p_data_bruto => pg_temp.dia(2, '09:35'));
UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 5 WHERE id_pesagem = pg_temp.id('C1');
SELECT pg_temp.pesagem('C2', 1, 2, 'QAC 4E56', :'supervisor', pg_temp.dia(3, '05:35'),
                       p_tara => 16150, p_data_tara => pg_temp.dia(3, '05:40'),
                       p_bruto => 37980, p_data_bruto => pg_temp.dia(3, '08:55'));
UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 6 WHERE id_pesagem = pg_temp.id('C2');
SELECT pg_temp.pesagem('C3', 1, 2, 'IJK 5A67', :'operador', pg_temp.dia(4, '07:15'),
                       p_tara => 16920, p_data_tara => pg_temp.dia(4, '07:20'),
                       p_bruto => 34480, p_data_bruto => pg_temp.dia(4, '10:05'));
SELECT pg_temp.pesagem('C4', 1, 2, 'NRT 3377', :'operador', pg_temp.dia(5, '06:10'),
                       p_tara => 19640, p_data_tara => pg_temp.dia(5, '06:15'),
                       p_bruto => 44120, p_data_bruto => pg_temp.dia(5, '10:40'));
UPDATE valmo_pec.pesagem SET numero_container = 'MSKU 482913-0', placa_container = 'RTA 5B61', uf_placa_container = 'MS',
       observacao = 'Exportação - contêiner refrigerado, destino Porto de Paranaguá.',
       usuario_alteracao = :'supervisor', data_alteracao = pg_temp.dia(5, '10:55')
 WHERE id_pesagem = pg_temp.id('C4');
SELECT pg_temp.pesagem('C5', 1, 2, 'TRS 4J77', :'supervisor', pg_temp.dia(6, '08:00'),
                       p_tara => 16380, p_data_tara => pg_temp.dia(6, '08:05'),
                       p_bruto => 33940, p_data_bruto => pg_temp.dia(6, '11:30'));
-- tare above the registered one (15 800 + 5 % = 16 590), justified at the scale
SELECT pg_temp.pesagem('C6', 1, 2, 'QAB 1C23', :'operador', pg_temp.dia(1, '06:10'),
                       p_tara => 17050, p_data_tara => pg_temp.dia(1, '06:15'),
                       p_bruto => 35310, p_data_bruto => pg_temp.dia(1, '09:40'));
UPDATE valmo_pec.pesagem SET diferenca_peso_tara = 1250, usuario_divergencia_tara = :'operador',
       justificativa_divergencia_tara = 'Carroceria frigorífica nova instalada.',
       justificativa_tara = 'Caminhão voltou da oficina com carroceria frigorífica nova; cadastro da tara a atualizar.'
 WHERE id_pesagem = pg_temp.id('C6');
-- tare below the registered one (16 400 - 5 % = 15 580)
SELECT pg_temp.pesagem('C18', 1, 2, 'TRS 4J77', :'operador', pg_temp.dia(8, '07:25'),
                       p_tara => 15200, p_data_tara => pg_temp.dia(8, '07:30'),
                       p_bruto => 31660, p_data_bruto => pg_temp.dia(8, '10:10'));
UPDATE valmo_pec.pesagem SET diferenca_peso_tara = 1200, usuario_divergencia_tara = :'operador',
       justificativa_divergencia_tara = 'Equipamento de frio retirado para manutenção.',
       justificativa_tara = 'Equipamento de frio retirado para manutenção; caminhão rodando sem o aparelho.'
 WHERE id_pesagem = pg_temp.id('C18');
SELECT pg_temp.pesagem('C16', 1, 2, 'ABC 1234', :'operador', pg_temp.dia(7, '09:00'),
                       p_tara => 10120, p_data_tara => pg_temp.dia(7, '09:05'),
                       p_bruto => 19460, p_data_bruto => pg_temp.dia(7, '12:15'));
UPDATE valmo_pec.pesagem SET observacao = 'Expedição estornada após a pesagem (erro de separação).'
 WHERE id_pesagem = pg_temp.id('C16');
-- tare below the registered one (9 800 - 5 % = 9 310), justified; its notice still waits
SELECT pg_temp.pesagem('C17', 1, 2, 'RKD 2F34', :'operador', pg_temp.hoje(265),
                       p_tara => 9180, p_data_tara => pg_temp.hoje(260),
                       p_bruto => 18900, p_data_bruto => pg_temp.hoje(90));
UPDATE valmo_pec.pesagem SET diferenca_peso_tara = 620, usuario_divergencia_tara = :'operador',
       justificativa_divergencia_tara = 'Caminhão sem estepe.',
       justificativa_tara = 'Caminhão veio sem o estepe e sem a caixa de ferramentas (em manutenção).'
 WHERE id_pesagem = pg_temp.id('C17');

-- closed, other categories
SELECT pg_temp.pesagem('C7', 1, 1, 'ABC 1D23', :'operador', pg_temp.dia(2, '05:15'),
                       p_bruto => 38760, p_data_bruto => pg_temp.dia(2, '05:20'),
                       p_tara => 15880, p_data_tara => pg_temp.dia(2, '06:05'));
SELECT pg_temp.pesagem('C8', 1, 1, 'MNO 4P21', :'tecnico', pg_temp.hoje(185),
                       p_bruto => 33200, p_data_bruto => pg_temp.hoje(180),
                       p_tara => 14050, p_data_tara => pg_temp.hoje(130));
SELECT pg_temp.pesagem('C9', 1, 3, 'FOR 6G12', :'operador', pg_temp.dia(2, '13:00'),
                       p_bruto => 16040, p_data_bruto => pg_temp.dia(2, '13:05'),
                       p_tara => 7410, p_data_tara => pg_temp.dia(2, '14:10'));
UPDATE valmo_pec.pesagem SET umidade = 14.20, ard_avar = 2.10, impureza = 1.35, esverdeado = 3.00
 WHERE id_pesagem = pg_temp.id('C9');
SELECT pg_temp.pesagem('C10', 1, 6, 'MSO 4821', :'operador', pg_temp.dia(1, '13:40'),
                       p_tara => 7190, p_data_tara => pg_temp.dia(1, '13:45'),
                       p_bruto => 14980, p_data_bruto => pg_temp.dia(1, '15:20'));
UPDATE valmo_pec.pesagem SET documento_controle = 'NF 045102' WHERE id_pesagem = pg_temp.id('C10');
SELECT pg_temp.pesagem('C11', 1, 7, 'ABC 1D23', :'supervisor', pg_temp.dia(1, '07:55'),
                       p_tara => 15900, p_data_tara => pg_temp.dia(1, '08:00'),
                       p_bruto => 33760, p_data_bruto => pg_temp.dia(1, '11:10'));
UPDATE valmo_pec.pesagem SET peso_tara_conferencia = 15910, data_conferencia_tara = pg_temp.dia(1, '08:03'),
       usuario_conferencia_tara = :'supervisor', peso_bruto_conferencia = 33750,
       data_conferencia_bruto = pg_temp.dia(1, '11:14'), usuario_conferencia_bruto = :'supervisor',
       observacao_conferencia = 'Conferido na balança da unidade de destino.'
 WHERE id_pesagem = pg_temp.id('C11');
SELECT pg_temp.pesagem('C12', 1, 4, 'KMT 1H90', :'operador', pg_temp.dia(6, '06:25'),
                       p_tara => 20080, p_data_tara => pg_temp.dia(6, '06:30'),
                       p_bruto => 38400, p_data_bruto => pg_temp.dia(6, '13:50'));
SELECT pg_temp.pesagem('C14', 1, 5, 'TRS 4J77', :'operador', pg_temp.dia(2, '06:55'),
                       p_tara => 16400, p_data_tara => pg_temp.dia(2, '07:00'),
                       p_bruto => 33280, p_data_bruto => pg_temp.dia(2, '09:40'));
UPDATE valmo_pec.pesagem SET peso_bruto_parcial = 27100, data_peso_bruto_parcial = pg_temp.dia(2, '08:10'),
       local_pesagem_parcial = 1, local_pesagem_final = 2
 WHERE id_pesagem = pg_temp.id('C14');
-- closed by hand with only the first loading: the partial weight became the final one
SELECT pg_temp.pesagem('C15', 1, 5, 'QAB 1C23', :'operador', pg_temp.dia(4, '06:25'),
                       p_tara => 15780, p_data_tara => pg_temp.dia(4, '06:30'),
                       p_bruto => 29940, p_data_bruto => pg_temp.dia(4, '07:50'));
UPDATE valmo_pec.pesagem SET peso_bruto_parcial = NULL, data_peso_bruto_parcial = NULL, local_pesagem_parcial = NULL,
       local_pesagem_final = 2, data_encerramento_manual = pg_temp.dia(4, '08:05'),
       usuario_encerramento_manual = :'supervisor',
       observacao = 'Carga completa no Tendal; segunda pesagem dispensada.'
 WHERE id_pesagem = pg_temp.id('C15');
-- the inactive truck, weighed while it was still in service
SELECT pg_temp.pesagem('C13', 1, 1, 'HQW 9090', :'operador', pg_temp.dia(28, '06:00'),
                       p_bruto => 31900, p_data_bruto => pg_temp.dia(28, '06:05'),
                       p_tara => 14520, p_data_tara => pg_temp.dia(28, '06:50'));
SELECT pg_temp.pesagem('C13B', 1, 1, 'HQW 9090', :'operador', pg_temp.dia(33, '15:10'),
                       p_bruto => 30650, p_data_bruto => pg_temp.dia(33, '15:15'),
                       p_tara => 14480, p_data_tara => pg_temp.dia(33, '16:00'));

-- cancelled
SELECT pg_temp.pesagem('X1', 1, 2, 'BRA 2E19', :'operador', pg_temp.dia(3, '10:00'),
                       p_tara => 9510, p_data_tara => pg_temp.dia(3, '10:05'),
                       p_bruto => 17300, p_data_bruto => pg_temp.dia(3, '12:40'), p_cancelado => 1);
UPDATE valmo_pec.pesagem SET usuario_cancelamento = :'supervisor', data_cancelamento = pg_temp.dia(3, '15:00'),
       observacao = 'Pesagem duplicada.'
 WHERE id_pesagem = pg_temp.id('X1');
SELECT pg_temp.pesagem('X2', 1, 1, 'XYZ 9Z99', :'operador', pg_temp.dia(1, '10:20'),
                       p_bruto => 29800, p_data_bruto => pg_temp.dia(1, '10:25'), p_cancelado => 1);
UPDATE valmo_pec.pesagem SET usuario_cancelamento = :'supervisor', data_cancelamento = pg_temp.dia(1, '11:00'),
       observacao = 'Lote recusado na inspeção sanitária; caminhão retornou à fazenda.'
 WHERE id_pesagem = pg_temp.id('X2');
SELECT pg_temp.pesagem('X3', 1, 5, 'LUX 2468', :'operador', pg_temp.dia(5, '13:00'),
                       p_tara => 9870, p_data_tara => pg_temp.dia(5, '13:05'),
                       p_bruto => 21040, p_data_bruto => pg_temp.dia(5, '15:30'), p_cancelado => 1);
UPDATE valmo_pec.pesagem SET peso_bruto_parcial = 15200, data_peso_bruto_parcial = pg_temp.dia(5, '14:10'),
       local_pesagem_parcial = 2, local_pesagem_final = 1,
       usuario_cancelamento = :'supervisor', data_cancelamento = pg_temp.dia(5, '16:10')
 WHERE id_pesagem = pg_temp.id('X3');
SELECT pg_temp.pesagem('X4', 1, 2, 'JKL 7788', :'operador', pg_temp.dia(2, '11:30'), p_cancelado => 1);
UPDATE valmo_pec.pesagem SET usuario_cancelamento = :'operador', data_cancelamento = pg_temp.dia(2, '11:45'),
       observacao = 'Placa digitada errada.'
 WHERE id_pesagem = pg_temp.id('X4');

------------------------------------------------------------------------------------------------
-- Hand-written weighings, company 2 (gate entry mandatory)
------------------------------------------------------------------------------------------------
SELECT pg_temp.pesagem('Q1', 2, 2, 'KMT 1H90', :'operador', pg_temp.dia(1, '06:55'),
                       p_tara => 20120, p_data_tara => pg_temp.dia(1, '07:00'),
                       p_bruto => 48520, p_data_bruto => pg_temp.dia(1, '10:30'));
SELECT pg_temp.pesagem('Q2', 2, 2, 'ABC 1D23', :'operador', pg_temp.dia(2, '10:55'),
                       p_tara => 15920, p_data_tara => pg_temp.dia(2, '11:00'),
                       p_bruto => 36000, p_data_bruto => pg_temp.dia(2, '14:05'));
SELECT pg_temp.pesagem('Q3', 2, 2, 'BRA 2E19', :'supervisor', pg_temp.dia(4, '08:25'),
                       p_tara => 9480, p_data_tara => pg_temp.dia(4, '08:30'),
                       p_bruto => 18610, p_data_bruto => pg_temp.dia(4, '10:45'));
SELECT pg_temp.pesagem('Q4', 2, 2, 'SCB 6H45', :'operador', pg_temp.hoje(50),
                       p_tara => 15480, p_data_tara => pg_temp.hoje(45));
SELECT pg_temp.pesagem('Q5', 2, 5, 'DVC 5150', :'operador', pg_temp.hoje(175),
                       p_tara => 6920, p_data_tara => pg_temp.hoje(170));
UPDATE valmo_pec.pesagem SET peso_bruto_parcial = 10850, data_peso_bruto_parcial = pg_temp.hoje(65),
       local_pesagem_parcial = 2, peso_liquido = 10850 - 6920
 WHERE id_pesagem = pg_temp.id('Q5');
SELECT pg_temp.pesagem('Q6', 2, 5, 'ABC 1234', :'operador', pg_temp.dia(3, '13:10'),
                       p_tara => 10090, p_data_tara => pg_temp.dia(3, '13:15'),
                       p_bruto => 22350, p_data_bruto => pg_temp.dia(3, '16:20'));
UPDATE valmo_pec.pesagem SET peso_bruto_parcial = 14600, data_peso_bruto_parcial = pg_temp.dia(3, '14:25'),
       local_pesagem_parcial = 2, local_pesagem_final = 1
 WHERE id_pesagem = pg_temp.id('Q6');
SELECT pg_temp.pesagem('Q7', 2, 4, 'RSA 2J18', :'supervisor', pg_temp.dia(1, '12:55'),
                       p_tara => 15790, p_data_tara => pg_temp.dia(1, '13:00'), p_cancelado => NULL);
SELECT pg_temp.pesagem('Q8', 2, 2, 'RKD 2F34', :'operador', pg_temp.dia(5, '09:10'),
                       p_tara => 9830, p_data_tara => pg_temp.dia(5, '09:15'),
                       p_bruto => 18020, p_data_bruto => pg_temp.dia(5, '11:50'), p_cancelado => 1);
UPDATE valmo_pec.pesagem SET usuario_cancelamento = :'supervisor', data_cancelamento = pg_temp.dia(5, '14:30'),
       observacao = 'Romaneio refeito em outra pesagem.'
 WHERE id_pesagem = pg_temp.id('Q8');

------------------------------------------------------------------------------------------------
-- Generated visits: up to 7 a day per company over the last 5 weeks (fewer on Sundays, fewer for
-- company 2), today's only as far as the clock has gone, plus one per company, category and state. Receipts (categories 1, 3, 8) arrive loaded
-- and weigh gross first; shipments arrive empty and weigh tare first. Billing-checked categories
-- are never left pending here (their open cases are hand-written above).
------------------------------------------------------------------------------------------------
INSERT INTO valmo_pec.pesagem (id_pesagem, placa, uf_placa, peso_bruto, data_peso_bruto, tara, data_tara, peso_liquido,
        id_categoria_pesagem, data_criacao, observacao, codigo_empresa, usuario, transportadora, marca_caminhao,
        motorista, identidade, diferenca_peso_tara, usuario_divergencia_tara, justificativa_divergencia_tara,
        justificativa_tara, umidade, ard_avar, impureza, esverdeado, documento_controle,
        peso_tara_conferencia, data_conferencia_tara, usuario_conferencia_tara,
        peso_bruto_conferencia, data_conferencia_bruto, usuario_conferencia_bruto,
        cancelado, usuario_cancelamento, data_cancelamento, usuario_alteracao, data_alteracao,
        peso_bruto_parcial, data_peso_bruto_parcial, local_pesagem_parcial, local_pesagem_final)
WITH vaga AS (
    SELECT d, n, e, d * 100 + n * 10 + e AS k,
           CASE WHEN d = 0 THEN localtimestamp(0) - make_interval(mins => 250 + 50 * n)
                ELSE (current_date - d) + make_interval(hours => 3 + 2 * n,
                                                         mins => (pg_temp.h(d * 100 + n * 10 + e, 0) * 100)::int)
           END AS t1,
           NULL::integer AS cat_fixa, NULL::text AS situacao_fixa
      FROM generate_series(0, 34) d, generate_series(1, 7) n, generate_series(1, 2) e
    UNION ALL
    -- and one evening visit per company, category and state whatever the weekday, so that every
    -- tab of every category has rows (the open billing-checked cases are the hand-written ones)
    SELECT 1 + (c + e + s) % 6, 8, e, 10000 + e * 100 + c * 10 + s,
           (current_date - (1 + (c + e + s) % 6))
               + make_interval(hours => 19, mins => (pg_temp.h(10000 + e * 100 + c * 10 + s, 0) * 100)::int),
           c, (ARRAY['P', 'F', 'C'])[s]
      FROM generate_series(1, 2) e, generate_series(1, 8) c, generate_series(1, 3) s
     WHERE NOT (c IN (2, 4) AND s = 1)
), sorteio AS (
    SELECT v.*,
           pg_temp.h(k, 1) AS r_cat, pg_temp.h(k, 2) AS r_vei, pg_temp.h(k, 3) AS r_est, pg_temp.h(k, 4) AS r_can,
           pg_temp.h(k, 5) AS r_tara, pg_temp.h(k, 6) AS r_liq, pg_temp.h(k, 7) AS r_hora, pg_temp.h(k, 8) AS r_usu,
           pg_temp.h(k, 9) AS r_div, pg_temp.h(k, 11) AS r_a, pg_temp.h(k, 12) AS r_b, pg_temp.h(k, 13) AS r_c,
           pg_temp.h(k, 14) AS r_d
      FROM vaga v
     WHERE v.cat_fixa IS NOT NULL
        OR (v.t1 >= (current_date - v.d) + interval '4 hours'
            AND pg_temp.h(v.k, 10) < CASE v.e WHEN 1 THEN 0.80 ELSE 0.55 END
                                     * CASE WHEN extract(isodow FROM current_date - v.d) = 7 THEN 0.3 ELSE 1 END)
), visita AS (
    SELECT s.*,
           coalesce(cat_fixa,
                    CASE WHEN r_cat < 0.25 THEN 1 WHEN r_cat < 0.50 THEN 2 WHEN r_cat < 0.62 THEN 3 WHEN r_cat < 0.68 THEN 4
                         WHEN r_cat < 0.76 THEN 5 WHEN r_cat < 0.86 THEN 6 WHEN r_cat < 0.93 THEN 7 ELSE 8 END) AS cat
      FROM sorteio s
), situacao AS (
    SELECT vi.*,
           coalesce(vi.situacao_fixa,
                    CASE WHEN vi.d >= 1 AND vi.r_can < 0.06 THEN 'C'
                         WHEN vi.cat NOT IN (2, 4)
                          AND vi.r_est < CASE WHEN vi.d = 0 THEN 0.35 WHEN vi.d <= 3 THEN 0.12 ELSE 0.04 END THEN 'P'
                         ELSE 'F' END) AS situacao
      FROM visita vi
), caminhao AS (
    -- a pending visit is an open weighing of its truck: it takes none of the trucks of the pending
    -- billing-checked cases above, nor RKD 2F34 and LUX 2468, which stay free for a new one
    SELECT si.*,
           CASE WHEN si.situacao = 'P'
                THEN (ARRAY['MSO 4821', 'NRT 3377', 'FOR 6G12', 'TRS 4J77', 'DVC 5150', 'ABC 1D23', 'ABC 1234',
                            'XYZ 9Z99', 'MNO 4P21', 'JKL 7788'])[1 + floor(si.r_vei * 10)::int]
                ELSE (ARRAY['QAB 1C23', 'QAC 4E56', 'RKD 2F34', 'MSO 4821', 'NRT 3377', 'IJK 5A67', 'BRA 2E19', 'AZU 8K21',
                            'FOR 6G12', 'KMT 1H90', 'LUX 2468', 'TRS 4J77', 'DVC 5150', 'ABC 1D23', 'ABC 1234', 'XYZ 9Z99',
                            'MNO 4P21', 'JKL 7788'])[1 + floor(si.r_vei * 18)::int]
           END AS placa
      FROM situacao si
), estado AS (
    SELECT ca.*,
           ca.cat IN (1, 3, 8) AS recebimento,
           ca.cat = 2 AND ca.r_div < 0.08 AND ca.placa NOT IN ('XYZ 9Z99', 'MNO 4P21', 'JKL 7788') AS tara_divergente
      FROM caminhao ca
), pesos AS (
    SELECT es.*, dv.uf, dv.transportadora, dv.marca, dv.motorista, dv.identidade, dv.tara AS tara_cadastro,
           CASE WHEN es.tara_divergente THEN round(dv.tara * 1.07 / 10) * 10
                ELSE round(dv.tara * (0.985 + 0.03 * es.r_tara) / 10) * 10 END AS tara_pesada,
           round(dv.capacidade * (0.50 + 0.42 * es.r_liq) / 10) * 10 AS liquido,
           CASE WHEN es.recebimento THEN es.t1
                WHEN es.cat = 5 THEN es.t1 + make_interval(mins => (95 + 70 * es.r_hora)::int)
                ELSE es.t1 + make_interval(mins => (70 + 100 * es.r_hora)::int) END AS t_bruto,
           CASE WHEN es.recebimento THEN es.t1 + make_interval(mins => (25 + 80 * es.r_hora)::int)
                ELSE es.t1 END AS t_tara,
           es.t1 + make_interval(mins => (35 + 30 * es.r_hora)::int) AS t_parcial
      FROM estado es JOIN demo_veiculo dv ON dv.placa = es.placa
), calculo AS (
    SELECT p.*,
           CASE WHEN p.situacao = 'P' AND NOT p.recebimento THEN 0 ELSE p.tara_pesada + p.liquido END AS bruto,
           CASE WHEN p.situacao = 'P' AND p.recebimento THEN 0 ELSE p.tara_pesada END AS tara,
           CASE WHEN p.cat <> 5 THEN 0
                WHEN p.situacao = 'P' AND p.r_d < 0.5 THEN 0
                ELSE p.tara_pesada + round(p.liquido * (0.45 + 0.2 * p.r_c) / 10) * 10 END AS parcial,
           greatest(p.t_bruto, p.t_tara) AS t_fim,
           CASE WHEN p.e = 1 AND p.cat IN (1, 7) AND p.r_usu < 0.10 THEN :'tecnico'
                WHEN p.r_usu < 0.35 THEN :'supervisor' ELSE :'operador' END AS quem
      FROM pesos p
)
SELECT nextval('demo_provisorio'), f.placa, f.uf,
       f.bruto, CASE WHEN f.bruto > 0 THEN f.t_bruto END,
       f.tara, CASE WHEN f.tara > 0 THEN f.t_tara END,
       CASE WHEN f.bruto > 0 OR f.parcial = 0 THEN f.bruto - f.tara ELSE f.parcial - f.tara END,
       f.cat, current_date - f.d,
       CASE WHEN f.r_b < 0.10 THEN (ARRAY['Motorista aguardou liberação do SIF.', 'Pesagem feita com chuva forte.',
                                          'Lacre conferido na portaria.', 'Nota fiscal entregue ao faturamento.',
                                          'Caminhão lavado e desinfetado na saída.'])[1 + floor(f.r_a * 5)::int] END,
       f.e, f.quem, f.transportadora, f.marca, f.motorista, f.identidade,
       CASE WHEN f.tara_divergente THEN abs(f.tara - f.tara_cadastro) END,
       CASE WHEN f.tara_divergente THEN f.quem END,
       CASE WHEN f.tara_divergente THEN 'Tara acima do cadastro.' END,
       CASE WHEN f.tara_divergente THEN (ARRAY['Estrado de madeira no baú, retirado na próxima viagem.',
                                               'Tanque de combustível extra instalado.',
                                               'Caminhão com terceiro eixo novo; cadastro a atualizar.'])[1 + floor(f.r_a * 3)::int] END,
       CASE WHEN f.cat IN (3, 8) AND f.bruto > 0 THEN round((11 + 4.5 * f.r_a)::numeric, 2) ELSE 0 END,
       CASE WHEN f.cat IN (3, 8) AND f.bruto > 0 THEN round((3 * f.r_b)::numeric, 2) ELSE 0 END,
       CASE WHEN f.cat IN (3, 8) AND f.bruto > 0 THEN round((0.5 + 2 * f.r_c)::numeric, 2) ELSE 0 END,
       CASE WHEN f.cat IN (3, 8) AND f.bruto > 0 THEN round((4 * f.r_d)::numeric, 2) ELSE 0 END,
       CASE f.cat WHEN 6 THEN 'NF ' || (45000 + floor(f.r_a * 900))::int
                  WHEN 8 THEN 'NF ' || (118000 + floor(f.r_a * 900))::int END,
       CASE WHEN f.cat = 7 THEN f.tara + 10 * round(2 * f.r_c - 1) END,
       CASE WHEN f.cat = 7 THEN f.t_tara + interval '4 minutes' END,
       CASE WHEN f.cat = 7 THEN CASE WHEN f.quem = :'operador' THEN :'supervisor' ELSE f.quem END END,
       CASE WHEN f.cat = 7 AND f.bruto > 0 THEN f.bruto + 10 * round(2 * f.r_d - 1) END,
       CASE WHEN f.cat = 7 AND f.bruto > 0 THEN f.t_bruto + interval '4 minutes' END,
       CASE WHEN f.cat = 7 AND f.bruto > 0 THEN CASE WHEN f.quem = :'operador' THEN :'supervisor' ELSE f.quem END END,
       CASE f.situacao WHEN 'C' THEN 1 WHEN 'P' THEN NULL ELSE CASE WHEN f.r_b < 0.3 THEN NULL ELSE 0 END END,
       CASE WHEN f.situacao = 'C' THEN :'supervisor' END,
       CASE WHEN f.situacao = 'C' THEN least(localtimestamp(0), f.t_fim + make_interval(mins => (60 + 120 * f.r_c)::int)) END,
       CASE WHEN f.situacao = 'F' AND f.r_d < 0.25 THEN f.quem END,
       CASE WHEN f.situacao = 'F' AND f.r_d < 0.25 THEN least(localtimestamp(0), f.t_fim + interval '12 minutes') END,
       CASE WHEN f.cat = 5 THEN f.parcial ELSE 0 END,
       CASE WHEN f.cat = 5 AND f.parcial > 0 THEN f.t_parcial END,
       CASE WHEN f.cat = 5 AND f.parcial > 0 THEN 1 + (f.r_a < 0.5)::int END,
       CASE WHEN f.cat = 5 AND f.bruto > 0 THEN 2 - (f.r_a < 0.5)::int END
  FROM calculo f;

------------------------------------------------------------------------------------------------
-- Final weighing numbers, in the order of the first weight (creation for weighings without one)
------------------------------------------------------------------------------------------------
CREATE TEMP TABLE demo_numero AS
SELECT p.id_pesagem AS provisorio,
       999 + row_number() OVER (ORDER BY coalesce(c.ordem, least(p.data_tara, p.data_peso_bruto, p.data_peso_bruto_parcial),
                                                  p.data_criacao + interval '12 hours'), p.id_pesagem) AS definitivo
  FROM valmo_pec.pesagem p LEFT JOIN demo_chave c ON c.id = p.id_pesagem;
UPDATE valmo_pec.pesagem p SET id_pesagem = n.definitivo FROM demo_numero n WHERE p.id_pesagem = n.provisorio;
UPDATE demo_chave c SET id = n.definitivo FROM demo_numero n WHERE c.id = n.provisorio;
SELECT setval('valmo_pec.sq_pesagem', (SELECT max(id_pesagem) FROM valmo_pec.pesagem)::bigint);

------------------------------------------------------------------------------------------------
-- Gate entries
------------------------------------------------------------------------------------------------
INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, destino, data_chegada,
                                        data_entrada, data_saida, codigo_empresa) VALUES
    -- company 1
    (1, 'QAC 4E56', 'José Roberto Almeida', 'Expedição - câmara 3', pg_temp.hoje(55), pg_temp.hoje(40), NULL, 1),
    (2, 'RKD 2F34', 'Francisco Pereira Lima', 'Expedição - câmara 1', pg_temp.hoje(35), pg_temp.hoje(20), NULL, 1),
    (3, 'KMT 1H90', 'Antônio Carlos da Silva', 'Expedição - câmara 2', pg_temp.dia(1, '16:00'), pg_temp.dia(1, '16:10'), NULL, 1),
    (4, 'QAB 1C23', 'Antônio Carlos da Silva', 'Expedição - câmara 3', pg_temp.hoje(130), pg_temp.hoje(110), NULL, 1),
    (5, 'RKD 2F34', 'Francisco Pereira Lima', 'Expedição - câmara 1', pg_temp.dia(2, '06:10'), pg_temp.dia(2, '06:30'),
        pg_temp.dia(2, '09:50'), 1),
    (6, 'QAC 4E56', 'José Roberto Almeida', 'Expedição - câmara 2', pg_temp.dia(3, '05:05'), pg_temp.dia(3, '05:20'),
        pg_temp.dia(3, '09:40'), 1),
    (7, 'MSO 4821', 'Reinaldo Matos Figueira', 'Graxaria', pg_temp.dia(1, '17:00'), pg_temp.dia(1, '17:05'),
        pg_temp.dia(1, '17:45'), 1),
    -- company 2
    (11, 'KMT 1H90', 'Antônio Carlos da Silva', 'Expedição - câmara fria 2', pg_temp.hoje(90), pg_temp.hoje(80), NULL, 2),
    (12, 'AZU 8K21', 'Edson Luís Becker', 'Expedição fracionada', pg_temp.hoje(65), pg_temp.hoje(60), NULL, 2),
    (13, 'LUX 2468', 'Ivo Stein', 'Expedição - câmara fria 1', pg_temp.hoje(25), pg_temp.hoje(15), NULL, 2),
    (14, 'FOR 6G12', 'Geraldo Pires', 'Moega / silo 2', pg_temp.hoje(20), pg_temp.hoje(10), NULL, 2),
    (15, 'BRA 2E19', 'Jair Bolzan', 'Expedição - câmara fria 1', pg_temp.dia(1, '08:00'), pg_temp.dia(1, '08:20'),
        pg_temp.dia(1, '09:10'), 2),
    (16, 'SCB 6H45', 'Sebastião Rodrigues', 'Expedição - câmara fria 2', pg_temp.hoje(75), pg_temp.hoje(60), NULL, 2),
    (17, 'DVC 5150', 'Reinaldo Matos Figueira', 'Tendal / caixaria', pg_temp.hoje(200), pg_temp.hoje(185), NULL, 2),
    (18, 'RSA 2J18', 'Antônio Carlos da Silva', 'Expedição fracionada', pg_temp.dia(1, '12:20'), pg_temp.dia(1, '12:40'), NULL, 2);
UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 16 WHERE id_pesagem = pg_temp.id('Q4');
UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 17 WHERE id_pesagem = pg_temp.id('Q5');
UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 18 WHERE id_pesagem = pg_temp.id('Q7');

-- Every other weighing of company 2, and about a third of company 1's finished ones, came in
-- through the gate: entry before the first weight, exit after the last (open while pending).
INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, destino, data_chegada,
                                        data_entrada, data_saida, codigo_empresa)
SELECT 100000 + p.id_pesagem, p.placa, p.motorista,
       CASE p.id_categoria_pesagem WHEN 1 THEN 'Currais de recepção' WHEN 2 THEN 'Expedição - câmara fria'
            WHEN 3 THEN 'Moega / silo 2' WHEN 4 THEN 'Expedição fracionada' WHEN 5 THEN 'Tendal / caixaria'
            WHEN 6 THEN 'Graxaria' WHEN 7 THEN 'Doca de transferência' ELSE 'Fábrica de ração' END,
       t.inicio - interval '50 minutes', t.inicio - interval '35 minutes',
       CASE WHEN p.cancelado = 1 OR (p.peso_bruto <> 0 AND p.tara <> 0)
            THEN least(localtimestamp(0), t.fim + interval '15 minutes') END,
       p.codigo_empresa
  FROM valmo_pec.pesagem p
  CROSS JOIN LATERAL (SELECT coalesce(least(p.data_tara, p.data_peso_bruto, p.data_peso_bruto_parcial),
                                      p.data_criacao + interval '8 hours') AS inicio,
                             coalesce(greatest(p.data_tara, p.data_peso_bruto, p.data_peso_bruto_parcial, p.data_cancelamento),
                                      p.data_criacao + interval '9 hours') AS fim) t
 WHERE p.sequencial_controle_veiculo IS NULL
   AND (p.codigo_empresa = 2
        OR (p.peso_bruto <> 0 AND p.tara <> 0 AND pg_temp.h(p.id_pesagem::int, 21) < 0.35
            AND NOT EXISTS (SELECT 1 FROM demo_chave c WHERE c.id = p.id_pesagem)));
UPDATE valmo_pec.pesagem SET sequencial_controle_veiculo = 100000 + id_pesagem
 WHERE sequencial_controle_veiculo IS NULL
   AND id_pesagem + 100000 IN (SELECT sequencial_controle_veiculo FROM valmo_pec.controle_veiculo);

------------------------------------------------------------------------------------------------
-- Partial-weighing items
------------------------------------------------------------------------------------------------
INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, usuario_saida, data_entrada,
                                    peso_entrada, usuario_entrada, justificativa, usuario_justificativa, data_justificativa)
SELECT nextval('valmo_pec.sq_pesagem_item'), pg_temp.id(i.chave), i.data_saida, i.peso_saida, i.usuario,
       i.data_entrada, i.peso_entrada, CASE WHEN i.data_entrada IS NOT NULL THEN i.usuario END,
       i.justificativa, CASE WHEN i.justificativa IS NOT NULL THEN i.usuario END, i.data_justificativa
  FROM (VALUES
    -- today, Carreta (limits 800/600): a finished trip, a divergent trip justified, an exit still out
    ('P8', pg_temp.hoje(215), 28420, :'operador', pg_temp.hoje(170), 28260, NULL, NULL),
    ('P8', pg_temp.hoje(150), 29140, :'operador', pg_temp.hoje(110), 28080,
           'Descarregados dois pallets de miúdos na câmara externa, conforme ordem da expedição.', pg_temp.hoje(100)),
    ('P8', pg_temp.hoje(60), 28900, :'operador', NULL, NULL, NULL, NULL),
    -- yesterday, Truck (no type limits, company 300/500): the older trip is divergent and unjustified
    ('P9', pg_temp.dia(1, '08:00'), 14230, :'operador', pg_temp.dia(1, '10:30'), 13510, NULL, NULL),
    ('P9', pg_temp.dia(1, '11:00'), 14050, :'operador', pg_temp.dia(1, '13:20'), 13930, NULL, NULL),
    -- closed 6 days ago, Bitrem (limits 1000/800)
    ('C12', pg_temp.dia(6, '07:10'), 31200, :'operador', pg_temp.dia(6, '09:40'), 30860, NULL, NULL),
    ('C12', pg_temp.dia(6, '10:15'), 35400, :'operador', pg_temp.dia(6, '12:50'), 35150, NULL, NULL),
    -- company 2, yesterday: a finished trip and an exit still out
    ('Q7', pg_temp.dia(1, '13:40'), 29300, :'supervisor', pg_temp.dia(1, '15:10'), 29050, NULL, NULL),
    ('Q7', pg_temp.dia(1, '16:00'), 29600, :'supervisor', NULL, NULL, NULL, NULL)
  ) AS i(chave, data_saida, peso_saida, usuario, data_entrada, peso_entrada, justificativa, data_justificativa);

-- generated closed fractional shipments: one trip each, back within limits
INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida, usuario_saida, data_entrada,
                                    peso_entrada, usuario_entrada)
SELECT nextval('valmo_pec.sq_pesagem_item'), p.id_pesagem, p.data_tara + interval '30 minutes',
       p.peso_bruto - 400, p.usuario, p.data_tara + interval '60 minutes',
       p.peso_bruto - 400 - 10 * floor(15 * pg_temp.h(p.id_pesagem::int, 31)), p.usuario
  FROM valmo_pec.pesagem p
 WHERE p.id_categoria_pesagem = 4 AND p.peso_bruto <> 0 AND p.tara <> 0
   AND NOT EXISTS (SELECT 1 FROM demo_chave c WHERE c.id = p.id_pesagem)
 ORDER BY p.id_pesagem;
SELECT setval('valmo_pec.sq_pesagem_item', (SELECT max(id_pesagem_item) FROM valmo_pec.pesagem_item)::bigint);

------------------------------------------------------------------------------------------------
-- Load lists, orders and order items of the hand-written weighings
------------------------------------------------------------------------------------------------
-- Shipped weight of a weighing = shipped items of shipped orders + hooks x 1.8 kg (company 2: 1.5)
-- + pallets x 25 kg (company 2: 22) of the lists that shipped something; DIFERENCA_PESO is what the
-- detail window wrote (the net weight less that, when beyond the limits; else 0) on every list of
-- the weighing.
INSERT INTO valmo_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, id_pesagem, codigo_empresa, codigo_veiculo,
        quantidade_gancho, quantidade_pallet, diferenca_peso, data_liberacao_peso, usuario_liberacao_peso,
        justificativa_liberacao_peso, numero_container, numero_lacre, lacre_navio, lacre_inspecao, numero_lacre_agencia)
SELECT r.seq, r.mestre, pg_temp.id(r.chave), r.empresa, r.veiculo, r.gancho, r.pallet, r.diferenca,
       r.liberacao, CASE WHEN r.liberacao IS NOT NULL THEN :'supervisor' END, r.justificativa,
       r.container, r.lacre, r.navio, r.inspecao, r.agencia
  FROM (VALUES
    -- pending: status L, E, C
    (38001, NULL::numeric, 'P1', 1, 101, 0, 18, 0, NULL::timestamp, NULL, NULL, NULL, NULL, NULL, NULL),
    (38002, NULL, 'P2', 1, 107, 120, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38003, NULL, 'P3', 1, 114, 0, 22, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38004, 38003, 'P3', 1, 114, 0, 6, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- net 9 850, shipped 9 150: 700 over the company's 500
    (38010, NULL, 'C1', 1, 103, 0, 12, 700, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- net 21 830, shipped 20 588: 1 242 over the Carreta's 800, released
    (38011, NULL, 'C2', 1, 102, 160, 0, 1242, pg_temp.dia(3, '09:25'),
        'Excesso de gelo nas caixas; conferido com a expedição e liberado.', NULL, NULL, NULL, NULL, NULL),
    -- differences that cancel out
    (38012, NULL, 'C3', 1, 107, 120, 0, 250, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38013, 38012, 'C3', 1, 107, 0, 6, -250, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- export container with its seals
    (38014, NULL, 'C4', 1, 105, 0, 16, 0, NULL, NULL, 'MSKU 482913-0', 'FVV 004471', 'MAEU 8812345', 'SIF 0112233',
        'RFB 556677'),
    (38015, 38014, 'C4', 1, 105, 0, 0, 0, NULL, NULL, 'MSKU 482913-0', 'FVV 004472', NULL, NULL, NULL),
    (38016, NULL, 'C5', 1, 116, 100, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38017, 38016, 'C5', 1, 116, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38018, NULL, 'C6', 1, 101, 140, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38019, NULL, 'C12', 1, 114, 0, 20, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38020, NULL, 'C16', 1, 119, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38021, NULL, 'C17', 1, 103, 0, 8, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38022, NULL, 'C18', 1, 116, 200, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- company 2: two master lists on one weighing, net 28 400, shipped 27 340: 1 060 over the Bitrem's 1 000
    (38030, NULL, 'Q1', 2, 114, 0, 20, 1060, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38031, NULL, 'Q1', 2, 114, 0, 0, 1060, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- net 20 080, shipped 19 125: 955 over the Carreta's 800, released
    (38032, NULL, 'Q2', 2, 118, 150, 0, 955, pg_temp.dia(2, '14:40'),
        'Diferença de embalagem secundária não lançada no romaneio; liberado pelo supervisor.',
        'TGHU 771204-5', 'SUL 118822', NULL, 'SIF 0334455', NULL),
    (38033, NULL, 'Q3', 2, 108, 0, 10, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (38035, NULL, 'Q4', 2, 121, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL)
  ) AS r(seq, mestre, chave, empresa, veiculo, gancho, pallet, diferenca, liberacao, justificativa,
         container, lacre, navio, inspecao, agencia);

-- a list still being put together, no truck yet
INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa, quantidade_gancho, quantidade_pallet,
                                diferenca_peso)
VALUES (38040, NULL, 1, 0, 0, 0);

INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido, situacao) VALUES
    (70001, 38001, 0, 'A'), (70002, 38001, 0, 'A'),
    (70003, 38002, 1, 'A'), (70004, 38002, 0, 'A'),
    (70005, 38003, 1, 'A'), (70006, 38004, 1, 'A'),
    (70010, 38010, 1, 'A'), (70011, 38010, 1, 'A'),
    (70012, 38011, 1, 'F'), (70013, 38011, 1, 'F'),
    (70020, 38012, 1, 'A'), (70021, 38013, 1, 'A'),
    (70014, 38014, 1, 'F'), (70015, 38015, 1, 'F'),
    (70016, 38016, 1, 'A'), (70017, 38017, 1, 'F'),
    (70018, 38018, 1, 'A'),
    (70019, 38019, 1, 'F'),
    (70022, 38020, 0, 'A'),
    (70023, 38021, 1, 'A'),
    (70024, 38022, 1, 'F'),
    (70030, 38030, 1, 'A'), (70031, 38031, 1, 'A'),
    (70032, 38032, 1, 'F'),
    (70033, 38033, 1, 'F'),
    (70035, 38035, 0, 'A'),
    (70040, 38040, 0, 'A');

INSERT INTO valmo_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, expedido, quantidade_peso_bruto) VALUES
    (700011, 70001, 0, NULL), (700012, 70001, 0, NULL), (700021, 70002, 0, NULL),
    (700031, 70003, 1, 7840.250), (700032, 70003, 1, 3120.500), (700033, 70003, 0, 450.000),  -- last one left behind
    (700041, 70004, 0, NULL),
    (700051, 70005, 1, 9650.000), (700052, 70005, 1, 4320.750), (700061, 70006, 1, 5210.400),
    (700101, 70010, 1, 4200.000), (700102, 70010, 1, 3100.000), (700111, 70011, 1, 1550.000),
    (700121, 70012, 1, 10300.000), (700131, 70013, 1, 10000.000),
    (700201, 70020, 1, 9800.000), (700211, 70021, 1, 7300.000),
    (700141, 70014, 1, 11200.000), (700142, 70014, 1, 6050.000), (700151, 70015, 1, 6800.000),
    (700161, 70016, 1, 9900.000), (700171, 70017, 1, 7420.000),
    (700181, 70018, 1, 9950.000), (700182, 70018, 1, 8000.000),
    (700191, 70019, 1, 17700.000),
    (700221, 70022, 0, NULL),
    (700231, 70023, 1, 9450.000),
    (700241, 70024, 1, 16100.000),
    (700301, 70030, 1, 14000.000), (700311, 70031, 1, 12900.000),
    (700321, 70032, 1, 18900.000),
    (700331, 70033, 1, 8820.000),
    (700351, 70035, 0, NULL),
    (700401, 70040, 0, NULL);

------------------------------------------------------------------------------------------------
-- Load lists of the generated billing-checked shipments: shipped within limits (no divergence),
-- invoiced from the day before yesterday back; a quarter of company 2's cover two master lists
------------------------------------------------------------------------------------------------
CREATE TEMP TABLE demo_lista AS
SELECT p.id_pesagem, p.codigo_empresa, p.placa, p.data_criacao, p.peso_liquido,
       30000 + row_number() OVER (ORDER BY p.id_pesagem) AS romaneio,
       CASE WHEN p.id_categoria_pesagem = 2 THEN 40 + floor(120 * pg_temp.h(p.id_pesagem::int, 41)) ELSE 0 END AS gancho,
       CASE WHEN p.id_categoria_pesagem = 2 THEN floor(10 * pg_temp.h(p.id_pesagem::int, 42))
            ELSE 4 + floor(10 * pg_temp.h(p.id_pesagem::int, 42)) END AS pallet,
       round((300 * pg_temp.h(p.id_pesagem::int, 43) - 150)::numeric, 3) AS delta,
       p.codigo_empresa = 2 AND pg_temp.h(p.id_pesagem::int, 44) < 0.25 AS duas_listas,
       p.data_criacao < current_date - 1 AS faturado,
       (SELECT max(e.codigo_equipamento) FROM valmo_fro.equipamento e
         WHERE e.ativo_inativo = 'A'
           AND replace(replace(e.numero_placa, ' ', ''), '-', '') = replace(p.placa, ' ', '')) AS veiculo
  FROM valmo_pec.pesagem p
  JOIN valmo_pec.categoria_pesagem c ON c.id_categoria_pesagem = p.id_categoria_pesagem
 WHERE c.confere_faturamento = 1 AND coalesce(p.cancelado, 0) = 0 AND p.peso_bruto <> 0 AND p.tara <> 0
   AND NOT EXISTS (SELECT 1 FROM demo_chave k WHERE k.id = p.id_pesagem);

ALTER TABLE demo_lista ADD expedido numeric;
UPDATE demo_lista l SET expedido = l.peso_liquido - l.delta
       - l.gancho * pa.peso_medio_gancho - l.pallet * pa.peso_medio_pallet
  FROM valmo_ven.parametros pa WHERE pa.codigo_empresa = l.codigo_empresa;

INSERT INTO valmo_ven.romaneio (sequencial_romaneio, id_pesagem, codigo_empresa, codigo_veiculo, quantidade_gancho,
                                quantidade_pallet, diferenca_peso)
SELECT romaneio, id_pesagem, codigo_empresa, veiculo, gancho, pallet, 0 FROM demo_lista
UNION ALL
SELECT romaneio + 5000, id_pesagem, codigo_empresa, veiculo, 0, 0, 0 FROM demo_lista WHERE duas_listas;

-- two orders of two items each; the second order goes to the second list when there is one
INSERT INTO valmo_ven.pedido (sequencial_pedido, sequencial_romaneio, expedido, situacao)
SELECT romaneio * 10 + 1, romaneio, 1, CASE WHEN faturado THEN 'F' ELSE 'A' END FROM demo_lista
UNION ALL
SELECT romaneio * 10 + 2, CASE WHEN duas_listas THEN romaneio + 5000 ELSE romaneio END, 1,
       CASE WHEN faturado THEN 'F' ELSE 'A' END FROM demo_lista;

INSERT INTO valmo_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, expedido, quantidade_peso_bruto)
SELECT l.romaneio * 100 + 11, l.romaneio * 10 + 1, 1, round(l.expedido * 0.33, 3) FROM demo_lista l
UNION ALL
SELECT l.romaneio * 100 + 12, l.romaneio * 10 + 1, 1, round(l.expedido * 0.22, 3) FROM demo_lista l
UNION ALL
SELECT l.romaneio * 100 + 21, l.romaneio * 10 + 2, 1, round(l.expedido * 0.28, 3) FROM demo_lista l
UNION ALL
SELECT l.romaneio * 100 + 22, l.romaneio * 10 + 2, 1,
       l.expedido - round(l.expedido * 0.33, 3) - round(l.expedido * 0.22, 3) - round(l.expedido * 0.28, 3)
  FROM demo_lista l;

------------------------------------------------------------------------------------------------
-- Goods receipts and outgoing invoices (they forbid cancelling their weighing)
------------------------------------------------------------------------------------------------
INSERT INTO valmo_ven.recepcao_produto (id_recepcao_produto, id_pesagem) VALUES
    (9001, pg_temp.id('C7')),
    (9002, pg_temp.id('C9'));
-- finished receipts of cattle, grain and feed older than yesterday
INSERT INTO valmo_ven.recepcao_produto (id_recepcao_produto, id_pesagem)
SELECT 10000 + row_number() OVER (ORDER BY p.id_pesagem), p.id_pesagem
  FROM valmo_pec.pesagem p
 WHERE p.id_categoria_pesagem IN (1, 3, 8) AND coalesce(p.cancelado, 0) = 0 AND p.peso_bruto <> 0 AND p.tara <> 0
   AND p.data_criacao < current_date - 1
   AND NOT EXISTS (SELECT 1 FROM demo_chave k WHERE k.id = p.id_pesagem);

INSERT INTO valmo_mat.nota_saida (nota_saida, data_emissao, id_pesagem, codigo_empresa) VALUES
    (15501, pg_temp.dia(3, '11:20'), pg_temp.id('C2'), 1),
    (15502, pg_temp.dia(5, '13:05'), pg_temp.id('C4'), 1),
    (15503, pg_temp.dia(1, '15:45'), pg_temp.id('C10'), 1),
    (15504, pg_temp.dia(6, '15:10'), pg_temp.id('C12'), 1),
    (15505, pg_temp.dia(8, '11:00'), pg_temp.id('C18'), 1),
    (25501, pg_temp.dia(2, '16:30'), pg_temp.id('Q2'), 2),
    (25502, pg_temp.dia(4, '12:10'), pg_temp.id('Q3'), 2);
-- the invoices of the generated invoiced shipments
INSERT INTO valmo_mat.nota_saida (nota_saida, data_emissao, id_pesagem, codigo_empresa)
SELECT 100000 + row_number() OVER (ORDER BY l.id_pesagem), p.data_peso_bruto + interval '90 minutes',
       l.id_pesagem, l.codigo_empresa
  FROM demo_lista l JOIN valmo_pec.pesagem p ON p.id_pesagem = l.id_pesagem
 WHERE l.faturado;

------------------------------------------------------------------------------------------------
-- Notice queue: tare divergence notices of company 1 (the sender process delivers them)
------------------------------------------------------------------------------------------------
INSERT INTO valmo.notificacao (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente,
        destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)
SELECT nextval('valmo.sq_notificacao'), 5, p.data_criacao, p.usuario, 'E', pn.remetente_default,
       pa.email_dest_tara_logistica, a.assunto,
       replace(replace(replace(replace(replace(a.mensagem,
               '<DIFERENCA_TARA>', abs(p.tara - e.tara_kg)::integer::text),
               '<TARA_VEICULO>', e.tara_kg::integer::text),
               '<TARA_PESAGEM>', p.tara::integer::text),
               '<PLACA_VEICULO>', p.placa),
               '<MOTIVO_LIBERACAO>', coalesce(p.justificativa_tara, '')),
       CASE WHEN p.id_pesagem IN (pg_temp.id('C6'), pg_temp.id('C17')) THEN 0 ELSE 1 END,   -- these two still wait
       NULL, p.id_pesagem::text, p.codigo_empresa
  FROM valmo_pec.pesagem p
  JOIN valmo_ven.parametros pa ON pa.codigo_empresa = p.codigo_empresa
  JOIN valmo.auto_texto a ON a.id_auto_texto = pa.id_auto_texto_tara_logistica
  JOIN valmo.processo_notificacao pn ON pn.id_processo_notificacao = 5
  JOIN valmo_fro.equipamento e
    ON e.codigo_equipamento = (SELECT max(x.codigo_equipamento) FROM valmo_fro.equipamento x
                                WHERE x.ativo_inativo = 'A'
                                  AND replace(replace(x.numero_placa, ' ', ''), '-', '') = replace(p.placa, ' ', ''))
 WHERE p.codigo_empresa = 1 AND coalesce(p.diferenca_peso_tara, 0) <> 0
 ORDER BY p.id_pesagem;
-- the lower-case placeholder of the template is replaced too (the module ignores case)
UPDATE valmo.notificacao n SET mensagem = replace(n.mensagem, '<placa_veiculo>', p.placa)
  FROM valmo_pec.pesagem p WHERE p.id_pesagem::text = n.chave;
SELECT setval('valmo.sq_notificacao', (SELECT max(id_notificacao) FROM valmo.notificacao)::bigint);

------------------------------------------------------------------------------------------------
-- The day the dates above count back from (scripts/demo.sh loads the data again on a later day)
------------------------------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS valmo.demo_carga (
    dia           date NOT NULL,          -- "today" of the demo data
    carregada_em  timestamptz NOT NULL
);
TRUNCATE valmo.demo_carga;
INSERT INTO valmo.demo_carga (dia, carregada_em) VALUES (current_date, now());

ANALYZE valmo_pec.pesagem, valmo_pec.pesagem_item, valmo_ven.romaneio, valmo_ven.pedido, valmo_ven.item_pedido,
        valmo_fro.equipamento, valmo_pec.controle_veiculo;
\o
