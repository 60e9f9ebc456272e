  set linesize 100
SET TIME ZONE 'x';
set transaction isolation level serializable;
connect one_word;
\quit
