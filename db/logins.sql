-- LOGIN roles of the installation (operators, supervisors, technicians), from the settings the
-- loading script exports. Passwords never appear in this file: psql reads them from the
-- environment. Re-running updates the passwords.
SET client_min_messages = warning;

\getenv operador_user BALANCA_OPERATOR_USER
\getenv operador_senha BALANCA_OPERATOR_PASSWORD
\getenv supervisor_user BALANCA_SUPERVISOR_USER
\getenv supervisor_senha BALANCA_SUPERVISOR_PASSWORD
\getenv tecnico_user BALANCA_ADMIN_USER
\getenv tecnico_senha BALANCA_ADMIN_PASSWORD

SELECT format('CREATE ROLE %I LOGIN', u) FROM unnest(ARRAY[:'operador_user', :'supervisor_user', :'tecnico_user']) u
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = u) \gexec

SELECT format('ALTER ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD %L', u, p)
  FROM (VALUES (:'operador_user', :'operador_senha'), (:'supervisor_user', :'supervisor_senha'),
               (:'tecnico_user', :'tecnico_senha')) AS l(u, p) \gexec

SELECT format('GRANT valmo_user TO %I', :'operador_user') \gexec
SELECT format('GRANT valmo_user TO %I', :'supervisor_user') \gexec
SELECT format('GRANT valmo_admin TO %I', :'tecnico_user') \gexec
