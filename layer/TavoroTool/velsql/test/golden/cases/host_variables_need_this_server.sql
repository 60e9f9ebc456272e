\var v integer
\exec :v := 1
CREATE TABLE hv (a INTEGER);
COMMIT;
INSERT INTO hv VALUES (:v);
ROLLBACK;
DESC hv
ROLLBACK;
\ddl_table hv
ROLLBACK;
DROP TABLE hv;
COMMIT;
