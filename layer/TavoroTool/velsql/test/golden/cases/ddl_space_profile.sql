\ddl_tablespace USER_TBS
\ddl_tablespace user_tbs CREATE
\ddl_tablespace USER_TBS ALTER
\ddl_tablespace USER_TBS TABLE
\ddl_tablespace USER_TBS CONSTRAINT
\ddl_tablespace USER_TBS INDEX
\ddl_tablespace USER_TBS GRANT
\ddl_tablespace USER_TBS COMMENT
\ddl_tablespace RAM_TEMP_VOL
\ddl_tablespace CATALOG_VOLUME CREATE
\ddl_tablespace CATALOG_VOLUME COMMENT
\ddl_tablespace RAM_DATA_VOL ALTER
\ddl_tablespace RAM_UNDO_VOL CREATE
\ddl_tablespace RAM_UNDO_VOL ALTER
\ddl_tablespace NO_SUCH_TBS
\ddl_profile STRICT
\ddl_profile STRICT CREATE
\ddl_profile STRICT COMMENT
\ddl_profile DEFAULT
\ddl_profile "strict"
\set ddlsize 80
\ddl_profile STRICT CREATE
