\ddl_table ITEMS
\ddl_table SALES.FACTS
\ddl_table ZONES
\ddl_table CODES
\ddl_table T
\ddl_table ONLY_PUBLIC
\ddl_table PUBLIC.T CREATE
\ddl_table SALES.ONLY_PUBLIC
\ddl_table "envoy" CREATE
\ddl_table "O'BRIEN" CREATE
\ddl_table SALES.QUOTED
\ddl_table SALES.BAD
\ddl_table ENVOY
\ddl_table ENVOY_V
\ddl_table NOPE
\ddl_table ITEMS INDEX
\ddl_table ITEMS IDENTITY
\ddl_table ITEMS GRANT
