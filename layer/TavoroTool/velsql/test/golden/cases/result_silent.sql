create table rs (a integer);
insert into rs values (1);
select * from rs;
select nonsense from nowhere;
drop table rs;
