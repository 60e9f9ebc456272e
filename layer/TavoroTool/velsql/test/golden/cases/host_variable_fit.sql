\var i integer
\var n smallint
\var b bigint
\var s varchar(3)
\var c varchar(3 char)
\exec :i := 7;
\exec :i := 2147483648;
SELECT 2147483648 INTO :i FROM DUAL;
\print i
\exec :i := -2147483648;
\print i
\exec :n := 32767;
\exec :n := 32768;
\exec :n := -32769;
\print n
\exec :b := 9223372036854775807;
\exec :b := 9223372036854775808;
\print b
SELECT 9223372036854775807 INTO :b FROM DUAL;
\print b
SELECT 9223372036854775808 INTO :b FROM DUAL;
\print b
\exec :s := 'abc';
\exec :s := 'toolong';
\print s
SELECT 'wxyz' INTO :s FROM DUAL;
BEGIN
    :s := 'four';
END;
/
\alloc fill
\use fill PREPARE SQL SELECT 'fives' INTO :s FROM DUAL;
\use fill EXEC
\free fill
\print s
\exec :c := 'äöü';
\print c
\exec :c := 'äöüß';
\print c
\var vb varbinary(2)
\var bb binary(2)
\exec :vb := X'AABB';
\exec :vb := X'AABBCC';
\print vb
SELECT X'DDEEFF' INTO :vb FROM DUAL;
BEGIN
    :vb := X'010203';
END;
/
\alloc fill
\use fill PREPARE SQL BEGIN :vb := X'0A0B0C'; END;
\use fill EXEC
\free fill
\print vb
SELECT :vb FROM DUAL;
\exec :bb := X'AABBCC';
\print bb
\exec :bb := X'CCDD';
\print bb
