CREATE TABLE quay (slip INTEGER);
COMMIT;
\prepare sql COMMIT;
INSERT INTO quay VALUES (1);
\exec
ROLLBACK;
SELECT slip FROM quay;
\alloc undo
\use undo PREPARE SQL ROLLBACK WORK;
INSERT INTO quay VALUES (2);
\use undo EXEC
SELECT slip FROM quay;
INSERT INTO quay VALUES (3);
\use undo EXEC SQL COMMIT;
ROLLBACK;
SELECT slip FROM quay;
\free undo
INSERT INTO quay VALUES (4);
\exec sql ROLLBACK;
SELECT slip FROM quay;
INSERT INTO quay VALUES (5);
\2
ROLLBACK;
INSERT INTO quay VALUES (6);
\edit
\\
SELECT slip FROM quay;
INSERT INTO quay VALUES (7);
DROP TABLE quay;
