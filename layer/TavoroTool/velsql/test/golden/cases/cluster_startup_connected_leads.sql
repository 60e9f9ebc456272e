\cstartup local open
