\var n integer
\var s varchar(3)
\var d date
\var m numeric(4,2)
\exec :n := 'abc';
\exec :n := 99999999999;
\exec :d := 'not a date';
\exec :d := '2026-02-30';
\exec :m := 123.456;
SELECT 'xyz' INTO :n FROM DUAL;
\exec :n := 41 + 1;
\exec :s := 'abc';
\exec :d := DATE '2026-03-04';
\exec :m := 12.345;
\print
CREATE TABLE OSPREY (D DATE, R REAL, C VARCHAR(3), N NUMBER(4,2));
INSERT INTO OSPREY (D) VALUES ('soon');
INSERT INTO OSPREY (R) VALUES (1e300);
INSERT INTO OSPREY (C) VALUES ('abcdef');
INSERT INTO OSPREY (N) VALUES (123.4);
INSERT INTO OSPREY VALUES (DATE '2026-05-06', 0.5, 'abc', 12.34);
SELECT * FROM OSPREY;
DROP TABLE OSPREY;
SELECT 'still here' AS NOTE FROM DUAL;
