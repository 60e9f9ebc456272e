select nonsense from before_quit;
\quit
select nonsense from after_quit;
