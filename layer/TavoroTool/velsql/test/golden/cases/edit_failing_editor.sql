select 1 from dual;
\edit
\hi
\edit 'y.sql'
\hi
\host ls -A tmp
