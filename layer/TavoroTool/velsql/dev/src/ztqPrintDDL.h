/*
 * ztqPrintDDL.h: the \ddl_ commands: DDL scripts of single objects and of the
 * whole database.
 */
#ifndef _ZTQ_PRINT_DDL_H_
#define _ZTQ_PRINT_DDL_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintClusterDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintDatabaseDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSpaceDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProfileDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintAuthDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSchemaDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintPublicSynonymDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintTableDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintViewDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSequenceDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintIndexDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintConstraintDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSynonymDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProcedureDDL );

#endif /* _ZTQ_PRINT_DDL_H_ */
