\xa open 'UID=U1;PWD=secret'
\xa start 1
select 1 from dual;
\xa end 1 success
\xa prepare 1
\xa recover 10
\xa commit 1
\xa recover 10
\xa start 2
\xa end 2
\xa commit 2 onephase
\xa close ''
select 2 from dual;
