\cstartup
\cshutdown
