\cstartup
