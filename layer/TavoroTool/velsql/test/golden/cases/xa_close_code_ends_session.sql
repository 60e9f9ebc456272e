\xa open 'UID=XC3;PWD=tulip3'
\xa close ''
select 3 from dual;
\connect U1 secret
\xa open 'UID=XC4;PWD=tulip4'
\xa close ''
select 4 from dual;
\connect U1 secret
\xa open 'UID=XC5;PWD=tulip5'
\xa close ''
select 5 from dual;
\connect U1 secret
\xa open 'UID=XC6;PWD=tulip6'
\xa close ''
select 6 from dual;
\connect U1 secret
\xa open 'UID=XC7;PWD=tulip7'
\xa close ''
select 7 from dual;
\connect U1 secret
\xa open 'UID=XC8;PWD=tulip8'
\xa close ''
select 8 from dual;
\connect U1 secret
\xa open 'UID=XCF;PWD=tulipf'
\xa close ''
select 9 from dual;
\connect U1 secret
\xa open 'UID=XC5;PWD=tulip5'
\xa close ''
select 10 from dual;
