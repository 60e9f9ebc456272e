create table mc (id integer, t long varchar);
insert into mc values (1, '한국어텍스트');
insert into mc values (2, 'a😀b😀c');
insert into mc values (3, 'ab한é');
\set colsize 4
select t from mc order by id;
\set colsize 5
select id, t from mc order by id;
\set vertical on
select t from mc where id < 3 order by id;
\set vertical off
\set colsize 8192
\set serveroutput on
BEGIN
  DBMS_OUTPUT.PUT_LINE(replace(hex(zeroblob(3000)), '00', '한'));
END;
/
\set serveroutput off
drop table mc;
