\set ddlsize 331
\ddl_table T CREATE
\set ddlsize 330
\ddl_table T CREATE
\set ddlsize 329
\ddl_table T CREATE
\set result off
\ddl_table T CREATE
