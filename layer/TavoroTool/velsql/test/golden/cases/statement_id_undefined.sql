select dummy from dual;
select dummy from dual;
