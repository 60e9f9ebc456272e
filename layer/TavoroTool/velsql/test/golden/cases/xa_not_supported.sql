\xa start 1
\xa open 'x'
select 1;
