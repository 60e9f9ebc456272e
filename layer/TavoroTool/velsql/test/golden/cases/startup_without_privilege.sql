\startup
\cshutdown
select 'the session is untouched' as SESSION from dual;
