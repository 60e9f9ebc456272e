/*
 * ztqStartupNotBuilt.cpp: the stand-ins of ztqStartup until the module
 * lands; it deletes this file. Each has the module's own name and
 * signature, so a slip in either fails to link.
 */
#include <ztqStartup.h>

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdStartup )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdShutdown )
