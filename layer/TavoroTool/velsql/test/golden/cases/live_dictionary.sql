create table CRATE (ID NUMBER(10,2) not null primary key, LABEL VARCHAR(40) default 'none', KEPT TIMESTAMP, SPAN INTERVAL DAY TO SECOND, CODE CHAR(3) not null, unique (CODE));
create index CRATE_LABEL_IDX on CRATE (LABEL desc, KEPT);
create view CRATE_V as select ID, LABEL from CRATE;
create table shelf (slot int, "Mixed" varchar(5));
comment on table CRATE is 'crates on the shelf';
comment on column CRATE.LABEL is 'what the lid says';
insert into CRATE (ID, CODE) values (7, 'AAA');
\desc CRATE
\desc ROAMER.CRATE
\desc shelf
\idesc CRATE_LABEL_IDX
\desc CRATE_V
\desc NOPE
\desc ROAMER.NOPE
\ddl_view CRATE_V
\spool 'crate.sql'
\ddl_table CRATE
\spool off
drop table CRATE;
\desc CRATE
\i 'crate.sql'
\desc CRATE
select ID, LABEL, CODE from ROAMER.CRATE;
insert into CRATE (ID, CODE) values (8, 'AAA');
insert into CRATE (ID, CODE) values (9, 'AAA');
\idesc ROAMER.CRATE_PK
