select 'a😀b' as f from dual;
select '한국어' as k, 'x' as y from dual;
\set vertical on
select 'a😀b' as f from dual;
\set vertical off
