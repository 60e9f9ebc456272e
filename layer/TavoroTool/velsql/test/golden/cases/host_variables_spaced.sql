\var v integer
\var w integer
\exec :v := 5
\exec :w := 6
CREATE TABLE TH (A INTEGER, B INTEGER);
INSERT INTO TH VALUES (: v, :w);
INSERT INTO TH VALUES (:w, : /* the second */ v);
INSERT INTO TH VALUES (:
  v, 7) // a line comment
;
SELECT A INTO : w FROM TH WHERE A = :v AND B = 6;
\print w
SELECT A, B FROM TH ORDER BY A, B;
