-- Rights on the database itself. Kept apart from grants.sql because a database made from a
-- template copies its schemas but not these.
SET client_min_messages = warning;

-- nobody but the owner creates objects: no schemas, no temporary tables, nothing in public
DO $$
BEGIN
    EXECUTE format('REVOKE CREATE, TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO valmo_user', current_database());
END $$;
REVOKE ALL ON SCHEMA public FROM PUBLIC;
