\var h integer
\var v integer
\exec :h := 1
\exec :v := 2
CREATE TABLE FT (A INTEGER, B INTEGER);
INSERT INTO FT VALUES (1, 10);
INSERT INTO FT VALUES (2, 20);
select sum(B) filter (where /*+ X(:h) */ A = :v) from FT;
\prepare sql select sum(B) filter (where /*+ X(:h) */ A = :v) from FT;
\exec
\exec sql select sum(B) filter (where /*+ X(:h) */ A = :v) from FT;
select A, cast(:v as varchar(/*+ :h */ 10)) from FT where A = :v;
delete from FT where A = (select max(A) filter (where /*+ :h */ A <= :v) from FT);
SELECT A, B FROM FT ORDER BY A;
