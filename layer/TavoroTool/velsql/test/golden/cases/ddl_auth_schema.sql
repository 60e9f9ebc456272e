\ddl_auth U1
\ddl_auth U1 CREATE
\ddl_auth U1 SCHEMA
\ddl_auth U1 SCHEMA PATH
\ddl_auth U1 TABLE
\ddl_auth U2 CONSTRAINT
\ddl_auth U1 INDEX
\ddl_auth U2 VIEW
\ddl_auth U1 SEQUENCE
\ddl_auth U1 SYNONYM
\ddl_auth U1 PROCEDURE
\ddl_auth U1 COMMENT
\ddl_auth U2
\ddl_auth U3 CREATE
\ddl_auth U3 SCHEMA PATH
\ddl_auth U4 SCHEMA PATH
\ddl_auth AUDITOR
\ddl_auth AUDITOR CREATE
\ddl_auth AUDITOR COMMENT
\ddl_auth PUBLIC SCHEMA PATH
\ddl_auth NOBODY COMMENT
\ddl_schema SALES
\ddl_schema SALES CREATE
\ddl_schema SALES TABLE
\ddl_schema SALES CONSTRAINT
\ddl_schema SALES INDEX
\ddl_schema SALES VIEW
\ddl_schema SALES SEQUENCE
\ddl_schema SALES SYNONYM
\ddl_schema SALES PROCEDURE
\ddl_schema SALES GRANT
\ddl_schema SALES COMMENT
\ddl_schema PUBLIC CREATE
\ddl_schema PUBLIC COMMENT
\ddl_schema HIDDEN
\ddl_schema NOWHERE
\ddl_public_synonym ENVOYS
\ddl_public_synonym "o_s" CREATE
\ddl_public_synonym envoys
\ddl_cluster
