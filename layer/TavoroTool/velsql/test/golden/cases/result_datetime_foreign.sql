create table rdf (d date, t time, ts timestamp, iv interval, n numeric(10,2), b boolean);
insert into rdf values ('2024-02-29', '12:34:56', '2024-02-29 01:02:03.123456', '1 day 02:03:04', 12345.67, true);
insert into rdf values (NULL, NULL, NULL, NULL, NULL, NULL);
select * from rdf;
drop table rdf;
