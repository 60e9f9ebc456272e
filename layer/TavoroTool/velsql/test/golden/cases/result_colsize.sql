create table cs (v varchar(12), t text);
insert into cs values ('twelve chars', 'a long text value');
insert into cs values (NULL, NULL);
\set colsize 3
select v from cs;
select v, t from cs;
\set colsize 2
select t from cs;
\set colsize 8192
drop table cs;
