select nonsense from an_idle_server;
set linesize 100
\quit
