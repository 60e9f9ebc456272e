\ddl_db
\ddl_schema PUBLIC TABLE
\set result off
\ddl_db
