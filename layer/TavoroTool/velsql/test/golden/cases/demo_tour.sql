-- a table of the usual types, text in Korean and with an emoji
create table tour_goods (id integer not null primary key, stock bigint, price number(10,2), ratio double, name varchar(40), added date, seen timestamp, shelf_life interval day to second);
insert into tour_goods values (1, 9000000000, 24.50, 0.25, '주전자 ☕', DATE '2026-03-01', TIMESTAMP '2026-03-01 09:15:30.125000', INTERVAL '10 12:00:00' DAY TO SECOND);
\var n integer
\var w varchar(40)
\var d date
\exec :n := 2
\exec :w := '램프 💡'
\exec :d := DATE '2026-03-02'
insert into tour_goods (id, stock, price, ratio, name, added) values (:n, 12, 9.99, 1.5, :w, :d);
select * from tour_goods order by id;
-- its description, its index and its DDL
create index tour_goods_by_name on tour_goods (name);
desc tour_goods
\idesc tour_goods_by_name
\spool 'tour_goods.sql'
\ddl_table tour_goods
\spool off
-- the printed DDL re-creates the table
drop table tour_goods;
\i 'tour_goods.sql'
desc tour_goods
insert into tour_goods (id, name, added) values (1, '다시 🔁', DATE '2026-03-03');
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
\explain plan select price from tour_goods where name = 'crate 3';
\set autotrace traceonly
select id from tour_goods order by price;
\set autotrace off
-- errors: the session goes on after each
\exec :n := 'abc'
insert into tour_goods (id, price) values (5, 123456789012.5);
select weight from tour_goods;
BEGIN
  UPDATE tour_goods SET price = 0;
  RAISE;
END;
/
select count(*) from tour_goods where price = 0;
drop table tour_goods;
commit;
-- numbers exact to 38 digits, in a table whose interval type is spelled with blanks
create table tour_dials (id integer not null primary key, wide number(38,10), plain number, span interval day( 2 ) to second( 6 ));
insert into tour_dials values (1, 1234567890123456789012345678.0123456789, 12345678901234567890123, interval '3 04:05:06.5' day to second);
\set numsize 45
select wide, plain, span from tour_dials;
select wide from tour_dials where plain > 12345678901234567890122.5;
-- the server's arithmetic and its errors
select 10/4, 7 - 2 * 3, plain + 1 from tour_dials;
select 1/0 from dual;
\var q number
\exec :q := 1/3
\print q
\var whole integer
\exec :whole := 99999999999999999999
-- a copy keeps its source's column types
create table tour_copy as select * from tour_dials;
select id, wide, plain, span from tour_copy;
desc tour_copy
-- FOREIGN KEY and CHECK constraints are in the dictionary
create table tour_bins (id integer not null primary key, dial integer references tour_dials (id), qty number(5) constraint tour_bins_qty_ck check (qty > 0));
desc tour_bins
\ddl_table tour_bins
\ddl_constraint tour_bins_qty_ck
-- a PSM block's write is checked as one at the top level: refused whole, the table stays readable
BEGIN
  INSERT INTO tour_bins (id, dial, qty) VALUES (1, 1, 2);
  INSERT INTO tour_bins (id, dial, qty) VALUES (2, 'abc', 3);
END;
/
select id, dial, qty from tour_bins;
insert into tour_bins (id, dial, qty) values (2, 'abc', 3);
drop table tour_bins;
drop table tour_copy;
drop table tour_dials;
commit;
