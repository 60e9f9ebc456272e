\xa open 'UID=U1;PWD=secret'
\xa start 31
\xa end 31
\xa prepare 31
\xa start 32
\xa end 32
\xa prepare 32
\xa recover 14128181 start | end
\xa recover 14128181 start | end
\xa recover 14128181
\xa rollback 31
\xa rollback 32
\xa recover 14128181 start | end
\xa close ''
