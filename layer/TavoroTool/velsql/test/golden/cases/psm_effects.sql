create table psm_ledger (id integer, note varchar(20));
\var moved integer
\var total integer
BEGIN
  INSERT INTO psm_ledger VALUES (1, 'one');
  INSERT INTO psm_ledger VALUES (2, 'two');
END;
/
select id, note from psm_ledger order by id;
DECLARE
  n INTEGER := 0;
BEGIN
  FOR i IN 3..5 LOOP
    INSERT INTO psm_ledger VALUES (i, 'loop ' || i);
    n := n + SQL%ROWCOUNT;
  END LOOP;
  UPDATE psm_ledger SET note = note || '!' WHERE id <= 2 OR id = n;
  :moved := SQL%ROWCOUNT;
  SELECT count(*) INTO :total FROM psm_ledger;
END;
/
\print moved
\print total
select id, note from psm_ledger order by id;
\set serveroutput on
DECLARE
  k INTEGER := 0;
BEGIN
  WHILE k < 2 LOOP
    k := k + 1;
    DBMS_OUTPUT.PUT_LINE('pass ' || k);
  END LOOP;
  IF :total = 5 THEN
    DBMS_OUTPUT.PUT_LINE('five rows, ' || :moved || ' updated');
  ELSE
    DBMS_OUTPUT.PUT_LINE('not five rows');
  END IF;
END;
/
\set serveroutput off
-- refused before it runs: its DELETE is not done
BEGIN
  DELETE FROM psm_ledger;
  RAISE;
END;
/
-- fails part way: its DELETE is undone
BEGIN
  DELETE FROM psm_ledger;
  SELECT note INTO :total FROM psm_ledger WHERE id = 99;
END;
/
select count(*) from psm_ledger;
drop table psm_ledger;
