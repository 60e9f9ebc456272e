create table rt (id integer, name varchar(20), price real, note text);
insert into rt values (1, 'alpha', 1.5, 'x');
insert into rt values (2, 'beta', NULL, 'two
lines');
insert into rt values (3, NULL, 123456789012345678901234.0, 'a	tab');
insert into rt values (4, '', -0.25, 'четыре');
select * from rt;
select id, name from rt where id > 100;
\set pagesize 3
select id, note from rt order by id;
\set pagesize 20
drop table rt;
