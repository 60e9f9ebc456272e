\desc SALES.ITEMS
desc emp
\desc "emp"
\desc FIXED_TABLE_SCHEMA.X$TABLESPACE
\desc ONLY_PUBLIC
\desc T
\desc NOPE
\desc SALES.QUOTED
\set pagesize 5
\desc SALES.ITEMS
