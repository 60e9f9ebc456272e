-- a table other tables' keys refer to stays, and so do their rows, whatever their actions
create table par (id integer primary key);
insert into par values (1);
create table chi (par_id integer references par (id) on delete cascade);
create table chn (par_id integer references par (id) on delete set null);
create table che (par_id integer references par (id));
insert into chi values (1);
insert into chn values (1);
drop table par;
select par_id from chi;
select par_id from chn;
insert into chi values (1);
drop table chi;
drop table chn;
drop table par;
drop table che;
drop table par;
-- rows under an INTEGER PRIMARY KEY are checked whatever their key
create table crate (id integer primary key, tag varchar(5), price number(8,2), t time(1));
insert into crate values (5, 'oak', 1, time '10:00:00');
insert into crate values (1, 'flint and steel', 1, time '10:00:00');
insert into crate values (0, 'ash', 123456789.999, time '10:00:00');
insert into crate values (-3, 'elm', 2.345, time '10:00:00.46');
insert into crate (tag, id, price, t) select 'yew and birch', 2, 1, t from crate where id = 5;
select id, tag, price, t from crate order by id;
select id from crate where price = 2.35 and t = time '10:00:00.5';
update crate set tag = 'pine', price = 7.777 where id = -3;
update crate set tag = 'too long a tag' where id = 5;
select id, tag, price from crate order by id;
drop table crate;
-- a numeric literal of 16 digits is kept whole
create table gauge (k varchar(10), v number);
insert into gauge values ('lit16', 0.1000000000000001);
insert into gauge values ('neg16', -1234567890.123456);
insert into gauge values ('tenth', 0.1);
\set numsize 40
select k, v from gauge order by k;
select k from gauge where v = 0.1000000000000001;
update gauge set v = 9.999999999999999 where k = 'tenth';
select k, v from gauge where v > 9.99999999999999;
drop table gauge;
-- a view's arithmetic and aggregates are exact NUMBER values, compared as numbers
create table vm (id integer, price number(10,2));
insert into vm values (1, 0.1);
insert into vm values (1, 0.2);
create view vm_tot as select id, sum(price * 3) tot, max(price) top from vm group by id;
select id, tot, top from vm_tot;
desc vm_tot
select id from vm_tot where tot > 1000;
select id from vm_tot where tot = 0.9 and top < 1;
drop view vm_tot;
drop table vm;
-- an interval keeps its column's fractional digits; PSM variables keep their type
create table span (s interval second(2,3));
insert into span values (interval '1.23456' second(2,6));
select s from span;
select count(*) from span where s = interval '1.235' second(2,3);
create table stamp (t timestamp(6));
DECLARE
  v TIMESTAMP(2) := TIMESTAMP '2026-05-06 07:08:09.123456';
BEGIN
  INSERT INTO stamp VALUES (v);
END;
/
select t from stamp;
DECLARE
  v INTEGER;
BEGIN
  v := 123456789012345678901234567890;
  INSERT INTO stamp VALUES (NULL);
END;
/
select count(*) from stamp;
drop table stamp;
drop table span;
commit;
