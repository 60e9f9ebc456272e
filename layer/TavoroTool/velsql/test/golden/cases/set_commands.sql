drop table if exists set_t;
create table set_t(a integer, b varchar(20));
insert into set_t values(1,'one');
insert into set_t values(12345,'twenty-two');
insert into set_t values(3,'three');
select * from set_t;
\set linesize 12
select * from set_t;
\set linesize 80
\set pagesize 2
select * from set_t;
\set pagesize 20
\set numsize 3
select * from set_t;
\set numsize 20
\set vertical on
select * from set_t where a = 1;
\set vertical off
\set result off
select * from set_t;
\set result on
\set error off
\set pagesize 0
\set error on
\set pagesize 0
\set pagesize -1
\set pagesize 10001
\set linesize 0
\set linesize 10001
\set numsize 51
\set colsize 104857601
\set ddlsize 0
\set linesize abc
set linesize abc
SET LineSize 100 200;
\set callstack maybe
\set timing on
select * from set_t where a = 3;
\set timing off
\set color on
select * from set_t;
\set color off
\spool
\help
\quit
select 'not run' from set_t;
