\startup
\shutdown abort
\startup open
