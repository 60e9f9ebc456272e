\xa open 'UID=U1;PWD=secret'
\xa start '7.0A0B.01'
\xa end '7.0A0B.01' fail
\xa rollback '7.0A0B.01'
\xa rollback '7.0A0B.01'
\xa start 3
\xa end 3 success
\xa prepare 3
\xa rollback 3
\xa forget 5
\xa close ''
