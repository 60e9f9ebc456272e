select dummy from dual;
select 'twice' as word from dual union all select 'over' from dual;
