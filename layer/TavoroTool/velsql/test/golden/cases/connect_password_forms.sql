\spool 'session.lst'
connect/**/U9 Sup3rS3cret
\connect U8 sysdba
\connect U8 AS
\connect U8 admin AS SYSDBA
CONNECT /* who */ U7 Hush1Hush
\connect U6 "Qu0ted Pass"
connect U5 'S1ngle Pass';
connect U4
Spr3adPass;
\connect U3 Wr0ngPass AS ADMIN
connect U2
H1storyPass extra;
\history
\connect U1 secret
\spool off
\history
\host cat session.lst
