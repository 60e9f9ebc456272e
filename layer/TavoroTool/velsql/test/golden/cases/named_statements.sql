\alloc s1
\alloc s1
\alloc S1
\use s1 exec
\use s2 exec
create table nst (v integer);
\var v integer
\use S1 prepare sql insert into nst values (:v);
\exec :v := 1;
\use s1 exec
\exec :v := 2;
\use s1 exec
select v from nst order by v;
\use s1 exec sql select v from nst where v = :v;
\use s1 exec
\use s1 prepare sql insert into nst values (:undeclared);
\use s1 exec
\use s1 prepare sql
;
\use s1 exec
\free s1
\use s1 exec
\free s1
\exec
\prepare sql select v from nst where v > :v;
\exec :v := 0;
\exec
\prepare sql
;
\exec
\prepare sql select v from no_such_table;
\exec
\exec sql select count(*) from nst;
\var q integer
\dynamic sql :q
\var q varchar(100)
\dynamic sql :q
\dynamic sql :nope
\exec :q := '  select v * 10 from nst where v = :v';
\exec :v := 2;
\dynamic sql :q
\alloc s3
\use s3 prepare sql select 3 from dual;
\connect U1 secret
\use s3 exec
\free s3
\exec
\set timing on
\alloc t1
\use t1 prepare sql select 1 from dual;
\use t1 exec
\use t1 prepare sql select v from no_such_table;
\use t1 exec sql select v from no_such_table;
\use t1 exec sql select 4 from dual;
\set timing off
drop table nst;
