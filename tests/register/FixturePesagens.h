#pragma once

// Weighings of the register's tests: every tab, vehicles, load lists, orders and items.
namespace fixture {

// company 1, category 1 (checked against load lists), category 2 (partial weighings); today is
// the creation day of every listed weighing
inline const char* const kPesagens = R"SQL(
INSERT INTO valmo_fis.pais VALUES (1, 55, 'Brasil');
INSERT INTO valmo_fis.empresa (codigo_empresa, razao_social, id_pais) VALUES (1, 'Frigorífico Um', 1), (2, 'Dois', 1);
INSERT INTO valmo_pec.categoria_pesagem (id_categoria_pesagem, descricao, confere_faturamento, utiliza_ctrl_pesagem_parcial)
     VALUES (1, 'Expedição', 1, 0), (2, 'Recepção', 0, 1);
INSERT INTO valmo_ven.parametros (codigo_empresa, peso_medio_gancho, peso_medio_pallet) VALUES (1, 2, 20);
INSERT INTO valmo_fro.equipamento (codigo_equipamento, numero_placa, ativo_inativo, tara_kg, capacidade_carga) VALUES
    (10, 'ABC-1234', 'A', 15000, 30000),   -- two active vehicles of one plate: the highest code counts
    (12, 'ABC 1234', 'A', 15500, 31000),
    (20, 'ABC1234',  'I', 99999, 99999),   -- inactive
    (30, 'DEF1111',  'A', 14000, 28000);
INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, motorista, data_entrada, codigo_empresa)
     VALUES (7, 'DEF 1111', 'João', TIMESTAMP '2026-03-05 08:09:10', 1);
INSERT INTO valmo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, data_entrada, data_saida, codigo_empresa)
     VALUES (8, 'DEF 1111', localtimestamp(0), localtimestamp(0), 1),   -- the truck has left
            (9, 'DEF 1111', localtimestamp(0), NULL, 2),                -- another company
            (10, 'DEF1111', localtimestamp(0), NULL, 1);                -- free
INSERT INTO valmo_pec.pesagem (id_pesagem, placa, peso_bruto, tara, peso_liquido, id_categoria_pesagem, data_criacao,
                               codigo_empresa, cancelado, sequencial_controle_veiculo) VALUES
    (101, 'ABC 1234', 40000, 0, 0, 1, current_date, 1, 0, NULL),          -- pending, two vehicles
    (102, 'XYZ 9999', 40000, 15000, 25000, 1, current_date, 1, 0, NULL),  -- closed, no vehicle
    (103, 'DEF 1111', 40000, 14000, 26000, 1, current_date, 1, 0, 7),     -- closed, differences summing to 0
    (104, 'DEF 1111', 41000, 14000, 27000, 1, current_date, 1, 0, NULL),  -- closed, divergence, loaded
    (105, 'DEF 1111', 42000, 14000, 28000, 1, current_date, 1, 1, NULL),  -- cancelled with both weights
    (106, 'GHI 2222', 0, 13000, 0, 1, current_date, 1, NULL, NULL),       -- pending, flag NULL
    (107, 'GHI 2222', 0, 0, 0, 1, current_date, 2, 0, NULL),              -- another company
    (108, 'GHI 2222', 0, 0, 0, 1, current_date - 30, 1, 0, NULL),         -- before the range
    (109, 'GHI 2222', 0, 0, 0, 2, current_date, 1, 0, NULL),              -- another category
    (110, 'GHI 2222', 0, 0, 0, 1, current_date, 1, 1, NULL);              -- cancelled, no weights
INSERT INTO valmo_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, id_pesagem, codigo_empresa,
                                quantidade_gancho, quantidade_pallet, diferenca_peso, data_liberacao_peso) VALUES
    (1, NULL, 103, 1, 0, 0, 50, NULL),
    (2, NULL, 103, 1, 0, 0, -50, NULL),
    (3, NULL, 104, 1, 10, 1, 30, NULL),
    (4, 3, NULL, 1, 5, 0, NULL, NULL),     -- child list of 3
    (5, NULL, 105, 1, 0, 0, 10, NULL),
    (6, NULL, 102, 1, 0, 0, NULL, NULL);
-- weighing 104: an unshipped order, an invoiced one on the child list; 102: every order shipped
INSERT INTO valmo_ven.pedido VALUES (1, 3, 1, NULL), (2, 4, 1, 'F'), (3, 3, 0, NULL), (4, 6, 1, NULL);
INSERT INTO valmo_ven.item_pedido VALUES (1, 1, 1, 20000), (2, 2, 1, 4000), (3, 3, 1, 999), (4, 1, 0, 777);
INSERT INTO valmo_pec.pesagem_item (id_pesagem_item, id_pesagem, data_saida, peso_saida)
     VALUES (1, 101, localtimestamp(0), 100), (2, 110, localtimestamp(0), 100);
)SQL";

} // namespace fixture
