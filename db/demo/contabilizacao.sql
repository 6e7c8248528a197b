-- The demo's stand-in for the ERP's on-line accounting posting, to show the inconsistency
-- listing. Switched off by default; with
--     UPDATE valmo_fis.demo_contabilizacao SET falhar = true;
-- every save that closes a weighing (gross and tare both set) fails the way the ERP's posting
-- does: it notes two inconsistencies and raises its "CTB_ONLINE" error
-- (pkg_inconsistencia_contabil.falha_contabilizacao), whose detail carries them past the
-- rollback. Demo and tests only; the real posting belongs to the ERP.

CREATE TABLE valmo_fis.demo_contabilizacao (
    id      integer PRIMARY KEY DEFAULT 1 CHECK (id = 1),
    falhar  boolean NOT NULL DEFAULT false
);
INSERT INTO valmo_fis.demo_contabilizacao (id, falhar) VALUES (1, false);
GRANT SELECT ON valmo_fis.demo_contabilizacao TO valmo_user;

CREATE FUNCTION valmo_fis.demo_contabiliza_pesagem() RETURNS trigger
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT coalesce((SELECT falhar FROM valmo_fis.demo_contabilizacao WHERE id = 1), false) THEN
        RETURN NEW;
    END IF;
    IF coalesce(NEW.peso_bruto, 0) > 0 AND coalesce(NEW.tara, 0) > 0
       AND (TG_OP = 'INSERT' OR coalesce(OLD.peso_bruto, 0) = 0 OR coalesce(OLD.tara, 0) = 0) THEN
        PERFORM pkg_inconsistencia_contabil.registra_inconsistencia(
            NEW.codigo_empresa, NEW.id_pesagem, 'PESAGEM', 'Pesagem ' || NEW.id_pesagem,
            'Conta contábil de estoque não cadastrada para a categoria de pesagem ' || NEW.id_categoria_pesagem
            || ' na empresa ' || NEW.codigo_empresa || '.');
        PERFORM pkg_inconsistencia_contabil.registra_inconsistencia(
            NEW.codigo_empresa, NEW.id_pesagem, 'FRETE', 'Placa ' || coalesce(NEW.placa, ''),
            'Centro de custo do frete não informado para a transportadora "' || coalesce(NEW.transportadora, '') || '".');
        PERFORM pkg_inconsistencia_contabil.falha_contabilizacao(
            'lançamento contábil da pesagem ' || NEW.id_pesagem || ' com inconsistências');
    END IF;
    RETURN NEW;
END $$;
REVOKE EXECUTE ON FUNCTION valmo_fis.demo_contabiliza_pesagem() FROM PUBLIC;

CREATE TRIGGER demo_contabiliza_pesagem AFTER INSERT OR UPDATE ON valmo_pec.pesagem
    FOR EACH ROW EXECUTE FUNCTION valmo_fis.demo_contabiliza_pesagem();
