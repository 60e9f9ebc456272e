SELECT 'ab' AS "한국", 'x' AS "중국어이름", 12 AS "数" FROM DUAL;
select 'abcdef' as "한", 1 as "a中b" from dual;
\set linesize 6
select 'x' as "중국어이름", 'y' as b from dual;
\set linesize 80
\set vertical on
SELECT 'ab' AS "한국", 'x' AS "중국어이름", 12 AS "数" FROM DUAL;
\set vertical off
