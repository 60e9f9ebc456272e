\ddl_tablespace USER_TBS
\ddl_tablespace user_tbs CREATE
\ddl_tablespace USER_TBS ALTER
\ddl_tablespace USER_TBS TABLE
\ddl_tablespace USER_TBS CONSTRAINT
\ddl_tablespace USER_TBS INDEX
\ddl_tablespace USER_TBS GRANT
\ddl_tablespace USER_TBS COMMENT
\ddl_tablespace MEM_TEMP_TBS
\ddl_tablespace DICTIONARY_TBS CREATE
\ddl_tablespace DICTIONARY_TBS COMMENT
\ddl_tablespace MEM_DATA_TBS ALTER
\ddl_tablespace MEM_UNDO_TBS CREATE
\ddl_tablespace MEM_UNDO_TBS ALTER
\ddl_tablespace NO_SUCH_TBS
\ddl_profile STRICT
\ddl_profile STRICT CREATE
\ddl_profile STRICT COMMENT
\ddl_profile DEFAULT
\ddl_profile "strict"
\set ddlsize 80
\ddl_profile STRICT CREATE
