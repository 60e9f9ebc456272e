-- negative NUMBER host variables of 29 to 38 digits keep every digit
create table acct (id integer, bal number(38));
\var b number
\exec :b := -123456789012345678901234567890
insert into acct values (1, :b);
\exec :b := -99999999999999999999999999999999999999
insert into acct values (2, :b);
\exec :b := -12345678901234567890123456784
insert into acct values (3, :b);
insert into acct values (4, -12345678901234567890123456780);
\set numsize 45
select id, bal from acct order by id;
-- two balances apart only past the 28th digit: the one given goes
delete from acct where bal = :b;
select id, bal from acct order by id;
-- a time keeps its column's fractional digits, rounded, and an equal literal finds it
create table moment (t3 time(3), ts timestamp(2) with time zone);
insert into moment values (time '01:02:03.456789', timestamp '2026-12-31 23:59:59.996 +09:00');
select t3, ts from moment;
select count(*) from moment where t3 = time '01:02:03.457';
-- a column's REFERENCES refuses a row its table does not have
create table cellar (id integer primary key);
insert into cellar values (1);
create table bottle (cellar_id integer references cellar (id));
insert into bottle values (1);
insert into bottle values (2);
create table stray (cellar_id integer references no_cellar (id));
select cellar_id from bottle;
drop table bottle;
drop table cellar;
drop table moment;
drop table acct;
commit;
