-- types declared without a precision take the catalogue's: the printed DDL, run again, keeps the microseconds
create table clock_face (id integer, at time, stamp timestamp, zoned time with time zone, span interval day to second);
insert into clock_face values (1, TIME '10:11:12.123456', TIMESTAMP '2026-03-01 10:11:12.123456', TIME '10:11:12.123456 +09:00', INTERVAL '1 02:03:04.123456' DAY TO SECOND);
\spool 'clock_face.sql'
\ddl_table clock_face
\spool off
drop table clock_face;
\i 'clock_face.sql'
insert into clock_face values (2, TIME '10:11:12.123456', TIMESTAMP '2026-03-01 10:11:12.123456', TIME '10:11:12.123456 +09:00', INTERVAL '1 02:03:04.123456' DAY TO SECOND);
select * from clock_face;
drop table clock_face;
commit;
