\ddl_db GRANT
\ddl_db COMMENT
\ddl_db
\set ddlsize 134
\ddl_db
\set ddlsize 135
\ddl_db
