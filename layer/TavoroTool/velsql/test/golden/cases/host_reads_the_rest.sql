\host read first; read second; echo "the shell read: $first | $second"
these two lines
are for the shell
\host echo "back in the tool"
\i 'inner.sql'
this line is for the shell that inner.sql starts
\set linesize 70
\host cat
the rest
is for cat;
