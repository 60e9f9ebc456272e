\cstartup
\cstartup
