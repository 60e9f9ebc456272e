\startup nomount
\startup mount
