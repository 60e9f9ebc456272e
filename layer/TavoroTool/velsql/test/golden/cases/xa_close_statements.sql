\xa open 'UID=U1;PWD=secret'
\prepare sql select 11 from dual;
\alloc nst1
\use nst1 prepare sql select 12 from dual;
\xa close ''
\execute
\use nst1 exec
select 13 from dual;
\xa open 'UID=U1;PWD=secret'
\prepare sql select 14 from dual;
\alloc nst2
\use nst2 prepare sql select 15 from dual;
