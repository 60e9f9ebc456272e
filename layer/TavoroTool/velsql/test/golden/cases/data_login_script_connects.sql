select current_user as typed from dual;
