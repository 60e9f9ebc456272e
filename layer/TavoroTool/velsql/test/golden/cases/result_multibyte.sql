create table mb (id integer, k varchar(3), e varchar(3), n integer);
insert into mb values (1, '한국어', 'a😀b', 10);
insert into mb values (2, '가', '😀😀😀', 200);
insert into mb values (3, 'abc', '⌚x', 3);
select * from mb;
select e, k from mb where id = 2;
\set vertical on
select * from mb;
\set vertical off
\set linesize 5
select e from mb;
\set linesize 80
drop table mb;
