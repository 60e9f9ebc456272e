\set autocommit on
drop table if exists ac_t;
create table ac_t(a integer);
\set autocommit off
insert into ac_t values(1);
rollback;
select count(*) from ac_t;
insert into ac_t values(2);
\set autocommit on
select count(*) from ac_t;
\set callstack on
\set callstack off
\set serveroutput off
