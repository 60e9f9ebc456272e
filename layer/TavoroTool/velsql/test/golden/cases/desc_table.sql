\desc SALES.ITEMS
desc envoy
\desc "envoy"
\desc FIXED_TABLE_SCHEMA.X$TABLESPACE
\desc ONLY_PUBLIC
\desc T
\desc NOPE
\desc SALES.QUOTED
\set pagesize 5
\desc SALES.ITEMS
