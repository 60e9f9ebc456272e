select current_user as typed from dual;
\connect U1 secret
select current_user as typed_after_connect from dual;
