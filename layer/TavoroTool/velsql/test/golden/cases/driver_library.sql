create table dl (id integer, name varchar(20), price real);
insert into dl values (1, 'alpha', 1.5);
insert into dl values (2, 'O''Brien', NULL);
select * from dl order by id;
select nonsense from nowhere;
commit;
drop table dl;
