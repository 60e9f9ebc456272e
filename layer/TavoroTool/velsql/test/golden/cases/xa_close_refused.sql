\xa open 'UID=U3;PWD=secret3'
\xa close ''
select 1 from dual;
