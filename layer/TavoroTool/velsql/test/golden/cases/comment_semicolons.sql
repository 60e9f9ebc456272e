create table tdel (id integer, flag integer);
insert into tdel values (5, 1);
insert into tdel values (5, 0);
delete from tdel where id = 5 // only the flagged rows;
  and flag = 1;
select id, flag from tdel order by flag;
create table tdel2 (id integer, flag integer);
insert into tdel2 values (5, 1);
insert into tdel2 values (5, 0);
delete /*+ x('a*/;') */ from tdel2 where id = 5
  and flag = 1;
select id, flag from tdel2 order by flag;
select 1 as kept from dual // it's a note
;
select /*+ I(T 'a*/b') */ 2 as after_hint from dual;
select 3 as last_one from dual;
