select nonsense from nowhere;
