\explain plan
select 1 as x;
explain plan verbose
select 2 as y
  from dual;
select 3 as z;
