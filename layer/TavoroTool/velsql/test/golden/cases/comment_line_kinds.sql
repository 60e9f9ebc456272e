create table tr4 (id integer);
// fill the table
begin
insert into tr4 values (1);
insert into tr4 values (2);
end;
/
/*+ 'it*/s' */
begin
insert into tr4 values (3);
end;
/
select count(*) as n from tr4;
// settings follow;
\set linesize 100
select count(*) as one from tr4 where id = 1;
// settings follow
set linesize 90
select count(*) as one from tr4 where id = 2;
-- settings follow
\set linesize 80
select count(*) as one from tr4 where id = 3;
drop table tr4;
