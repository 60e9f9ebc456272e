\ddl_procedure BUMP GRANT
\ddl_procedure SALES.TWICE GRANT
\ddl_table ITEMS GRANT
\ddl_view ITEM_V GRANT
\ddl_sequence ITEM_SEQ GRANT
\ddl_sequence ITEM_SEQ
\ddl_table ENVOY GRANT
\ddl_table DESK GRANT
\set ddlsize 120
\ddl_procedure BUMP GRANT
\set ddlsize 121
\ddl_procedure BUMP GRANT
\set ddlsize 4096
\set result off
\ddl_table ITEMS GRANT
\set result on
\ddl_view ITEMS GRANT
