\ddl_auth U2 CREATE
\ddl_auth U1
\ddl_db
