\xa open 'UID=U1;PWD=wrong'
select 1 from dual;
\xa open 'UID=U1;PWD=secret;CONN_NAME=ONE'
\xa close ''
\xa close ''
select 2 from dual;
