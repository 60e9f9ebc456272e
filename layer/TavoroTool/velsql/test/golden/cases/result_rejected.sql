select * from nowhere where a = ?;
with x as (select 1 from dual) select * from x;
select *
  from t
 where b = 1 union corresponding select 1;
frobnicate the table;
select :v from dual;
