select 1 from dual;
select from where;
update set;
SELECT *
  FORM t;
insert t values (1);
create table (a int);
select 2 from dual;
