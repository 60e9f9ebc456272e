\connect U1 secret
select current_user as typed_connect from dual;
\xa close ''
select current_user as after_close from dual;
