create table plan_harbor (id integer, name varchar(20));
create index plan_harbor_by_id on plan_harbor (id);
insert into plan_harbor values (1, 'north');
\explain plan select name from plan_harbor where id = 1;
\explain plan only select name from plan_harbor order by name;
\set autotrace on
select name from plan_harbor where id = 1;
update plan_harbor set name = 'south' where id = 1;
\set autotrace traceonly
select id, name from plan_harbor;
\set autotrace off
select name from plan_harbor;
drop table plan_harbor;
