create table never_made (id integer);
select 'typed' as note from dual;
