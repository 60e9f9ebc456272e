create table fr (id integer, name varchar(20), note varchar(400));
insert into fr values (1, 'one', 'a');
insert into fr values (2, NULL, 'bb');
insert into fr values (3, 'three', NULL);
insert into fr values (4, 'four', 'dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd');
insert into fr values (5, NULL, NULL);
\set pagesize 3
select id, name from fr where id <= 3 order by id;
select id, name from fr where id <= 4 order by id;
select * from fr order by id;
select name, note from fr where id = 5;
select id from fr where id > 100;
\set pagesize 1
select id, name from fr where id <= 2 order by id;
\set pagesize 2
\set result off
select * from fr;
\set result on
\set pagesize 20
drop table fr;
