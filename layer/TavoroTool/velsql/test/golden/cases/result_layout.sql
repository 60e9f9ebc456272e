create table rl (id integer, first_long_column_name varchar(10), v text);
insert into rl values (1, 'aaaaaaaaaa', 'abcdefghijklmnopqrstuvwxyz');
insert into rl values (22, 'bb', 'ab	cd');
\set linesize 20
select * from rl;
\set linesize 80
\set vertical on
select * from rl;
\set vertical off
\set numsize 3
select id, id * 1000 as big, 12.5 as dec from rl;
\set numsize 20
\set result off
select * from rl;
\set result on
drop table rl;
