\var v integer
\var h integer
\exec :v := 2
\exec :h := 9
CREATE TABLE HT (A INTEGER, B VARCHAR(8));
INSERT INTO HT VALUES (1, 'one');
INSERT INTO HT VALUES (2, 'two');
INSERT INTO HT VALUES (3, 'three');
SELECT /*+ INDEX(HT :h) */ B FROM HT WHERE A = :v;
SELECT /*+ INDEX(HT "I:h") */ B FROM HT WHERE A = :v;
delete /*+ X *//* c */ from HT where A = :v;
\exec :v := 3
DELETE /*+ INDEX(HT "I:h") -- :h
 */ FROM HT WHERE A = :v;
SELECT A, B FROM HT ORDER BY A;
