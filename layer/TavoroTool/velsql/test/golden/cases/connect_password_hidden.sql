connect someone hiddenpassword
\connect someone hiddenpassword AS SYSDBA
select nonsense from nowhere;
