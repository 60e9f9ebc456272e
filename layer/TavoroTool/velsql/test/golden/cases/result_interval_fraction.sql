select interval_fractions from dual;
\set vertical on
select interval_fractions from dual;
\set vertical off
