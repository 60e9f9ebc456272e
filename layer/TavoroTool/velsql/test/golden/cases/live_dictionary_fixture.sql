create table BIN (ID NUMBER(6) primary key, TAG CHAR(2) not null, IS_OPEN BOOLEAN, SEEN TIMESTAMP(3), unique (TAG));
create index BIN_SEEN_IDX on BIN (SEEN desc, ID);
create view BIN_V as select ID, IS_OPEN from BIN;
comment on table BIN is 'bins by the door';
\desc BIN
\ddl_table BIN
\ddl_index BIN_SEEN_IDX
\ddl_constraint BIN_PK
\ddl_view BIN_V
\ddl_schema ROAMER
\ddl_db
\ddl_db GRANT
\ddl_db COMMENT
\ddl_auth ROAMER
\ddl_auth U1
\ddl_auth PUBLIC SCHEMA PATH
\ddl_tablespace USER_TBS
\ddl_tablespace RAM_TEMP_VOL
\ddl_profile STRICT
\ddl_cluster
\ddl_procedure NET
\ddl_public_synonym ENVOYS
\ddl_schema SALES
\ddl_table DESK
\ddl_table "O'BRIEN"
\desc DESK
\desc ENVOY_V
select AUTH_ID, AUTHORIZATION_NAME from DEFINITION_SCHEMA.AUTHORIZATIONS where AUTH_ID = USER_ID();
select count(*) from DEFINITION_SCHEMA.USERS;
select MEMBER_NAME from FIXED_TABLE_SCHEMA.X$CLUSTER_MEMBER@GLOBAL[IGNORE_INACTIVE_MEMBER] order by 1;
select TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE from INFORMATION_SCHEMA.TABLES@LOCAL order by 1, 2;
select CHARACTER_VALUE from DICTIONARY_SCHEMA.IMPLEMENTATION_INFO@LOCAL where IMPLEMENTATION_INFO_ID = 47;
select IS_CLUSTER from FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL;
drop view BIN_V;
drop table BIN;
\ddl_schema ROAMER
