\explain plan select 1 as x;
\explain plan only select 1 as x;
\set autotrace traceonly
select 2 as y;
\set autotrace off
select 3 as z;
