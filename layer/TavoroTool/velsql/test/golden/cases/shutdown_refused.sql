\set autocommit on
\shutdown
select 'the session is kept' as SESSION from dual;
\shutdown transactional
