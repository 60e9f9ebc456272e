select nonsense from never_read;
