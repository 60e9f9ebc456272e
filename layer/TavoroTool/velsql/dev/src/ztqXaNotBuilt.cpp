/*
 * ztqXaNotBuilt.cpp: the stand-ins of ztqXa until the module lands; it
 * deletes this file. Each has the module's own name and signature, so a
 * slip in either fails to link.
 */
#include <ztqXa.h>

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaOpen )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaClose )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaStart )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaEnd )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaCommit )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaRollback )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaPrepare )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaRecover )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdXaForget )
