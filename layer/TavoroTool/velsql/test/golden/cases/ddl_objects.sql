\ddl_view ITEM_V
\ddl_view SALES.NOLIST_V CREATE
\ddl_view ITEM_V COMMENT
\ddl_view ITEMS
\ddl_table ITEM_V
\ddl_view ITEM_V GRANT
\ddl_sequence ITEM_SEQ
\ddl_sequence ONE_SEQ CREATE
\ddl_sequence NEW_SEQ
\ddl_sequence ITEM_SEQ RESTART
\ddl_synonym ITEM_SYN
\ddl_synonym PUBLIC."o_syn" CREATE
\ddl_synonym ITEMS
\ddl_procedure BUMP
\ddl_procedure SALES.TWICE COMMENT
\ddl_procedure SALES.TWICE CREATE
\ddl_procedure BUMP GRANT
\ddl_table LONG_NOTE COMMENT
\ddl_table DESK
\set ddlsize 1200
\ddl_table LONG_NOTE COMMENT
\ddl_procedure TWICE COMMENT
\set ddlsize 60
\ddl_procedure BUMP CREATE
