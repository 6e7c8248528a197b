-- Notice of changed weighings to the other stations.
-- Every row written into valmo_pec.pesagem (insert, change, cancel, delete) is announced on the
-- channel valmo_pesagem with the payload '<codigo_empresa> <id_pesagem>'. A station that lists a
-- company's weighings LISTENs on the channel, counts the weighings of its company and ignores
-- the notifications sent by its own session's backend (every notification carries the pid of
-- the backend that sent it).
-- - NOTIFY is delivered when the transaction commits, and not at all when it rolls back: a
--   failed save announces nothing.
-- - PostgreSQL sends identical notifications of one transaction once; the weighing's number in
--   the payload keeps two weighings of one save apart.
-- - A change that moves a weighing to another company is announced for the old company too: the
--   row left that company's list.
-- The function runs as the writing user (pg_notify needs no right) and is called only as a trigger.

SET client_min_messages = warning;

CREATE OR REPLACE FUNCTION valmo_pec.avisa_pesagem_alterada() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'DELETE' THEN
        PERFORM pg_catalog.pg_notify('valmo_pesagem',
            pg_catalog.trim_scale(NEW.codigo_empresa)::text || ' ' || pg_catalog.trim_scale(NEW.id_pesagem)::text);
    END IF;
    IF TG_OP = 'DELETE' THEN
        PERFORM pg_catalog.pg_notify('valmo_pesagem',
            pg_catalog.trim_scale(OLD.codigo_empresa)::text || ' ' || pg_catalog.trim_scale(OLD.id_pesagem)::text);
    ELSIF TG_OP = 'UPDATE' THEN
        IF OLD.codigo_empresa IS DISTINCT FROM NEW.codigo_empresa THEN
            PERFORM pg_catalog.pg_notify('valmo_pesagem',
                pg_catalog.trim_scale(OLD.codigo_empresa)::text || ' ' || pg_catalog.trim_scale(OLD.id_pesagem)::text);
        END IF;
    END IF;
    RETURN NULL;
END $$;
REVOKE EXECUTE ON FUNCTION valmo_pec.avisa_pesagem_alterada() FROM PUBLIC;

CREATE OR REPLACE TRIGGER pesagem_avisa_estacoes AFTER INSERT OR UPDATE OR DELETE ON valmo_pec.pesagem
    FOR EACH ROW EXECUTE FUNCTION valmo_pec.avisa_pesagem_alterada();
