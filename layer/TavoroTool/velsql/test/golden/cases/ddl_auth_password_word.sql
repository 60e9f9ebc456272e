\ddl_auth U1 CREATE
