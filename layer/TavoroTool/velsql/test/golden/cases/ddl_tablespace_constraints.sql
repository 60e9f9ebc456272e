\ddl_table SALES.DOCKS CONSTRAINT
\ddl_tablespace USER_TBS CONSTRAINT
\ddl_tablespace USER_TBS
\ddl_tablespace RAM_DATA_VOL CONSTRAINT
