\var v integer
\host ln -s planted.txt velsqledt.buf
select 1 from dual;
\edit
\hi
\\
\edit 'x.sql'
\\
\hi
\edit 1
\hi
\host cat planted.txt x.sql; ls -A tmp
