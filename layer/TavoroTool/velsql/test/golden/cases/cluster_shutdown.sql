\cshutdown
select 'after' as SESSION from dual;
