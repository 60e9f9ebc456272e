/*
 * ztqPrintDDLNotBuilt.cpp: the stand-ins of ztqPrintDDL until the module
 * lands; it deletes this file. Each has the module's own name and
 * signature, so a slip in either fails to link.
 */
#include <ztqPrintDDL.h>

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintClusterDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintDatabaseDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintSpaceDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintProfileDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintAuthDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintSchemaDDL )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintPublicSynonymDDL )
