\set result off
\ddl_db
\ddl_db GRANT
\set ddlsize 135
\ddl_db
