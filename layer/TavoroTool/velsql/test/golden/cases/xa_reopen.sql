\xa open 'UID=U1;PWD=secret'
\xa close ''
\xa open 'UID=U1;PWD=secret'
\xa close ''
\xa open 'UID=U1;PWD=secret'
\connect U1 secret
select 1 from dual;
\xa open 'UID=U1;PWD=secret'
\quit
