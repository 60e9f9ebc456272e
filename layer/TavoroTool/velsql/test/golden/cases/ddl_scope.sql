\ddl_schema SHOP
\ddl_auth U5
\ddl_tablespace SHOP_TBS
\ddl_tablespace SHOP_TBS TABLE
\ddl_tablespace SHOP_TBS CONSTRAINT
\ddl_tablespace SHOP_TBS INDEX
\ddl_tablespace LONE_TEMP_TBS CREATE
\ddl_tablespace LONE_TEMP_TBS ALTER
\ddl_cluster
\ddl_profile EMPTY
\ddl_profile EMPTY COMMENT
\set ddlsize 1100
\ddl_tablespace SHOP_TBS COMMENT
\set ddlsize 1300
\ddl_tablespace SHOP_TBS COMMENT
