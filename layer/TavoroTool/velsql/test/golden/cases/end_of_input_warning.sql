create table eow_kept (id varchar(20));
\import 'no_semicolon.sql'
\import 'no_slash.sql'
\import 'exec_no_semicolon.sql'
\import 'open_quote.sql'
\import 'comment_at_end.sql'
select id from eow_kept;
drop table eow_kept;
insert into eow_kept
  values (6)
