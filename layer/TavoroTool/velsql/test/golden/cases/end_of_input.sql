select nonsense from nowhere;
select 'this statement
never ends
