-- a comment line with a ; is skipped
/* so is a closed block comment ; */
select 'a;b
c;d' from nowhere_quoted;
select "x;
y" from nowhere_double;
select 1 -- a ; in a line comment
from nowhere_line_comment;
select 1 /* a ; in a block
comment ; */ from nowhere_block_comment;
select 'it''s; fine' from nowhere_doubled_quote;
