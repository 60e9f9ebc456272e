create table rd (d date, t time, ts timestamp, n number(10,2), b boolean);
insert into rd values ('2024-02-29', '12:34:56', '2024-02-29 01:02:03.123456', 12345.67, 1);
insert into rd values (NULL, NULL, NULL, NULL, NULL);
select * from rd;
\set vertical on
select d, t from rd;
\set vertical off
drop table rd;
