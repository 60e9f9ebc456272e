-- tables of the usual types
create table tour_goods (id integer, name varchar(20), price number(8,2), added date, ratio double, fresh boolean, tag varbinary(4));
insert into tour_goods values (1, 'kettle', 24.5, '2024-03-01', 0.25, TRUE, X'0A0B');
insert into tour_goods values (2, 'lamp', 9.99, '2024-03-02', 1.5, FALSE, NULL);
select * from tour_goods order by id;
desc tour_goods
-- a PSM block: its rows stay, its host variable and its output come back
\var cheap integer
\set serveroutput on
DECLARE
  n INTEGER := 0;
BEGIN
  FOR i IN 3..4 LOOP
    INSERT INTO tour_goods (id, name, price) VALUES (i, 'crate ' || i, i * 2);
    n := n + SQL%ROWCOUNT;
  END LOOP;
  SELECT count(*) INTO :cheap FROM tour_goods WHERE price < 10;
  DBMS_OUTPUT.PUT_LINE(n || ' crates added, ' || :cheap || ' goods under 10');
END;
/
\set serveroutput off
\print cheap
select id, name, price from tour_goods order by id;
-- plans
create index tour_goods_by_name on tour_goods (name);
\explain plan select price from tour_goods where name = 'lamp';
\set autotrace traceonly
select id from tour_goods order by price;
\set autotrace off
-- errors
select weight from tour_goods;
BEGIN
  UPDATE tour_goods SET price = 0;
  RAISE;
END;
/
select count(*) from tour_goods where price = 0;
drop table tour_goods;
commit;
