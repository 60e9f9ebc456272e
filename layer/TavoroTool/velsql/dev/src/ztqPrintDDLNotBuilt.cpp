/*
 * ztqPrintDDLNotBuilt.cpp: the stand-ins of ztqPrintDDL until the module
 * lands; it deletes this file. Each has the module's own name and
 * signature, so a slip in either fails to link.
 */
#include <ztqPrintDDL.h>

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintDatabaseDDL )
