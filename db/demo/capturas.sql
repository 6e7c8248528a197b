-- The demo weighings' capture trail, as if their weights had been captured at the demo station:
-- the gross weight and the tare from the indicator, at their capture times. The newest closed
-- weighing of "Expedição de Carne" (category 2) of the first company had its tare typed by hand,
-- so its tickets show the typed-weight mark. Demo only; the module writes the trail itself.

INSERT INTO valmo_pec.pesagem_captura (id_pesagem, peso, valor, origem, estavel, estacao, usuario, momento)
SELECT p.id_pesagem, w.peso, w.valor, 'BALANCA', 1, :'estacao', coalesce(p.usuario, :'operador'),
       coalesce(w.momento, p.data_criacao, localtimestamp(0))
  FROM valmo_pec.pesagem p
 CROSS JOIN LATERAL (VALUES ('BRUTO', p.peso_bruto, p.data_peso_bruto), ('TARA', p.tara, p.data_tara)) AS w(peso, valor, momento)
 WHERE coalesce(w.valor, 0) > 0
 ORDER BY p.id_pesagem, w.momento;

INSERT INTO valmo_pec.pesagem_captura (id_pesagem, peso, valor, origem, estavel, estacao, usuario, momento)
SELECT p.id_pesagem, 'TARA', p.tara, 'DIGITADO', NULL, :'estacao', :'tecnico', coalesce(p.data_tara, localtimestamp(0))
  FROM valmo_pec.pesagem p
 WHERE p.codigo_empresa = 1 AND p.id_categoria_pesagem = 2 AND p.peso_bruto > 0 AND p.tara > 0 AND coalesce(p.cancelado, 0) = 0
 ORDER BY p.data_criacao DESC, p.id_pesagem DESC
 LIMIT 1;
