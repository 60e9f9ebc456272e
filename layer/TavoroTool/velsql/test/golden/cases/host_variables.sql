\var b_bool boolean
\var b_nsmall native_smallint
\var b_small smallint
\var b_nint native_integer
\var b_int integer
\var b_nbig native_bigint
\var b_big bigint
\var b_nreal native_real
\var b_real real
\var b_ndouble native_double
\var b_double double
\var b_float float(20)
\var b_numeric numeric(10,2)
\var b_number number
\var b_char char(5)
\var b_varchar varchar(20)
\var b_lvarchar long varchar
\var b_binary binary(3)
\var b_varbinary varbinary(8)
\var b_lvarbinary long varbinary
\var b_date date
\var b_time time
\var b_timetz time with time zone
\var b_ts timestamp
\var b_tstz timestamp with time zone
\var b_ym interval year to month
\var b_ds interval day to second
\var b_ind integer
\print b_int
\print
\exec :b_bool := TRUE;
\exec :b_nsmall := -32768;
\exec :b_small := 12345;
\exec :b_nint := 2147483647;
\exec :b_int := 10;
\exec :b_nbig := -9223372036854775808;
\exec :b_big := 1234567890123456789;
\exec :b_nreal := 0.5;
\exec :b_real := 1.25;
\exec :b_ndouble := -2.5;
\exec :b_double := 3.75;
\exec :b_float := 100;
\exec :b_numeric := 12345678.91;
\exec :b_number := 42;
\exec :b_char := 'ab';
\exec :b_varchar := 'hello' || ' world';
\exec :b_lvarchar := 'a long text';
\exec :b_binary := X'0A0B0C';
\exec :b_varbinary := X'DEADBEEF';
\exec :b_lvarbinary := X'00FF';
\exec :b_date := '2024-02-29';
\exec :b_time := '12:34:56.5';
\exec :b_timetz := '10:00:00 +09:00';
\exec :b_ts := '1999-12-31 23:59:59.25';
\exec :b_tstz := '2001-02-03 04:05:06 -04:30';
\exec :b_ym := '3-7';
\exec :b_ds := '2 03:04:05.5';
\print
BEGIN
  :b_varchar := 'from a block ' || :b_int;
END;
/
\print b_varchar
BEGIN :b_int := :b_int * 3 + :b_small; END;
/
\print b_int
create table hv (id integer, name varchar(20), d date);
insert into hv values (:b_int, :b_varchar, :b_date);
insert into hv values (2, 'two', '2000-01-01');
select id, name, d from hv order by id;
select name into :b_char from hv where id = 2;
\print b_char
select id, d into :b_big, :b_ts from hv where id = :b_int;
\print b_big
\print b_ts
select :b_bool bo, :b_nbig nb, :b_double db, :b_numeric nu, :b_varbinary vb, :b_time ti, :b_tstz tz, :b_ym ym, :b_ds ds from dual;
select name into :b_varchar :b_ind from hv where id = 2;
\print b_ind
select name into :b_varchar :b_ind from hv where id = 99;
\print b_varchar
\print b_ind
\exec :nope := 1;
\print nope
\var b_int varchar(3)
\print b_int
\var b_int integer
\print b_int
drop table hv;
