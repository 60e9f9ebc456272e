\shutdown immediate
select 'after the shutdown' as SESSION from dual;
