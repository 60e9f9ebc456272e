select nonsense from before_the_loss;
select lost_link from dual;
select nonsense from after_the_loss;
