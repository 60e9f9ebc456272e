\cshutdown
