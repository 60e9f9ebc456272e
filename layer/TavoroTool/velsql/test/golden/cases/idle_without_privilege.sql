select nonsense from an_idle_server;
