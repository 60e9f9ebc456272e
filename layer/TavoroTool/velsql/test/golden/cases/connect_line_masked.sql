/* c */ \connect U1 secret
;
/* note */ \connect U1 secret;
\connect U1 wrong5
select 'x' from dual
connect U1 secret;
\history
\connect U1 secret
\history
\edit
\history
/* a */ connect U1 secret
connect U1
secret;
connect U1
secret extra;
\history
