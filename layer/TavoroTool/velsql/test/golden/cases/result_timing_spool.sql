\set timing on
select 1 as one;
select nonsense from nowhere;
\set timing off
\spool 'out.txt'
\spool
select 'to the spool' as s;
\spool off
\spool
\spool 'out.txt' create
\spool 'out.txt' append
select 2 as two;
\spool off
\host cat out.txt
