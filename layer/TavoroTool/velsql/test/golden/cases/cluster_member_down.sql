\cstartup
\cshutdown immediate
