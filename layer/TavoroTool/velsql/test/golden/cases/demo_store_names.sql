-- a quoted name is exactly its text: "keepme" is not KEEPME, whose row stays
create table keepme (a integer);
insert into keepme values (1);
drop table "keepme";
select a from keepme;
update keepme set "a" = 5;
select "A" from KEEPME;
drop table keepme;
-- a table made with a quoted name in small letters is out of reach of unquoted names
create table "lower" (a integer);
insert into "lower" values (3);
select a from lower;
delete from LOWER;
insert into lower values (4);
select a from "lower";
drop table "lower";
-- a table whose unquoted name starts beyond ASCII gets every check
create table übersicht (tag varchar(5), price number(4,2), t time(3));
create table 상자 (tag varchar(5), price number(4,2), t time(3));
insert into übersicht values ('abcdefghijklmnopqrst', 1, time '10:00:00');
insert into 상자 values ('abcdefghijklmnopqrst', 1, time '10:00:00');
insert into übersicht values ('oak', 123456.789, time '10:00:00');
insert into 상자 values ('oak', 123456.789, time '10:00:00');
insert into übersicht values ('oak', 1.5, time '10:00:00.12345');
insert into 상자 values ('ash', 2.25, time '10:00:00.98765');
select tag, price, t from übersicht;
select tag, price, t from 상자;
alter table übersicht add constraint übersicht_pk primary key (tag);
alter table 상자 alter column tag set not null;
comment on table 상자 is 'boxes';
insert into übersicht values ('oak', 2, null);
insert into 상자 values (null, 2, null);
drop table übersicht;
drop table 상자;
-- a column named "rowid" is a column like any other: its rows are checked
create table rw (id integer, "rowid" integer, tag varchar(5));
insert into rw values (1, null, 'oak');
insert into rw (id, tag) values (2, 'flint and steel');
update rw set tag = 'flint and steel' where id = 1;
select id, "rowid", tag from rw;
drop table rw;
-- SQLite's own statements and databases are none of the server's
create table keep (a integer, tag varchar(3));
replace into keep values (1, 'toolong');
insert or replace into keep values (1, 'toolong');
insert into main.keep values (2, 'toolong');
create trigger tr after insert on keep begin update keep set tag = 'toolong'; end;
select a, tag from keep;
drop table keep;
-- a block whose declarations hold the word CURSOR in a literal or a name is a block
create table ledger (n integer, note varchar(9));
declare
  s varchar(9) := 'CURSOR';
  n integer := 7;
begin
  insert into ledger values (n, s);
end;
/
select n, note from ledger;
drop table ledger;
-- a view left reading a dropped table holds up no ALTER of another table
create table crate (a integer);
create table box (b integer, c integer, d integer);
create view heavy as select a from crate;
insert into box values (1, 2, 3);
drop table crate;
alter table box rename column b to bb;
alter table box drop column d;
alter table box rename to box2;
select bb, c from box2;
drop table box2;
drop view heavy;
commit;
